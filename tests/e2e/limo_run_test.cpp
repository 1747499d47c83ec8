// The limo binary as a player or a script runs it: career levels driven to their end by
// the autopilot, recorded runs replayed, and a window drawing a scene of a content
// folder written by the test. Each test gets a fresh saved-settings file of its own.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/input/input_recording.h"
#include "support/temp_folder.h"
#include "window_fixture.h"

namespace limo::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct LimoRun {
  int status = -1;
  std::string out;
  std::string err;

  /// The last line of standard output as JSON (null when it is not an object).
  json EndState() const {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t start = text.rfind('\n');
    json state = json::parse(start == std::string::npos ? text : text.substr(start + 1), nullptr, false);
    return state.is_object() ? state : json();
  }
  std::string LastLine() const { return EndState().is_null() ? std::string() : EndState().dump(); }
};

std::string ReadRunText(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class LimoRunTest : public ::testing::Test {
 protected:
  /// Runs the binary with `args` (quoted for the shell) on this test's store, under
  /// `env` (an env(1) command line, or nothing).
  LimoRun Limo(const std::string& args, const std::string& env = "") const {
    const fs::path err = dir_ / "stderr.txt";
    const std::string command =
        env + " " + std::string(LIMO_BINARY) + " --save '" + Save() + "' " + args + " 2>'" + err.string() + "'";
    LimoRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buf{};
    while (pipe != nullptr && fgets(buf.data(), buf.size(), pipe) != nullptr) run.out += buf.data();
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadRunText(err);
    return run;
  }
  /// `limo prefs get KEY` on this test's store.
  std::string Pref(const std::string& key) const {
    const std::string command = std::string(LIMO_BINARY) + " prefs --save '" + Save() + "' get " + key;
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 128> buf{};
    while (pipe != nullptr && fgets(buf.data(), buf.size(), pipe) != nullptr) out += buf.data();
    if (pipe != nullptr) pclose(pipe);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  /// `limo prefs set KEY int VALUE` on this test's store.
  void SetPref(const std::string& key, int value) const {
    const std::string command =
        std::string(LIMO_BINARY) + " prefs --save '" + Save() + "' set " + key + " int " + std::to_string(value);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::string Save() const { return (dir_ / "settings.db").string(); }
  /// Starts the next run from an empty store (the database and its journal files).
  void FreshStore() const {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Save() + suffix);
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }

  limo::testing::TempFolder dir_{"limo-run"};
};

// --- Career levels driven by the autopilot -------------------------------------------

constexpr const char* kCareer = "--headless --scene GamePlaynew --mission 1 --autopilot --until-end --frames 60000";

TEST_F(LimoRunTest, AutopilotCompletesLevelOneAndIsPaidTheBonusItShows) {
  const LimoRun run = Limo(std::string(kCareer) + " --level 1");
  ASSERT_EQ(run.status, 0) << run.err;
  const json end = run.EndState();
  ASSERT_FALSE(end.is_null()) << run.out << run.err;
  EXPECT_EQ(end["scene"], "GamePlaynew");
  EXPECT_EQ(end["mission"], 1);
  EXPECT_EQ(end["level"], 1);
  ASSERT_EQ(end["screen"], "LevelComplete") << end.dump();
  EXPECT_GT(end["timeLeft"].get<double>(), 0);
  // A fresh store: the cash saved is the bonus on the panel, at least the level bonus.
  EXPECT_GE(end["bonus"].get<int>(), 100);
  EXPECT_EQ(end["cash"], end["bonus"]);
  EXPECT_EQ(Pref("TotalCash"), std::to_string(end["bonus"].get<int>()));
  EXPECT_EQ(Pref("MissionMode_1"), "2") << "level 2 is unlocked";
  EXPECT_EQ(end["unlocked"], 2);

  // The same binary and seed drive the same run, to the centimetre; started with no
  // mission or level named (the first of the first), the finish unlocks level 2 all the
  // same, although no level list ever opened level 1 of this fresh store.
  FreshStore();
  EXPECT_EQ(Limo("--headless --scene GamePlaynew --autopilot --until-end --frames 60000").LastLine(), run.LastLine());
}

TEST_F(LimoRunTest, CashNearTheTopPlusALevelsBonusStaysAtTheLargestBalance) {
  const std::string set = std::string(LIMO_BINARY) + " prefs --save '" + Save() + "' set ";
  ASSERT_EQ(std::system((set + "TotalCash int 2147483600 >/dev/null").c_str()), 0);
  ASSERT_EQ(std::system((set + "TotalScore int 2147483600 >/dev/null").c_str()), 0);
  const LimoRun run = Limo(std::string(kCareer) + " --level 1");
  ASSERT_EQ(run.status, 0) << run.err;
  const json end = run.EndState();
  ASSERT_EQ(end["screen"], "LevelComplete") << run.out << run.err;
  ASSERT_GT(end["bonus"].get<int>(), 47) << "the bonus must carry the cash past the top";
  EXPECT_EQ(end["cash"], 2147483647);
  EXPECT_EQ(Pref("TotalCash"), "2147483647");
  EXPECT_EQ(Pref("TotalScore"), "2147483647");
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
}

// --- Settings files the game did not write as it expects ----------------------------

TEST_F(LimoRunTest, AStoreOfAnotherSchemaIsMovedAsideAndTheNextSaveSticks) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Save().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (key INTEGER, type INTEGER, value INTEGER)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const LimoRun run = Limo(std::string(kCareer) + " --level 1");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("moved it to " + Save() + ".corrupt-"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("cannot write"), std::string::npos) << run.err;
  const json end = run.EndState();
  ASSERT_EQ(end["screen"], "LevelComplete") << run.out;
  EXPECT_EQ(Pref("TotalCash"), std::to_string(end["bonus"].get<int>())) << "the level's save stuck";
}

TEST_F(LimoRunTest, AReadOnlyStoreShowsItsProgressAndSaysOnceThatNothingWillBeSaved) {
  const std::string set = std::string(LIMO_BINARY) + " prefs --save '" + Save() + "' set ";
  ASSERT_EQ(std::system((set + "TotalCash int 4321 >/dev/null").c_str()), 0);
  ASSERT_EQ(std::system((set + "MissionMode_1 int 4 >/dev/null").c_str()), 0);
  const std::string before = ReadRunText(Save());
  // Read-only for the player who runs the game: a root test run drops to nobody, for
  // whom neither the file nor its folder can be written.
  fs::permissions(Save(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const std::string as = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const fs::path err = dir_ / "stderr.txt";
  const std::string command = as + LIMO_BINARY + " --save '" + Save() +
                              "' --headless --scene GamePlaynew --mission 1 --level 4 --autopilot --until-end"
                              " --frames 60000 2>'" + err.string() + "'";
  LimoRun run;
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 512> buf{};
  while (pipe != nullptr && fgets(buf.data(), buf.size(), pipe) != nullptr) run.out += buf.data();
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  run.err = ReadRunText(err);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << run.err;
  const json end = run.EndState();
  ASSERT_EQ(end["screen"], "LevelComplete") << run.out << run.err;
  EXPECT_EQ(end["cash"], 4321 + end["bonus"].get<int>()) << "the stored cash was read and this session's bonus added";
  EXPECT_EQ(end["unlocked"], 5);
  std::size_t said = 0;
  for (std::size_t at = run.err.find("is read-only"); at != std::string::npos; at = run.err.find("is read-only", at + 1)) {
    ++said;
  }
  EXPECT_EQ(said, 1u) << run.err;
  EXPECT_EQ(run.err.find("cannot"), std::string::npos) << run.err;
  EXPECT_EQ(ReadRunText(Save()), before) << "the file is untouched";
  EXPECT_EQ(Pref("TotalCash"), "4321");
}

// Later levels, one test each: a level run is long in a debug build.
class LaterLevels : public LimoRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(LaterLevels, AutopilotCompletesTheLevelWithTimeLeft) {
  const int level = GetParam();
  const LimoRun run = Limo(std::string(kCareer) + " --level " + std::to_string(level));
  ASSERT_EQ(run.status, 0) << run.err;
  const json end = run.EndState();
  ASSERT_FALSE(end.is_null()) << run.out << run.err;
  EXPECT_EQ(end["level"], level);
  EXPECT_EQ(end["screen"], "LevelComplete") << end.dump();
  EXPECT_GT(end["timeLeft"].get<double>(), 0) << end.dump();
  EXPECT_GT(end["health"].get<int>(), 0) << end.dump();
  EXPECT_EQ(end["cash"], end["bonus"]) << "a fresh store holds only the bonus";
}

INSTANTIATE_TEST_SUITE_P(Career, LaterLevels, ::testing::Values(5, 10));

// --- Free mode ------------------------------------------------------------------------

constexpr const char* kFree = "--headless --scene GamePlaynew --mode free";

TEST_F(LimoRunTest, FreeModeAutopilotTakesARideAndIsPaidTheTotalItShows) {
  const LimoRun first = Limo(std::string(kFree) + " --autopilot --until-end --frames 30000");
  ASSERT_EQ(first.status, 0) << first.err;
  const json end = first.EndState();
  ASSERT_FALSE(end.is_null()) << first.out << first.err;
  EXPECT_EQ(end["mode"], "free");
  ASSERT_EQ(end["screen"], "FreeModeReward") << end.dump();
  EXPECT_EQ(end["rides"], 1);
  // The ride's reward is 100 to 299; the bonuses for health and time add up to 25.
  EXPECT_GE(end["bonus"].get<int>(), 100);
  EXPECT_LE(end["bonus"].get<int>(), 299 + 25);
  EXPECT_EQ(end["cash"], end["bonus"]) << "a fresh store holds only the reward";
  EXPECT_EQ(Pref("TotalCash"), std::to_string(end["bonus"].get<int>()));
  EXPECT_GT(end["fuel"].get<double>(), 0);

  // The next run adds its reward to what was saved.
  const LimoRun second = Limo(std::string(kFree) + " --autopilot --until-end --frames 30000 --seed 2");
  const json next = second.EndState();
  ASSERT_EQ(next["screen"], "FreeModeReward") << second.out << second.err;
  EXPECT_EQ(next["cash"].get<int>(), end["cash"].get<int>() + next["bonus"].get<int>());
}

TEST_F(LimoRunTest, TheCareerEndLineNamesItsModeAndHasNoFuel) {
  const json end = Limo("--headless --scene GamePlaynew --frames 60 --until-end").EndState();
  EXPECT_EQ(end["mode"], "career");
  EXPECT_FALSE(end.contains("fuel"));
  EXPECT_FALSE(end.contains("rides"));

  const LimoRun unknown = Limo("--headless --scene GamePlaynew --mode race");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("--mode takes career or free, not 'race'"), std::string::npos) << unknown.err;
}

TEST_F(LimoRunTest, TenSecondsOfRoamingBurnTenUnitsOfFuel) {
  SetPref("ControlsPopUpOnceShow", 1);  // a first roam would wait for the steering choice
  const json end = Limo(std::string(kFree) + " --frames 600 --until-end").EndState();
  ASSERT_EQ(end["screen"], "Playing") << end.dump();
  EXPECT_NEAR(end["fuel"].get<double>(), 290.0, 0.1);
  EXPECT_EQ(end["rides"], 0);
}

/// Gas held and the wheels turned left from the first frame, for `frames` frames, in
/// free mode.
engine::InputRecording CirclingDrive(std::size_t frames) {
  engine::InputRecording drive;
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"scene", "GamePlaynew"}, {"mode", "free"}, {"mission", "1"}, {"level", "1"}, {"seed", "7"}, {"vehicle", "0"}}) {
    drive.SetRunInfo(key, value);
  }
  drive.frames.resize(frames, engine::RecordedFrame{1.0f / 60.0f, {}});
  drive.frames[0].events.push_back(engine::InputEvent::KeyDown(engine::Key::W));
  drive.frames[0].events.push_back(engine::InputEvent::KeyDown(engine::Key::A));
  return drive;
}

