/*
 * Replays a saved run as a ghost car while recording the current run, which replaces the saved one
 * if it sets a new best. Start loads and checks the scene's file, and a ghost is shown only if
 * every check passes. Update then reads the course's race time, moves the ghost car to the place
 * GhostRun::At gives for it, shows checkpoint gaps and passes the time on to Record. RunFinished
 * completes the recording and writes it. ToText and Parse are two halves of one format, so a
 * change to either needs the matching change in the other.
 */
#include "game/gameplay/race_ghost.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/gameplay/game_controller.h"
#include "game/gameplay/kov_ingame_ui_control.h"
#include "game/gameplay/race_course.h"

namespace limo {

std::filesystem::path RaceGhost::folder;

LIMO_REGISTER(RaceGhost)
void RaceGhost::Reflect(engine::TypeBuilder<RaceGhost>& t) {
  t.Field("ghostCars", &RaceGhost::ghostCars)
      .Field("ghostMaterial", &RaceGhost::ghostMaterial)
      .Field("gapText", &RaceGhost::gapText)
      .Field("sampleSeconds", &RaceGhost::sampleSeconds)
      .Field("gapSeconds", &RaceGhost::gapSeconds);
}

namespace {
// Written by ToText and compared whole by Parse, so changing it makes every ghost already saved
// fail to load.
constexpr const char* kHeader = "limo-ghost 1";
}  // namespace

// Writes the records in the fixed order Parse expects. The splits line is left open so that each
// time can be appended to it; a run without checkpoints writes the bare word, which Parse accepts.
std::string GhostRun::ToText() const {
  std::ostringstream out;
  char buffer[160];
  out << kHeader << "\nscene " << scene << "\nvehicle " << vehicle << "\n";
  std::snprintf(buffer, sizeof buffer, "time %.4f\nsplits", time);
  out << buffer;
  for (float s : splits) {
    std::snprintf(buffer, sizeof buffer, " %.4f", s);
    out << buffer;
  }
  out << "\n";
  for (const Sample& s : samples) {
    std::snprintf(buffer, sizeof buffer, "sample %.4f %.3f %.3f %.3f %.5f %.5f %.5f %.5f\n", s.time, s.position.x,
                  s.position.y, s.position.z, s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w);
    out << buffer;
  }
  out << "end " << samples.size() << "\n";
  return out.str();
}

bool GhostRun::Parse(const std::string& text, GhostRun& out, std::string& error) {
  out = GhostRun();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  // Reads one line and checks its leading word, leaving `fields` just behind that word so the
  // caller can extract the values.
  auto next = [&](const char* word, std::istringstream& fields) {
    if (!std::getline(in, line)) return false;
    ++number;
    fields = std::istringstream(line);
    std::string first;
    return static_cast<bool>(fields >> first) && first == word;
  };
  std::istringstream fields;
  if (!std::getline(in, line) || (++number, line != kHeader)) return fail(std::string("expected '") + kHeader + "'");
  if (!next("scene", fields) || !(fields >> out.scene)) return fail("expected 'scene NAME'");
  if (!next("vehicle", fields) || !(fields >> out.vehicle) || out.vehicle < 0) return fail("expected 'vehicle INDEX'");
  if (!next("time", fields) || !(fields >> out.time) || !std::isfinite(out.time) || out.time <= 0) {
    return fail("expected 'time SECONDS' above 0");
  }
  if (!next("splits", fields)) return fail("expected 'splits SECONDS...'");
  // Extraction stops at the line's end or at a word that is no number. Only the first sets eof, so
  // "splits 10.5 x" is refused by the check after the loop.
  for (float s; fields >> s;) {
    if (!std::isfinite(s) || s < 0 || s > out.time) return fail("a checkpoint time outside the run");
    out.splits.push_back(s);
  }
  if (!fields.eof()) return fail("a checkpoint time that is no number");
  while (std::getline(in, line)) {
    ++number;
    fields = std::istringstream(line);
    std::string word;
    fields >> word;
    // The end line's count must match the samples read, which catches lost lines. Nothing after it
    // is read.
    if (word == "end") {
      std::size_t count = 0;
      if (!(fields >> count) || count != out.samples.size()) return fail("the end line does not count the samples");
      if (out.samples.size() < 2) return fail("fewer than two samples");
      return true;
    }
    Sample s{};
    if (word != "sample" || !(fields >> s.time >> s.position.x >> s.position.y >> s.position.z >> s.rotation.x >>
                              s.rotation.y >> s.rotation.z >> s.rotation.w)) {
      return fail("expected 'sample T X Y Z QX QY QZ QW' or 'end N'");
    }
    const float values[] = {s.time, s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w};
    for (float v : values) {
      if (!std::isfinite(v)) return fail("a number that is not finite");
    }
    // Times must rise strictly, because At divides by the difference between neighbouring samples.
    if (!out.samples.empty() && s.time <= out.samples.back().time) return fail("sample times do not rise");
    // Rounding to five decimals leaves the stored rotation slightly off unit length.
    s.rotation = s.rotation.Normalized();
    out.samples.push_back(s);
  }
  return fail("the file stops before its 'end' line");
}

// Finds the first sample at or after `t` by scanning from the start, then blends from the one
// before it. Between samples at 1.0 and 1.1, t = 1.025 gives a share of 0.25. With no samples the
// outputs are left untouched.
void GhostRun::At(float t, engine::Vec3& position, engine::Quat& rotation) const {
  if (samples.empty()) return;
  if (t <= samples.front().time) {
    position = samples.front().position;
    rotation = samples.front().rotation;
    return;
  }
  for (std::size_t k = 1; k < samples.size(); ++k) {
    if (samples[k].time < t) continue;
    const Sample& a = samples[k - 1];
    const Sample& b = samples[k];
    const float share = (t - a.time) / (b.time - a.time);
    position = engine::Lerp(a.position, b.position, share);
    rotation = engine::Slerp(a.rotation, b.rotation, share);
    return;
  }
  position = samples.back().position;
  rotation = samples.back().rotation;
}

// An empty path means ghosts are switched off; both Start and RunFinished test for it before
// touching the disk.
std::filesystem::path RaceGhost::FileOf(std::string_view scene) {
  return folder.empty() ? std::filesystem::path() : folder / (std::string(scene) + ".ghost");
}

void RaceGhost::Start() {
  // Hidden first, so that every early return below leaves no ghost car on the course.
  for (const auto& car : ghostCars) {
    if (car) car->SetActive(false);
  }
  // The recording is labelled before any return, since a run without a ghost to show is still
  // recorded.
  recording_.scene = world()->sceneName;
  if (const GameController* cars = GameController::Static.get()) recording_.vehicle = cars->selectedCar();
  const std::filesystem::path file = FileOf(world()->sceneName);
  if (file.empty() || !std::filesystem::exists(file)) return;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!in || !GhostRun::Parse(text.str(), ghost_, error)) {
    engine::LogWarning("race ghost '" + file.string() + "' is damaged (" + (in ? error : "cannot be read") +
                       "); racing without a ghost");
    return;
  }
  if (ghost_.scene != world()->sceneName) {
    engine::LogWarning("race ghost '" + file.string() + "' is a run of '" + ghost_.scene + "', not of '" +
                       world()->sceneName + "'; racing without a ghost");
    return;
  }
  // Parse has already refused negative indexes, so only the upper end and an empty slot are
  // checked here.
  if (ghost_.vehicle >= static_cast<int>(ghostCars.size()) || !ghostCars[static_cast<std::size_t>(ghost_.vehicle)]) {
    engine::LogWarning("race ghost '" + file.string() + "' was driven with car " + std::to_string(ghost_.vehicle) +
                       ", which this race does not have; racing without a ghost");
    return;
  }
  shown_ = true;
  ghostCar_ = ghostCars[static_cast<std::size_t>(ghost_.vehicle)];
  ghostCar_->SetActive(true);
  if (ghostMaterial) {
    for (engine::MeshRenderer* r : ghostCar_->GetComponentsInChildren<engine::MeshRenderer>(true)) r->material = ghostMaterial;
  }
}

