#include "engine/ui/sprite.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine {

namespace {
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Images are named by path below content/images, without the extension; a name must not
// climb out of that folder.
bool SafeName(std::string_view name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos;
}

std::shared_ptr<Asset> LoadSprite(std::string_view name, std::string&) {
  namespace fs = std::filesystem;
  fs::path folder = AssetLibrary::Get().contentRoot() / "images";
  std::string why = "no such image";
  if (SafeName(name)) {
    for (const char* ext : {".png", ".jpg", ".tga"}) {
      fs::path candidate = folder / (std::string(name) + ext);
      std::error_code ec;
      if (!fs::exists(candidate, ec)) continue;
      if (auto sprite = Sprite::FromFile(candidate, why)) return sprite;
      break;
    }
  } else {
    why = "not a name below content/images";
  }
  LogWarning("sprite '" + std::string(name) + "': " + why + " (" + (folder / name).string() +
             ".png); drawing a flat colour instead");
  auto flat = Sprite::Flat(Color::White());
  flat->missing = true;
  return flat;
}

[[maybe_unused]] const bool registered = (AssetLibrary::Get().RegisterKind(std::string(Sprite::kAssetKind), LoadSprite), true);
}  // namespace

std::shared_ptr<Sprite> Sprite::Flat(Color color, int width, int height) {
  auto s = std::make_shared<Sprite>();
  s->width = std::max(width, 1);
  s->height = std::max(height, 1);
  s->pixels.clear();
  s->pixels.reserve(static_cast<std::size_t>(s->width * s->height * 4));
  for (int i = 0; i < s->width * s->height; ++i) {
    s->pixels.insert(s->pixels.end(), {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)});
  }
  return s;
}

std::shared_ptr<Sprite> Sprite::FromMemory(std::span<const std::uint8_t> bytes, std::string& error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (data == nullptr) {
    const char* reason = stbi_failure_reason();
    error = std::string("cannot decode the image: ") + (reason != nullptr ? reason : "unknown format");
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->width = w;
  s->height = h;
  s->pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromFile(const std::filesystem::path& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read '" + path.string() + "'";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string why;
  auto s = FromMemory(bytes, why);
  if (!s) {
    error = path.string() + ": " + why;
    return nullptr;
  }
  s->file = path;
  return s;
}

Color Sprite::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

}  // namespace engine