// A free-mode drive, played back and recorded on the way, replays to the same end; a
// recording of free mode is refused in career mode. The player has chosen the steering
// before (a first roam waits for that choice).
TEST_F(LimoRunTest, ARecordedFreeModeRunReplaysToTheSameEndState) {
  std::string error;
  ASSERT_TRUE(CirclingDrive(900).Save(File("circle.txt"), error)) << error;
  SetPref("ControlsPopUpOnceShow", 1);
  const LimoRun first = Limo("--headless --replay '" + File("circle.txt") + "' --record '" + File("again.txt") + "'");
  ASSERT_EQ(first.status, 0) << first.err;
  const json end = first.EndState();
  EXPECT_EQ(end["mode"], "free");
  EXPECT_NEAR(end["fuel"].get<double>(), 285.0, 0.1);
  FreshStore();
  SetPref("ControlsPopUpOnceShow", 1);
  EXPECT_EQ(Limo("--headless --replay '" + File("again.txt") + "'").LastLine(), first.LastLine());

  const LimoRun career = Limo("--headless --replay '" + File("again.txt") + "' --mode career");
  EXPECT_EQ(career.status, 1);
  EXPECT_NE(career.err.find("mode 'free', this run has mode 'career'"), std::string::npos) << career.err;
}
// --- Races driven by the autopilot -----------------------------------------------------

