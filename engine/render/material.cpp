/*
 * Turns material names into materials, trying a JSON file first and a built-in second.
 * LoadMaterial, registered with the asset library for the material kind, finds and reads the file
 * and hands its text to Material::FromJson, which starts from the default field values and
 * overwrites those the file gives. Errors travel back as a null pointer plus a message, and the
 * first one ends the load. Material::Default() bypasses the library and hands out one shared
 * instance.
 */
#include "engine/render/material.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads two hex digits per channel: "#ff8000" gives 255, 128 and 0, so 1, about 0.502 and 0, and
// alpha stays 1 unless a fourth pair is there. `out` is written only on success.
bool ParseHexColor(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    unsigned value = 0;
    const char* first = text.data() + 1 + i * 2;
    auto [end, ec] = std::from_chars(first, first + 2, value, 16);
    // from_chars stops quietly at the first character that is no hex digit, so "1g" would pass as
    // 1 without the check on `end`.
    if (ec != std::errc() || end != first + 2) return false;
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

bool ParseColor(const json& value, Color& out) {
  if (value.is_string()) return ParseHexColor(value.get<std::string>(), out);
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return false;
    // Array channels outside 0..1 are clamped rather than refused: [2, 0.5, -1] becomes 1, 0.5, 0.
    channels[i] = Clamp01(value[i].get<float>());
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// Reads the optional colour `key` of `object`; false with `error` set when it is there
// but malformed.
bool ReadColor(const json& object, const char* key, Color& out, std::string_view file, std::string_view where,
               std::string& error) {
  auto it = object.find(key);
  // An absent key leaves the default already in `out`.
  if (it == object.end()) return true;
  if (ParseColor(*it, out)) return true;
  std::ostringstream message;
  message << "material '" << file << "': " << where << key
          << ": expected a colour [r, g, b], [r, g, b, a] in 0..1 or \"#rrggbb\"";
  error = message.str();
  return false;
}

}  // namespace

std::shared_ptr<Material> Material::FromJson(std::string_view name, std::string_view text, std::string& error) {
  // With exceptions off, bad syntax comes back as a discarded value.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = "material '" + std::string(name) + "': not valid JSON";
    return nullptr;
  }
  if (!doc.is_object()) {
    error = "material '" + std::string(name) + "': expected an object at the top";
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  material->name = std::string(name);
  if (!ReadColor(doc, "color", material->color, name, "", error)) return nullptr;
  if (!ReadColor(doc, "emission", material->emission, name, "", error)) return nullptr;
  if (auto it = doc.find("unlit"); it != doc.end()) {
    if (!it->is_boolean()) {
      error = "material '" + std::string(name) + "': unlit: expected true or false";
      return nullptr;
    }
    material->unlit = it->get<bool>();
  }
  if (auto it = doc.find("sky"); it != doc.end()) {
    if (!it->is_object()) {
      error = "material '" + std::string(name) + "': sky: expected an object with top, horizon, bottom";
      return nullptr;
    }
    if (!ReadColor(*it, "top", material->skyTop, name, "sky.", error)) return nullptr;
    if (!ReadColor(*it, "horizon", material->skyHorizon, name, "sky.", error)) return nullptr;
    if (!ReadColor(*it, "bottom", material->skyBottom, name, "sky.", error)) return nullptr;
    if (auto e = it->find("exponent"); e != it->end()) {
      // The type is tested first because get<float>() throws on a value that is no number.
      if (!e->is_number() || e->get<float>() <= 0) {
        error = "material '" + std::string(name) + "': sky.exponent: expected a number above 0";
        return nullptr;
      }
      material->skyExponent = e->get<float>();
    }
  }
  return material;
}

std::shared_ptr<Material> Material::BuiltIn(std::string_view name) {
  auto material = std::make_shared<Material>();
  material->name = std::string(name);
  // The field defaults already are the light grey, lit material.
  if (name == "Default") return material;
  if (name == "Unlit") {
    material->color = Color::White();
    material->unlit = true;
    return material;
  }
  return nullptr;
}

const std::shared_ptr<Material>& Material::Default() {
  // Built once on first use; every caller gets this same object, so an edit to it shows wherever
  // it is used.
  static const std::shared_ptr<Material> material = BuiltIn("Default");
  return material;
}

std::shared_ptr<Material> Material::Solid(Color color, std::string name) {
  auto material = std::make_shared<Material>();
  material->name = std::move(name);
  material->color = color;
  return material;
}

namespace {

std::shared_ptr<Asset> LoadMaterial(std::string_view name, std::string& error) {
  std::string refused;
  std::filesystem::path file =
      ResolveContentFile(AssetLibrary::Get().contentRoot(), "materials", name, ".json", refused);
  if (file.empty()) {
    error = "material '" + std::string(name) + "': " + refused;
    return nullptr;
  }
  std::ifstream in(file);
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    // A file that opens but is malformed fails the load, even when a built-in has the same name.
    return Material::FromJson(name, text.str(), error);
  }
  if (auto builtIn = Material::BuiltIn(name)) return builtIn;
  error = "material '" + std::string(name) + "': no file " + file.string() + " and no built-in material of that name";
  return nullptr;
}

// The comma expression gives the registration call a value to initialise with, so it runs during
// static initialisation.
[[maybe_unused]] const bool registered = (AssetLibrary::Get().RegisterKind(std::string(Material::kAssetKind), LoadMaterial), true);

}  // namespace

}  // namespace engine
