// A recording of the input a run received: for every frame, its real length in seconds
// and the events applied at its start, in order. Replaying it into a world stepped with
// the same frame lengths reproduces the input state of every frame.
//
// Text format (one file per run):
//   limo-input 1
//   run scene GamePlaynew         <- what the run was recorded on: a key and a value,
//   run level 1                      before the first frame, each key once
//   frame 0.0166666675            <- a frame of that many seconds ...
//   key_down W                    <- ... and the events applied at its start
//   frame 0.0166666675
//   end 2                         <- the number of frames: a file cut short lacks it
// Empty lines and lines starting with '#' are ignored; nothing may follow the end line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

struct RecordedFrame {
  /// Real (unscaled) length of the frame in seconds.
  float seconds = 0;
  std::vector<InputEvent> events;

  bool operator==(const RecordedFrame&) const = default;
};

struct InputRecording {
  /// What the run was recorded on (scene, level, seed…), as key and value, in the
  /// order written. Keys are single words; values are the rest of the line.
  std::vector<std::pair<std::string, std::string>> run;
  std::vector<RecordedFrame> frames;

  /// The value recorded under `key`; empty when there is none.
  std::string RunInfo(std::string_view key) const;
  /// Sets `key` (a single word) to `value` (one line), replacing an earlier value.
  void SetRunInfo(const std::string& key, const std::string& value);

  /// The recording as text (see the top of this file).
  std::string ToText() const;
  /// Reads text written by ToText; false with `error` naming the line when it is not one.
  static bool FromText(std::string_view text, InputRecording& out, std::string& error);
  /// Writes the recording to `path`; false with `error` set when the file cannot be written.
  bool Save(const std::filesystem::path& path, std::string& error) const;
  /// Reads a recording from `path`; false with `error` naming the file and line.
  static bool Load(const std::filesystem::path& path, InputRecording& out, std::string& error);

  bool operator==(const InputRecording&) const = default;
};

}  // namespace engine
