/*
 * Converts a recording to text and back, and stores that text in a file. ToText writes the header,
 * the run lines, the frames with their events and a closing frame count; FromText walks the lines
 * in that order and refuses any that come out of place. Event lines are left to FormatInputEvent
 * and ParseInputEvent, so this code does not depend on their wording. Save and Load wrap the two
 * conversions in file access and add the path to the messages.
 */
#include "engine/input/input_recording.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
// Compared as a whole line, so changing any character makes existing recordings unreadable.
constexpr std::string_view kHeader = "limo-input 1";

// Dropping a trailing '\r' lets files with Windows line endings match the header and keywords too.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
}  // namespace

// Returns a copy of the first match. An empty result does not tell a missing key from an empty
// value.
std::string InputRecording::RunInfo(std::string_view key) const {
  for (const auto& [k, v] : run) {
    if (k == key) return v;
  }
  return {};
}

// An existing key keeps its place, so the order of the run lines stays stable. A space inside a
// key would shift the split on reading: "my level" with value 1 comes back as "my" with value
// "level 1".
void InputRecording::SetRunInfo(const std::string& key, const std::string& value) {
  for (auto& [k, v] : run) {
    if (k == key) {
      v = value;
      return;
    }
  }
  run.emplace_back(key, value);
}

std::string InputRecording::ToText() const {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [key, value] : run) out += "run " + key + " " + value + "\n";
  char buf[48];
  for (const RecordedFrame& f : frames) {
    // Nine significant digits bring the same float back, so a replay steps with exactly the
    // recorded lengths; 1/60 is written as 0.0166666675.
    std::snprintf(buf, sizeof buf, "frame %.9g\n", static_cast<double>(f.seconds));
    out += buf;
    for (const InputEvent& e : f.events) {
      out += FormatInputEvent(e);
      out += '\n';
    }
  }
  out += "end " + std::to_string(frames.size()) + "\n";
  return out;
}

bool InputRecording::FromText(std::string_view text, InputRecording& out, std::string& error) {
  InputRecording result;
  bool headerSeen = false;
  bool endSeen = false;
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // The last line may lack a newline. That case needs its own branch because npos + 1 wraps to
    // 0, which would keep the same text and loop forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so messages give the line an editor
    // shows.
    ++lineNumber;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    if (line.empty() || line.front() == '#') continue;
    if (!headerSeen) {
      if (line != kHeader) return fail("expected '" + std::string(kHeader) + "', found '" + Printable(line) + "'");
      headerSeen = true;
      continue;
    }
    if (endSeen) return fail("'" + Printable(line) + "' after the 'end' line");
    if (line == "run" || line.starts_with("run ")) {
      if (!result.frames.empty()) return fail("a 'run' line after the first 'frame' line");
      std::string_view rest = Trim(line.substr(3));
      // The first blank ends the key and the rest is the value, inner spaces included: "run scene
      // Main Menu" gives "scene" and "Main Menu".
      std::size_t space = rest.find_first_of(" \t");
      if (rest.empty() || space == std::string_view::npos) return fail("'run' expects a key and a value");
      std::string key(rest.substr(0, space));
      // An empty answer does mean "not seen yet" here: the line is already trimmed, so text must
      // follow the blank and no stored value is empty.
      if (!result.RunInfo(key).empty()) return fail("'run " + Printable(key) + "' given twice");
      result.run.emplace_back(key, std::string(Trim(rest.substr(space))));
      continue;
    }
    if (line == "end" || line.starts_with("end ")) {
      std::string_view number = Trim(line.substr(3));
      std::size_t count = 0;
      auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), count);
      if (ec != std::errc() || ptr != number.data() + number.size() || number.empty()) {
        return fail("'end' expects the number of frames, found '" + Printable(number) + "'");
      }
      // Catches frames lost or added in the middle of a file: two frames followed by "end 3" are
      // refused.
      if (count != result.frames.size()) {
        return fail("'end' counts " + std::to_string(count) + " frames but the recording has " +
                    std::to_string(result.frames.size()));
      }
      endSeen = true;
      continue;
    }
    if (line.starts_with("frame")) {
      std::string_view number = Trim(line.substr(5));
      float seconds = 0;
      auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
      // The finite test is needed beside the sign test, because NaN < 0 is false. A length of 0 is
      // accepted.
      if (ec != std::errc() || ptr != number.data() + number.size() || number.empty() || !std::isfinite(seconds) ||
          seconds < 0) {
        return fail("'frame' expects a length in seconds (0 or more), found '" + Printable(number) + "'");
      }
      result.frames.push_back(RecordedFrame{seconds, {}});
      continue;
    }
    // Events join the latest frame, and back() on an empty vector would be undefined.
    if (result.frames.empty()) return fail("an event before the first 'frame' line");
    InputEvent event;
    std::string why;
    if (!ParseInputEvent(line, event, why)) return fail(why);
    result.frames.back().events.push_back(event);
  }
  if (!headerSeen) {
    error = "line 1: expected '" + std::string(kHeader) + "', the file is empty";
    return false;
  }
  if (!endSeen) {
    error = "line " + std::to_string(lineNumber) + ": the recording stops before its 'end' line (cut short?)";
    return false;
  }
  // Reached after the whole text has been accepted, so a failed read leaves `out` untouched.
  out = std::move(result);
  return true;
}

bool InputRecording::Save(const std::filesystem::path& path, std::string& error) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot write the input recording '" + path.string() + "'";
    return false;
  }
  file << ToText();
  // Closing flushes the buffer, so an error that shows up just then, such as a full disk, is still
  // seen by the test below.
  file.close();
  if (!file) {
    error = "writing the input recording '" + path.string() + "' failed";
    return false;
  }
  return true;
}

bool InputRecording::Load(const std::filesystem::path& path, InputRecording& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read the input recording '" + path.string() + "'";
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::string why;
  // An empty file gives empty text and is reported by FromText. Messages join up as path, line and
  // reason.
  if (!FromText(text.str(), out, why)) {
    error = path.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace engine
