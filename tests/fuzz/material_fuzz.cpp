// Feeds arbitrary bytes to the material reader: it reports what is wrong and never
// crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/material.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  engine::Material::FromJson("Fuzz", text, error);
  return 0;
}
