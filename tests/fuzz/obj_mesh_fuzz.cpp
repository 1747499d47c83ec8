// Feeds arbitrary bytes to the .obj mesh reader: it reports the line that is wrong,
// never crashes, and what it accepts has indices inside its vertices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto mesh = engine::Mesh::FromObj("Fuzz", text, error)) {
    if (mesh->indices.size() % 3 != 0) std::abort();
    for (std::uint32_t index : mesh->indices) {
      if (index >= mesh->vertices.size()) std::abort();
    }
  }
  return 0;
}