void RaceGhost::Update() {
  const RaceCourse* course = RaceCourse::instance.get();
  const Kov_IngameUiControl* overlay = Kov_IngameUiControl::Static.get();
  if (course == nullptr || overlay == nullptr) return;
  const float t = course->raceTime();
  if (shown_ && ghostCar_) {
    engine::Vec3 position;
    engine::Quat rotation;
    ghost_.At(t, position, rotation);
    ghostCar_->transform().SetPosition(position);
    ghostCar_->transform().SetRotation(rotation);
  }
  // Compares the course's count with the last one seen, so each gap is worked out once. If two
  // checkpoints were passed since the last frame, only the later one's gap is shown.
  const std::size_t passed = static_cast<std::size_t>(course->passed());
  if (passed > static_cast<std::size_t>(checkpointsSeen_)) {
    checkpointsSeen_ = static_cast<int>(passed);
    // The saved run may hold fewer splits than the course has checkpoints; those beyond its list
    // show no gap.
    if (shown_ && passed <= ghost_.splits.size() && passed <= course->splits().size()) {
      // A player's split of 12.50 against the ghost's 12.80 gives "-0.30", ahead.
      lastGap_ = course->splits()[passed - 1] - ghost_.splits[passed - 1];
      char text[32];
      std::snprintf(text, sizeof text, "%+.2f", lastGap_);
      if (gapText) gapText->SetText(text);
      gapShownUntil_ = t + gapSeconds;
    }
  }
  // The limit is in race time, and -1 means no gap is on display: one shown at 12.5 is cleared
  // once the time passes 15.5 with the default setting.
  if (gapText && gapShownUntil_ >= 0 && t > gapShownUntil_) {
    gapText->SetText("");
    gapShownUntil_ = -1;
  }
  if (!overlay->isMenuActive) Record(t);
}