/// The autopilot's race `race`, with the car saved in "VehicleIndex".
std::string Race(int race) { return "--headless --autopilot --until-end --frames 20000 --scene Level" + std::to_string(race); }

TEST_F(LimoRunTest, TheFirstFinishOfARacePaysThreeHundredAndASlowerOneAHundred) {
  SetPref("VehicleIndex", 7);
  const LimoRun fast = Limo(Race(1));
  ASSERT_EQ(fast.status, 0) << fast.err;
  const json first = fast.EndState();
  ASSERT_EQ(first["screen"], "RaceFinished") << first.dump() << fast.err;
  EXPECT_EQ(first["scene"], "Level1");
  EXPECT_EQ(first["vehicle"], 7);
  EXPECT_EQ(first["coins"], 300) << "a fresh store: the finish and the new best time";
  EXPECT_EQ(first["bestTime"], first["raceTime"]);
  EXPECT_EQ(Pref("Level1"), "1") << "race 2 opens";
  EXPECT_NEAR(std::stod(Pref("Level1_BestTime")), first["raceTime"].get<double>(), 0.006);

  SetPref("VehicleIndex", 0);
  const LimoRun slow = Limo(Race(1));
  const json second = slow.EndState();
  ASSERT_EQ(second["screen"], "RaceFinished") << second.dump() << slow.err;
  EXPECT_GT(second["raceTime"].get<double>(), first["raceTime"].get<double>());
  EXPECT_EQ(second["coins"], 400) << "no new best: the finish alone";
  EXPECT_EQ(second["bestTime"], first["raceTime"]);
}

