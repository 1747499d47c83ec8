/*
 * Turns a font name into the bytes of a regular face and, when one is found beside it, a bold
 * face. The loader registered with the asset library tries the content folder, then the system's
 * font folders, then falls back to the default font. Font::Default asks that same library and
 * keeps the result for the rest of the run.
 */
#include "engine/ui/font.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine {

namespace {
namespace fs = std::filesystem;

bool ReadAll(const fs::path& path, std::vector<std::uint8_t>& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // An empty file counts as a failed read, so a Font returned by FromFile has bytes in its regular
  // face.
  return !out.empty();
}

bool IsDefaultName(std::string_view name) { return name.empty() || name == "default" || name == Font::kDefaultName; }

std::shared_ptr<Font> LoadDefault(std::string& error) {
  auto regular = Font::FindSystemFont("DejaVuSans.ttf");
  if (!regular) {
    error = "the default font DejaVuSans.ttf is not installed (Debian package fonts-dejavu-core)";
    return nullptr;
  }
  fs::path bold = regular->parent_path() / "DejaVuSans-Bold.ttf";
  return Font::FromFile(*regular, bold, error);
}

std::shared_ptr<Asset> LoadFont(std::string_view name, std::string& error) {
  if (IsDefaultName(name)) return LoadDefault(error);
  std::string refused;
  const fs::path file = ResolveContentFile(AssetLibrary::Get().contentRoot(), "fonts", name, ".ttf", refused);
  if (file.empty()) {
    error = "font '" + std::string(name) + "': " + refused;
    return nullptr;
  }
  const fs::path folder = AssetLibrary::Get().contentRoot() / "fonts";
  std::error_code ec;
  // A content font wins over a system font of the same name.
  if (fs::exists(file, ec)) return Font::FromFile(file, folder / (std::string(name) + "-Bold.ttf"), error);
  if (auto system = Font::FindSystemFont(std::string(name) + ".ttf")) {
    return Font::FromFile(*system, system->parent_path() / (std::string(name) + "-Bold.ttf"), error);
  }
  LogWarning("font '" + std::string(name) + "' not found in content/fonts or the system's fonts; using " +
             std::string(Font::kDefaultName));
  return LoadDefault(error);
}

// The comma expression yields true, so the registration can run as the initialiser of a
// namespace-scope constant, before anything asks for a font.
[[maybe_unused]] const bool registered = (AssetLibrary::Get().RegisterKind(std::string(Font::kAssetKind), LoadFont), true);
}  // namespace

std::shared_ptr<Font> Font::FromFile(const fs::path& path, const fs::path& boldPath, std::string& error) {
  auto font = std::make_shared<Font>();
  if (!ReadAll(path, font->data)) {
    error = "cannot read the font file '" + path.string() + "'";
    return nullptr;
  }
  font->file = path;
  std::error_code ec;
  // A missing or unreadable bold face is no failure: boldFile stays empty, and is set only once
  // its bytes are in.
  if (!boldPath.empty() && fs::exists(boldPath, ec) && ReadAll(boldPath, font->boldData)) font->boldFile = boldPath;
  return font;
}

std::optional<fs::path> Font::FindSystemFont(std::string_view fileName) {
  std::vector<fs::path> roots;
  if (const char* dirs = std::getenv("XDG_DATA_DIRS"); dirs != nullptr && *dirs != '\0') {
    std::string_view rest(dirs);
    // Empty entries are skipped: "/a::/b" adds /a/fonts and /b/fonts, ahead of the two fixed
    // folders below.
    while (!rest.empty()) {
      std::size_t colon = rest.find(':');
      std::string_view dir = rest.substr(0, colon);
      if (!dir.empty()) roots.push_back(fs::path(dir) / "fonts");
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  roots.emplace_back("/usr/share/fonts");
  roots.emplace_back("/usr/local/share/fonts");
  // Debian's own folder first: the common case needs no directory walk.
  for (const fs::path& root : roots) {
    fs::path direct = root / "truetype" / "dejavu" / fileName;
    std::error_code ec;
    if (fs::is_regular_file(direct, ec)) return direct;
  }
  for (const fs::path& root : roots) {
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    // A root that cannot be opened sets ec, which skips its walk and moves on to the next root
    // instead of throwing.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path();
    }
  }
  return std::nullopt;
}

std::shared_ptr<Font> Font::Default() {
  // Held here so that labels do not read the file again each time the last one goes.
  static std::shared_ptr<Font> held;
  // Only a success is kept: after a failure held is still null, so the next call asks the library
  // again and may log again.
  if (held) return held;
  std::string error;
  held = AssetLibrary::Get().Load<Font>(kDefaultName, error);
  if (!held) LogError("font: " + error);
  return held;
}

}  // namespace engine
