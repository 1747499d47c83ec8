/*
 * Builds a whole WAV image in memory, then saves it with one write. EncodeWav appends the header
 * fields in file order through Put and PutTag, and the samples after them. WriteWavFile adds the
 * stream handling and reports failure through `error`.
 */
#include "engine/audio/wav_file.h"

#include <fstream>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {

// WAV is little-endian whatever the machine.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Stops at four characters, so the literal's terminating NUL stays out of the file.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
  const auto channels = static_cast<std::uint32_t>(clip.channels());
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
  const std::uint32_t blockAlign = channels * 2;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and size: 44 - 8 = 36.
  Put(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put(out, 16, 4);  // size of the format block
  Put(out, 1, 2);   // integer PCM
  Put(out, channels, 2);
  Put(out, AudioClip::kFrequency, 4);
  Put(out, AudioClip::kFrequency * blockAlign, 4);  // bytes per second
  Put(out, blockAlign, 2);
  Put(out, 16, 2);  // bits per sample
  PutTag(out, "data");
  Put(out, dataBytes, 4);
  // The cast keeps the bit pattern: -2 becomes 0xFFFE, stored as FE FF.
  for (std::int16_t s : clip.samples()) Put(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

bool WriteWavFile(const AudioClip& clip, const std::filesystem::path& file, std::string& error) {
  std::vector<std::uint8_t> bytes = EncodeWav(clip);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so this one test covers it too.
  if (!out) {
    error = file.string() + ": cannot write the WAV file";
    return false;
  }
  return true;
}

}  // namespace engine