// The fast car's best run is kept beside the saved settings and drives as a ghost in the
// next run of the race, which the slow car finishes after it.
TEST_F(LimoRunTest, TheBestRunDrivesAsAGhostInTheNextRunAndFinishesAtItsTime) {
  SetPref("VehicleIndex", 7);
  const json best = Limo(Race(1)).EndState();
  ASSERT_EQ(best["screen"], "RaceFinished") << best.dump();
  EXPECT_FALSE(best.contains("ghost")) << "a first run has no ghost";
  ASSERT_TRUE(fs::exists(dir_ / "ghosts" / "Level1.ghost"));

  SetPref("VehicleIndex", 0);
  const json chased = Limo(Race(1)).EndState();
  ASSERT_EQ(chased["screen"], "RaceFinished") << chased.dump();
  ASSERT_TRUE(chased.contains("ghost")) << chased.dump();
  EXPECT_EQ(chased["ghost"]["time"], best["raceTime"]);
  EXPECT_GT(chased["ghost"]["gap"].get<double>(), 0) << "the slow car is behind the ghost at the last checkpoint";
  // The ghost stands where the fast car was timed, a few metres short of where it rolled to.
  const json& at = chased["ghost"]["position"];
  const double dx = at[0].get<double>() - best["position"][0].get<double>();
  const double dz = at[2].get<double>() - best["position"][2].get<double>();
  EXPECT_LT(std::hypot(dx, dz), 15.0) << at.dump() << " " << best["position"].dump();
}

// Each course, finished by the cheapest and by the dearest car: the dearer is faster.
class EveryRace : public LimoRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryRace, IsFinishedByTheFirstAndTheLastCarAndTheLastIsFaster) {
  double times[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    SetPref("VehicleIndex", k == 0 ? 0 : 7);
    const LimoRun run = Limo(Race(GetParam()));
    const json end = run.EndState();
    ASSERT_EQ(end["screen"], "RaceFinished") << end.dump() << run.err;
    EXPECT_EQ(end["resets"], 0) << end.dump();
    times[k] = end["raceTime"].get<double>();
  }
  EXPECT_LT(times[1], times[0]);
}

INSTANTIATE_TEST_SUITE_P(Races, EveryRace, ::testing::Range(1, 10));

// --- Recording and replay ------------------------------------------------------------

