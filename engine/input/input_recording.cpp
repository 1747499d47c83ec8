#include "engine/input/input_recording.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
constexpr std::string_view kHeader = "limo-input 1";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::string InputRecording::ToText() const {
  std::string out(kHeader);
  out += '\n';
  char buf[48];
  for (const RecordedFrame& f : frames) {
    std::snprintf(buf, sizeof buf, "frame %.9g\n", static_cast<double>(f.seconds));
    out += buf;
    for (const InputEvent& e : f.events) {
      out += FormatInputEvent(e);
      out += '\n';
    }
  }
  return out;
}

bool InputRecording::FromText(std::string_view text, InputRecording& out, std::string& error) {
  InputRecording result;
  bool headerSeen = false;
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    if (line.empty() || line.front() == '#') continue;
    if (!headerSeen) {
      if (line != kHeader) return fail("expected '" + std::string(kHeader) + "', found '" + std::string(line) + "'");
      headerSeen = true;
      continue;
    }
    if (line.starts_with("frame")) {
      std::string_view number = Trim(line.substr(5));
      float seconds = 0;
      auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
      if (ec != std::errc() || ptr != number.data() + number.size() || number.empty() || seconds < 0) {
        return fail("'frame' expects a length in seconds (0 or more), found '" + std::string(number) + "'");
      }
      result.frames.push_back(RecordedFrame{seconds, {}});
      continue;
    }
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
  if (!FromText(text.str(), out, why)) {
    error = path.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace engine
