// A recording of the input a run received: for every frame, its real length in seconds
// and the events applied at its start, in order. Replaying it into a world stepped with
// the same frame lengths reproduces the input state of every frame.
//
// Text format (one file per run):
//   limo-input 1
//   frame 0.0166666675            <- a frame of that many seconds ...
//   key_down W                    <- ... and the events applied at its start
//   frame 0.0166666675
// Empty lines and lines starting with '#' are ignored.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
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
  std::vector<RecordedFrame> frames;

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