/// A person's keyboard drive on level 1: away on the gas with a turn to the right, a
/// brake, and on again.
engine::InputRecording KeyboardDrive(const char* scene = "GamePlaynew") {
  engine::InputRecording drive;
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"scene", scene}, {"mission", "1"}, {"level", "1"}, {"seed", "7"}, {"vehicle", "0"}}) {
    drive.SetRunInfo(key, value);
  }
  using engine::InputEvent;
  using engine::Key;
  auto at = [&](std::size_t frame, InputEvent event) {
    if (drive.frames.size() <= frame) drive.frames.resize(frame + 1, engine::RecordedFrame{1.0f / 60.0f, {}});
    drive.frames[frame].events.push_back(event);
  };
  // The first gameplay asks how to steer (B: the buttons), then counts 3-2-1-GO with W
  // already held.
  at(0, InputEvent::KeyDown(Key::W));
  at(1, InputEvent::KeyDown(Key::B));
  at(3, InputEvent::KeyUp(Key::B));
  constexpr std::size_t kGo = 200;
  at(kGo + 40, InputEvent::KeyDown(Key::D));
  at(kGo + 70, InputEvent::KeyUp(Key::D));
  at(kGo + 120, InputEvent::KeyUp(Key::W));
  at(kGo + 120, InputEvent::KeyDown(Key::S));
  at(kGo + 150, InputEvent::KeyUp(Key::S));
  at(kGo + 200, InputEvent::KeyDown(Key::W));
  at(kGo + 260, InputEvent::KeyUp(Key::W));
  at(kGo + 300, InputEvent::KeyDown(Key::A));
  return drive;
}

TEST_F(LimoRunTest, ARecordedRunReplaysToTheSameEndState) {
  std::string error;
  ASSERT_TRUE(KeyboardDrive().Save(File("drive.txt"), error)) << error;
  // Played as a person would (the drive fed frame by frame) and recorded on the way.
  const LimoRun recorded = Limo("--headless --replay '" + File("drive.txt") + "' --record '" + File("run.txt") + "'");
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  ASSERT_FALSE(recorded.LastLine().empty()) << recorded.out;
  engine::InputRecording run;
  ASSERT_TRUE(engine::InputRecording::Load(File("run.txt"), run, error)) << error;
  EXPECT_EQ(run.RunInfo("level"), "1");
  EXPECT_EQ(run.RunInfo("seed"), "7");
  ASSERT_EQ(run.frames.size(), KeyboardDrive().frames.size());
  EXPECT_EQ(run.frames[40].events, KeyboardDrive().frames[40].events) << "the recording holds the keys pressed";

  FreshStore();
  const LimoRun replayed = Limo("--headless --replay '" + File("run.txt") + "'");
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.LastLine(), recorded.LastLine());

  // The same level without the drive ends elsewhere: the end state depends on the input.
  FreshStore();
  const LimoRun idle = Limo("--headless --scene GamePlaynew --mission 1 --level 1 --seed 7 --until-end --frames " +
                            std::to_string(run.frames.size()));
  ASSERT_FALSE(idle.EndState().is_null()) << idle.out << idle.err;
  EXPECT_NE(idle.EndState()["position"], recorded.EndState()["position"]) << "the drive moved the vehicle";
}

// The same in a race: the coin shop's car driven by the keyboard.
TEST_F(LimoRunTest, ARecordedRaceReplaysToTheSameEndState) {
  std::string error;
  ASSERT_TRUE(KeyboardDrive("Level2").Save(File("drive.txt"), error)) << error;
  const LimoRun recorded = Limo("--headless --replay '" + File("drive.txt") + "' --record '" + File("run.txt") + "'");
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const json end = recorded.EndState();
  ASSERT_EQ(end["scene"], "Level2") << recorded.out;
  EXPECT_GT(end["position"][2].get<double>(), 10) << "the keys drove the car down the road";
  FreshStore();
  const LimoRun replayed = Limo("--headless --replay '" + File("run.txt") + "'");
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.LastLine(), recorded.LastLine());
}

TEST_F(LimoRunTest, AReplayOnAnotherRunIsRefusedBeforeItStarts) {
  std::string error;
  ASSERT_TRUE(KeyboardDrive().Save(File("drive.txt"), error)) << error;
  const std::string replay = "--headless --replay '" + File("drive.txt") + "' ";
  struct Case {
    const char* args;
    const char* named;  // both values appear in the message
    const char* recorded;
    const char* asked;
  };
  for (const Case& c : {Case{"--level 2", "level", "'1'", "'2'"}, Case{"--mission 3", "mission", "'1'", "'3'"},
                        Case{"--seed 8", "seed", "'7'", "'8'"}, Case{"--scene CityPreview", "scene", "'GamePlaynew'", "'CityPreview'"}}) {
    SCOPED_TRACE(c.args);
    const LimoRun run = Limo(replay + c.args);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(File("drive.txt")), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::string(c.named) + " " + c.recorded), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::string(c.named) + " " + c.asked), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << "nothing ran: " << run.out;
  }
}

