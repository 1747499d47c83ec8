/*
 * Decodes image files into RGBA sprites and registers the loader that finds them by name.
 * LoadSprite tries each extension and hands the first existing file to Sprite::FromFile, which
 * reads the bytes and passes them to Sprite::FromMemory; the border then comes from the settings
 * file. Errors travel back as strings, and the overLimit flag tells LoadSprite whether a failed
 * read is an error or is replaced by a white Flat sprite.
 */
#include "engine/ui/sprite.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Rounds to the nearest step: 0.5 gives 127.5, stored as 128.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// The sprite's settings file beside its image, when there is one: {"border": N} with
// 0 <= N <= half the sprite's smaller side. False with `error` for a file that says
// anything else.
bool ReadSettings(const std::filesystem::path& image, Sprite& sprite, std::string& error) {
  std::filesystem::path file = image;
  file.replace_extension(".json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::ifstream in(file);
  // With exceptions off, malformed text parses to a discarded value, which is_object() rejects
  // below, so it gets the same error as wrong contents.
  const nlohmann::json settings = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  // Whole-number division: a 15 x 40 sprite allows a border of at most 7, so opposite borders
  // never overlap.
  const int most = std::min(sprite.width, sprite.height) / 2;
  // The order matters: the key must be known to exist before the const lookup, and to be an
  // integer before get.
  const bool valid = settings.is_object() && settings.size() == 1 && settings.contains("border") &&
                     settings["border"].is_number_integer() && settings["border"].get<int>() >= 0 &&
                     settings["border"].get<int>() <= most;
  if (!valid) {
    error = file.string() + ": expected {\"border\": N} with N a whole number from 0 to " + std::to_string(most) +
            " and nothing else";
    return false;
  }
  sprite.border = settings["border"].get<int>();
  return true;
}

// A missing or undecodable image is drawn as a flat stand-in with a warning, so that a
// lost file does not stop a scene; a name that leaves the content folder, or an image
// beyond the limits, is an error of the scene that names it.
std::shared_ptr<Asset> LoadSprite(std::string_view name, std::string& error) {
  namespace fs = std::filesystem;
  fs::path folder = AssetLibrary::Get().contentRoot() / "images";
  // Images are named by path below content/images, without the extension.
  std::string why = "no such image";
  // The order is the precedence: a .png hides a .jpg of the same name.
  for (const char* ext : {".png", ".jpg", ".tga"}) {
    fs::path candidate = ResolveContentFile(AssetLibrary::Get().contentRoot(), "images", name, ext, why);
    // An empty path means the name was refused, which fails the load instead of trying the next
    // extension.
    if (candidate.empty()) {
      error = "sprite '" + std::string(name) + "': " + why;
      return nullptr;
    }
    std::error_code ec;
    if (!fs::exists(candidate, ec)) continue;
    bool overLimit = false;
    if (auto sprite = Sprite::FromFile(candidate, why, &overLimit)) {
      if (!ReadSettings(candidate, *sprite, why)) {
        error = "sprite '" + std::string(name) + "': " + why;
        return nullptr;
      }
      return sprite;
    }
    if (overLimit) {
      error = "sprite '" + std::string(name) + "': " + why;
      return nullptr;
    }
    // A file that exists but cannot be decoded ends the search, and why keeps its reason for the
    // warning.
    break;
  }
  LogWarning("sprite '" + std::string(name) + "': " + why + " (" + (folder / name).string() +
             ".png); drawing a flat colour instead");
  auto flat = Sprite::Flat(Color::White());
  flat->missing = true;
  return flat;
}

// The comma expression runs the registration during static initialisation and yields true for the
// constant.
[[maybe_unused]] const bool registered = (AssetLibrary::Get().RegisterKind(std::string(Sprite::kAssetKind), LoadSprite), true);
}  // namespace

std::shared_ptr<Sprite> Sprite::Flat(Color color, int width, int height) {
  auto s = std::make_shared<Sprite>();
  s->width = std::max(width, 1);
  s->height = std::max(height, 1);
  // A new Sprite already holds one white pixel, which would otherwise stay in front of the fill.
  s->pixels.clear();
  s->pixels.reserve(static_cast<std::size_t>(s->width * s->height * 4));
  for (int i = 0; i < s->width * s->height; ++i) {
    s->pixels.insert(s->pixels.end(), {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)});
  }
  return s;
}

std::shared_ptr<Sprite> Sprite::FromMemory(std::span<const std::uint8_t> bytes, std::string& error, bool* overLimit) {
  bool ignored = false;
  // Pointing at a local lets the code below write the flag without a null check.
  if (overLimit == nullptr) overLimit = &ignored;
  int w = 0, h = 0, channels = 0;
  // Checked first, which also keeps the size within int for the casts below.
  if (bytes.size() > kMaxFileBytes) {
    error = "the image file has " + std::to_string(bytes.size()) + " bytes, more than the " +
            std::to_string(kMaxFileBytes) + " an image may have";
    *overLimit = true;
    return nullptr;
  }
  // Reads only the header, before any pixels are allocated. If the header cannot be read, the
  // decode below fails in turn and supplies the reason.
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) != 0 &&
      (w > kMaxSide || h > kMaxSide)) {
    error = "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
            std::to_string(kMaxSide) + " on a side";
    *overLimit = true;
    return nullptr;
  }
  // The final 4 makes stb_image return four channels whatever the file holds, which the copy size
  // below relies on.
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

std::shared_ptr<Sprite> Sprite::FromFile(const std::filesystem::path& path, std::string& error, bool* overLimit) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read '" + path.string() + "'";
    return nullptr;
  }
  std::error_code ec;
  // Refuses a large file before reading it. If the size query fails, the limit in FromMemory still
  // applies.
  if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > kMaxFileBytes) {
    error = path.string() + ": the image file has " + std::to_string(size) + " bytes, more than the " +
            std::to_string(kMaxFileBytes) + " an image may have";
    if (overLimit != nullptr) *overLimit = true;
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string why;
  auto s = FromMemory(bytes, why, overLimit);
  if (!s) {
    error = path.string() + ": " + why;
    return nullptr;
  }
  s->file = path;
  return s;
}

Color Sprite::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  // Four bytes per pixel, row by row: in a sprite 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4 =
  // 36.
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

}  // namespace engine
