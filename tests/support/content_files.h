// The game's shipped content, for the tests that read it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace limo::testing {

/// The content folder of the source tree.
inline const std::filesystem::path kContent = std::filesystem::path(LIMO_SOURCE_DIR) / "content";

/// The whole of a file, byte for byte; empty when it cannot be read.
inline std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace limo::testing