TEST_F(LimoRunTest, ABrokenRecordingIsAnErrorNamingFileAndLine) {
  std::string text = KeyboardDrive().ToText();
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  };
  const std::size_t cut = text.find("frame", text.size() / 2);
  for (const Case& c : {Case{"cut short", text.substr(0, cut), "stops before its 'end' line"},
                        Case{"a bad key", "limo-input 1\nframe 0.016\nkey_down Wheel\nend 1\n", "line 3: unknown key 'Wheel'"},
                        Case{"not a recording", "\x89PNG\r\n", "line 1: expected 'limo-input 1'"},
                        Case{"no such level", "limo-input 1\nrun level 11\nframe 0.016\nend 1\n",
                             "names level '11', which is not one from 1 to 10"}}) {
    SCOPED_TRACE(c.what);
    std::ofstream(File("bad.txt"), std::ios::binary | std::ios::trunc) << c.text;
    const LimoRun run = Limo("--headless --replay '" + File("bad.txt") + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(File("bad.txt")), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
  }
  const LimoRun missing = Limo("--headless --replay '" + File("none.txt") + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(File("none.txt")), std::string::npos) << missing.err;
}

TEST_F(LimoRunTest, ARecordingThatCannotBeWrittenIsRefusedBeforeTheRun) {
  const std::string path = File("no such folder/run.txt");
  const LimoRun run = Limo("--headless --scene GamePlaynew --frames 10 --record '" + path + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write the input recording '" + path + "'"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty()) << "nothing ran: " << run.out;
}

TEST_F(LimoRunTest, TheAutopilotIsNotRecorded) {
  const LimoRun run = Limo("--headless --autopilot --record '" + File("run.txt") + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--autopilot cannot be recorded"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(File("run.txt")));
}

// --- The window -----------------------------------------------------------------------

// What a player's machine may lack: a display, OpenGL 3.3, a sound device. Each is
// told in one sentence, and without sound the game goes on.
struct Lack {
  const char* what;
  const char* env;
  int status;
  const char* sentence;
};

void PrintTo(const Lack& l, std::ostream* os) { *os << l.what; }

class MachineLacks : public LimoRunTest, public ::testing::WithParamInterface<Lack> {};

TEST_P(MachineLacks, TheGameSaysWhatInOneSentence) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const LimoRun run = Limo("--scene MainMenu --frames 30", GetParam().env);
  EXPECT_EQ(run.status, GetParam().status) << run.err;
  EXPECT_NE(run.err.find(GetParam().sentence), std::string::npos) << run.err;
  int complaints = 0;
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);) {
    complaints += line.rfind("[error] ", 0) == 0 || line.rfind("[warning] ", 0) == 0;
  }
  EXPECT_EQ(complaints, 1) << "one sentence, not a cascade:\n" << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Machines, MachineLacks,
    ::testing::Values(Lack{"NoDisplay", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", 1, "There is no display to open"},
                      Lack{"NoOpenGL33", "env MESA_GL_VERSION_OVERRIDE=3.0", 1, "the game needs"},
                      Lack{"NoSound", "env SDL_AUDIODRIVER=no_such_driver", 0, "the game goes on without sound"}),
    [](const ::testing::TestParamInfo<Lack>& p) { return std::string(p.param.what); });

