// Feeds arbitrary bytes to the reader of the content index (scenes.json): it reports
// problems and never crashes, and no scene it accepts names a file outside the content
// folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/scene/scene_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::SceneProblems problems;
  const engine::SceneIndex index = engine::SceneIndex::Parse(text, problems);
  for (int i = 0; i < index.size(); ++i) {
    const std::filesystem::path file(index.At(i)->file);
    if (file.is_absolute()) std::abort();
    for (const std::filesystem::path& part : file) {
      if (part == "..") std::abort();
    }
  }
  return 0;
}