// The next sample falls due `sampleSeconds` after the one just taken, so the spacing is never
// shorter, apart from the last. With frames every 0.04 s from 0 and a 0.1 s setting, samples land
// at 0, 0.12 and 0.24. `last` skips the due time but not the test for rising times, which Parse
// also demands.
void RaceGhost::Record(float t, bool last) {
  if (t < nextSample_ && !last) return;
  const engine::GameObject* car = RaceCourse::instance ? RaceCourse::instance->car() : nullptr;
  if (car == nullptr) return;
  if (!recording_.samples.empty() && t <= recording_.samples.back().time) return;
  recording_.samples.push_back({t, car->transform().position(), car->transform().rotation()});
  nextSample_ = t + sampleSeconds;
}

// The first call settles the run, whether or not it is kept, and later calls do nothing. The
// overlay must already hold the final time and its new-best result.
void RaceGhost::RunFinished() {
  if (kept_) return;
  kept_ = true;
  const Kov_IngameUiControl* overlay = Kov_IngameUiControl::Static.get();
  if (overlay == nullptr || !overlay->newBest()) return;
  recording_.time = overlay->currentRaceTime;
  // The last place is where the car stood when the run was timed.
  Record(recording_.time, true);
  if (RaceCourse::instance) recording_.splits = RaceCourse::instance->splits();
  const std::filesystem::path file = FileOf(world()->sceneName);
  if (file.empty() || recording_.samples.size() < 2) return;
  std::error_code ec;
  // If the folder cannot be made, opening the scratch file fails and the stream check below
  // reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside, then moved over the old one: a crash leaves one whole ghost or the other.
  const std::filesystem::path scratch = file.string() + ".new";
  {
    // The inner block closes the stream before the rename, which needs the finished file.
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    out << recording_.ToText();
    if (!out) {
      engine::LogWarning("race ghost '" + file.string() + "' cannot be written; the best run has no ghost");
      return;
    }
  }
  std::filesystem::rename(scratch, file, ec);
  if (ec) engine::LogWarning("race ghost '" + file.string() + "' cannot be written (" + ec.message() + ")");
}

}  // namespace limo