// The settings' 3D resolution at 50 %: the city is drawn from half the pixels and looks
// softer, while the interface's text is drawn at the window's own resolution.
TEST_F(LimoRunTest, AtHalfResolutionThe3DViewSoftensAndTheHudTextStaysSharp) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  // The sum of the squared brightness steps between neighbouring pixels of a region: how
  // much hard edge it holds (a blurred edge spreads its step over several pixels, and
  // the squares of the smaller steps add up to less).
  auto edges = [](const engine::RenderedImage& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x + 1 < x1; ++x) {
        const engine::Color a = image.PixelAt(x, y), b = image.PixelAt(x + 1, y);
        const double step = (a.r + a.g + a.b) - (b.r + b.g + b.b);
        sum += step * step;
      }
    }
    return sum;
  };
  engine::RenderedImage shots[2];
  const int percents[2] = {100, 50};
  for (int i = 0; i < 2; ++i) {
    FreshStore();
    const std::string prefs = std::string(LIMO_BINARY) + " prefs --save '" + Save() + "' set ";
    ASSERT_EQ(std::system((prefs + "RenderScale int " + std::to_string(percents[i])).c_str()), 0);
    ASSERT_EQ(std::system((prefs + "ControlsPopUpOnceShow int 1").c_str()), 0);
    const std::string shot = File("scale" + std::to_string(percents[i]) + ".png");
    const LimoRun run = Limo("--scene GamePlaynew --mission 1 --level 1 --size 1280x720 --frames 30 --screenshot '" + shot + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    shots[i] = ReadPng(shot);
    ASSERT_EQ(shots[i].width, 1280) << "the picture fills the window at either scale";
  }
  // The city in the middle of the view (under the route arrow, above the dashboard).
  const double cityFull = edges(shots[0], 440, 330, 840, 520), cityHalf = edges(shots[1], 440, 330, 840, 520);
  EXPECT_LT(cityHalf, 0.9 * cityFull) << "the 3D view is no softer at half its resolution";
  // The HEALTH caption and the dashboard's speed, white on their dark panels.
  const std::array<int, 4> texts[] = {{28, 16, 130, 40}, {530, 590, 680, 650}};
  for (const auto& [x0, y0, x1, y1] : texts) {
    const double full = edges(shots[0], x0, y0, x1, y1), half = edges(shots[1], x0, y0, x1, y1);
    EXPECT_GT(full, 0) << "no text at " << x0 << "," << y0;
    EXPECT_NEAR(half / full, 1.0, 0.05) << "the interface's text lost its edges at " << x0 << "," << y0;
  }
}

TEST_F(LimoRunTest, TheWindowDrawsAContentFoldersScene) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  // Sky above the horizon, a green ground below, a magenta label at the top left.
  const fs::path content = dir_ / "content";
  fs::create_directories(content / "scenes");
  fs::create_directories(content / "materials");
  std::ofstream(content / "scenes.json") << R"({"scenes": [{"name": "Look", "file": "scenes/look.json"}]})";
  std::ofstream(content / "materials" / "Sky.json")
      << R"({"sky": {"top": [0.1, 0.2, 0.9], "horizon": [0.1, 0.2, 0.9], "bottom": [0.1, 0.2, 0.9], "exponent": 1}})";
  std::ofstream(content / "materials" / "Grass.json") << R"({"color": "#20a040", "unlit": true})";
  std::ofstream(content / "scenes" / "look.json") << R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.5, 0], "components": [
      {"type": "Camera", "fieldOfView": 60, "farClipPlane": 500},
      {"type": "Skybox", "material": "Sky"}]},
    {"name": "Ground", "scale": [20, 1, 20], "components": [
      {"type": "MeshRenderer", "shape": "Plane", "material": "Grass"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "anchoredPosition": [-400, 250], "sizeDelta": [400, 150]},
        {"type": "Text", "text": "MMMM", "fontSize": 80, "color": "#ff00ff", "alignment": "MiddleCenter"}]}]}
  ]})";
  const LimoRun run = Limo("--content '" + content.string() + "' --scene Look --size 640x360 --frames 20 --screenshot '" +
                           File("look.png") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const engine::RenderedImage image = ReadPng(File("look.png"));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 360);
  EXPECT_LE(ColorDistance(image.PixelAt(320, 5), {0.1f, 0.2f, 0.9f}), 3) << "sky";
  EXPECT_LE(ColorDistance(image.PixelAt(320, 355), {0x20 / 255.0f, 0xa0 / 255.0f, 0x40 / 255.0f}), 3) << "ground";
  // The label's rectangle, canvas (-600 … -200, 175 … 325) of 1280×720, is pixels
  // (20 … 220, 17 … 92) of 640×360: its glyphs are there in its colour, and nowhere to
  // the right of it.
  auto magentaIn = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += ColorDistance(image.PixelAt(x, y), {1, 0, 1}) <= 8;
    }
    return n;
  };
  EXPECT_GT(magentaIn(20, 220, 17, 92), 200) << "label";
  EXPECT_EQ(magentaIn(240, 620, 17, 92), 0) << "sky beside the label";
}

