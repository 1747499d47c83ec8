// Feeds arbitrary bytes to the input-recording reader: it refuses what is not a
// recording and never crashes; what it accepts is written back and read again to the
// same recording.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/input_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::InputRecording recording;
  std::string error;
  if (!engine::InputRecording::FromText(text, recording, error)) return 0;
  engine::InputRecording again;
  if (!engine::InputRecording::FromText(recording.ToText(), again, error) || !(again == recording)) std::abort();
  return 0;
}
