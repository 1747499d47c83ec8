// Writes clips out as WAV files, for listening to the game's sounds outside the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

/// The clip as the bytes of a 16-bit PCM WAV file at 44.1 kHz.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

/// Writes the clip to `file` as WAV; false with `error` set when it cannot.
bool WriteWavFile(const AudioClip& clip, const std::filesystem::path& file, std::string& error);

}  // namespace engine