// The mini-map of level 5, drawn in a window and in a headless run's screenshot (a
// headless run that takes none leaves the map undrawn): the car's white arrow in the
// middle, and the route in blue along the roads to the pick-up round the first corner,
// where the pick-up's yellow mark stands.
TEST_F(LimoRunTest, TheMiniMapShowsTheCarTheRouteAndTheGoal) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  // A returning player: the steering question does not dim the screen.
  const std::string prefs = std::string(LIMO_BINARY) + " prefs --save '" + Save() + "' set ControlsPopUpOnceShow int 1";
  ASSERT_EQ(std::system(prefs.c_str()), 0);
  for (const char* how : {"", "--headless "}) {
    SCOPED_TRACE(*how != 0 ? "headless" : "window");
    const LimoRun run = Limo(std::string(how) + "--scene GamePlaynew --mission 1 --level 5 --size 1280x720 --frames 30 --screenshot '" +
                             File("map.png") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const engine::RenderedImage image = ReadPng(File("map.png"));
    ASSERT_EQ(image.width, 1280);
    // The map: 210 canvas units square inside a frame hung 12 from the left edge and 216
    // from the top, so pixels x 16 … 226, y 220 … 430.
    auto countIn = [&](int x0, int x1, int y0, int y1, engine::Color colour) {
      int n = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += ColorDistance(image.PixelAt(x, y), colour) <= 10;
      }
      return n;
    };
    EXPECT_GT(countIn(111, 131, 315, 335, {1, 1, 1}), 20) << "no arrow in the middle of the map";
    EXPECT_GT(countIn(16, 226, 220, 430, {0x38 / 255.0f, 0x9e / 255.0f, 1}), 150) << "no route line";
    EXPECT_GT(countIn(16, 226, 220, 430, {1, 0xd1 / 255.0f, 0x3b / 255.0f}), 150) << "no goal";
    EXPECT_EQ(countIn(240, 1280, 0, 720, {0x38 / 255.0f, 0x9e / 255.0f, 1}), 0) << "route drawn outside the map";
  }
}

// A race in a window: the speedometer's ring and ticks stand out white on its dark face
// (tinted dark, they vanished into it and the needle turned over nothing), and the coin
// counter's coin is gold as everywhere else, not a grey disc.
TEST_F(LimoRunTest, TheRaceSpeedometerShowsItsScaleAndTheCoinIsGold) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const LimoRun run = Limo("--scene Level1 --size 1280x720 --frames 30 --screenshot '" + File("race.png") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const engine::RenderedImage image = ReadPng(File("race.png"));
  ASSERT_EQ(image.width, 1280);
  auto count = [&](int x0, int x1, int y0, int y1, auto&& wanted) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += wanted(image.PixelAt(x, y)) ? 1 : 0;
    }
    return n;
  };
  // The dial: 190 square, its centre 110 above the bottom middle, so pixels 545 … 735
  // across, 515 … 705 down; its upper part, above the needle's hub and the unit, holds
  // only the ring and the ticks.
  EXPECT_GT(count(545, 735, 515, 570, [](engine::Color c) { return ColorDistance(c, {1, 1, 1}) <= 30; }), 300)
      << "no white ring and ticks on the dial";
  // The coin icon: 40 square, centred 260 from the right edge and 40 from the top.
  EXPECT_GT(count(1000, 1040, 20, 60, [](engine::Color c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.45f; }), 300)
      << "the coin counter's coin is not gold";
}

TEST_F(LimoRunTest, TheBenchmarkDrivesEveryLegAndEndsWithItsFiguresOnOneLine) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const LimoRun run = Limo("--benchmark --frames 12 --size 640x360");
  ASSERT_EQ(run.status, 0) << run.err;
  const json figures = run.EndState();
  ASSERT_TRUE(figures.is_object()) << run.out;
  EXPECT_GE(figures["frames"].get<int>(), 4 * 10) << "each leg's frames outside its load";
  EXPECT_EQ(figures["loads_ms"].size(), 4u) << "one load a leg";
  EXPECT_GT(figures["frame_ms"]["median"].get<double>(), 0);
  EXPECT_GE(figures["frame_ms"]["p99"].get<double>(), figures["frame_ms"]["median"].get<double>());
  EXPECT_GT(figures["draws"]["median"].get<int>(), 0) << "the city was drawn";
  EXPECT_GE(figures["triangles"]["max"].get<int>(), figures["triangles"]["median"].get<int>());
  EXPECT_GT(figures["peak_memory_mb"].get<double>(), 0);
  EXPECT_GE(figures["render_scale"]["min"].get<double>(), 0.5);
  ASSERT_EQ(figures["legs"].size(), 4u) << "each leg's own frame times";
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(figures["legs"][i]["look"].get<std::string>().empty());
    if (i > 0) {
      EXPECT_NE(figures["legs"][i]["look"], figures["legs"][i - 1]["look"]);
    }
    EXPECT_GT(figures["legs"][i]["frame_ms"]["median"].get<double>(), 0);
  }
  EXPECT_FALSE(fs::exists(Save())) << "the player's own saved game is not touched";
}

}  // namespace
}  // namespace limo::e2e
