// The layer check. Each source file of engine/, game/, apps/ and tools/ belongs to one
// target (by its folder); every project header it includes must belong to a target that
// its own target links (directly, or through the public links of those), and every
// third-party header to a library it links. Prints one line per wrong include and exits
// 1, or prints a summary and exits 0.
//
//   limo_include_check SOURCE_ROOT MODULE_LINKS
//
// MODULE_LINKS has one line per target, "target|direct links|public links", each list
// separated by spaces, as the build writes it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Links {
  std::vector<std::string> direct;
  std::vector<std::string> pub;
};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::map<std::string, Links> ReadLinks(const fs::path& file) {
  std::map<std::string, Links> links;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::size_t a = line.find('|');
    std::size_t b = a == std::string::npos ? a : line.find('|', a + 1);
    if (b == std::string::npos) continue;
    links[line.substr(0, a)] = {Words(line.substr(a + 1, b - a - 1)), Words(line.substr(b + 1))};
  }
  return links;
}

// The target a project path (a source file or an included header) belongs to; empty for
// a path outside the checked folders.
std::string TargetOf(std::string_view path) {
  struct Rule {
    std::string_view prefix;
    std::string_view target;  // empty: "limo_" + the folder after the prefix
  };
  static constexpr Rule kRules[] = {
      {"engine/core/", "limo_core"},         {"engine/script/", "limo_core"},
      {"engine/", ""},                       {"game/progress/names.h", "limo_names"},
      {"game/progress/prices.h", "limo_names"}, {"game/", "limo_game"},                {"apps/", "limo_cli"},
      {"tools/citygen/", "limo_citygen_lib"}, {"tools/imagegen/", "limo_imagegen_lib"},
      {"tools/sounds/", "limo_render_sound"},
  };
  for (const Rule& r : kRules) {
    if (path.substr(0, r.prefix.size()) != r.prefix) continue;
    if (!r.target.empty()) return std::string(r.target);
    std::string_view rest = path.substr(r.prefix.size());
    std::size_t slash = rest.find('/');
    return slash == std::string_view::npos ? std::string() : "limo_" + std::string(rest.substr(0, slash));
  }
  return {};
}

// The library a third-party header comes with, as a word that the name of the linked
// target holds ("PkgConfig::BULLET"); empty for the standard library and others.
std::string_view LibraryOf(std::string_view header) {
  struct Rule {
    std::string_view prefix;
    std::string_view library;
  };
  static constexpr Rule kRules[] = {
      {"SDL", "SDL2"},         {"epoxy/", "EPOXY"},      {"GL/", "EPOXY"},
      {"btBullet", "BULLET"},  {"bullet/", "BULLET"},    {"BulletCollision/", "BULLET"},
      {"BulletDynamics/", "BULLET"}, {"LinearMath/", "BULLET"}, {"sqlite3", "SQLITE3"},
      {"nlohmann/", "nlohmann_json"}, {"stb_", "STB"},
  };
  for (const Rule& r : kRules) {
    if (header.substr(0, r.prefix.size()) == r.prefix) return r.library;
  }
  return {};
}

// `target`, what it links, and what those link publicly, all the way down.
std::set<std::string> Reach(const std::map<std::string, Links>& links, const std::string& target) {
  std::set<std::string> reach{target};
  std::vector<std::string> pending;
  if (auto it = links.find(target); it != links.end()) pending = it->second.direct;
  while (!pending.empty()) {
    std::string t = pending.back();
    pending.pop_back();
    if (!reach.insert(t).second) continue;
    if (auto it = links.find(t); it != links.end()) pending.insert(pending.end(), it->second.pub.begin(), it->second.pub.end());
  }
  return reach;
}

bool LinksLibrary(const std::set<std::string>& reach, std::string_view library) {
  return std::any_of(reach.begin(), reach.end(), [&](const std::string& t) { return t.find(library) != std::string::npos; });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: limo_include_check SOURCE_ROOT MODULE_LINKS\n";
    return 2;
  }
  const fs::path root = argv[1];
  const std::map<std::string, Links> links = ReadLinks(argv[2]);
  if (links.empty()) {
    std::cerr << "limo_include_check: no target links in " << argv[2] << "\n";
    return 2;
  }
  std::map<std::string, std::set<std::string>> reaches;
  int files = 0;
  int problems = 0;
  for (const char* folder : {"engine", "game", "apps", "tools"}) {
    if (!fs::is_directory(root / folder)) continue;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
      const std::string file = fs::relative(path, root).generic_string();
      const std::string target = TargetOf(file);
      if (target.empty() || !links.contains(target)) continue;
      ++files;
      auto [it, fresh] = reaches.try_emplace(target);
      if (fresh) it->second = Reach(links, target);
      const std::set<std::string>& reach = it->second;
      std::ifstream in(path);
      int lineNumber = 0;
      for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.rfind("#include ", 0) != 0 || line.size() < 12) continue;
        const char open = line[9];
        const std::size_t close = line.find(open == '<' ? '>' : '"', 10);
        if ((open != '<' && open != '"') || close == std::string::npos) continue;
        const std::string header = line.substr(10, close - 10);
        std::string problem;
        if (open == '"') {
          const std::string owner = TargetOf(header);
          if (!owner.empty() && !reach.contains(owner)) {
            problem = "includes " + header + " of " + owner + ", which " + target + " does not link";
          }
        } else if (std::string_view library = LibraryOf(header); !library.empty() && !LinksLibrary(reach, library)) {
          problem = "includes <" + header + ">, which " + target + " does not link";
        }
        if (!problem.empty()) {
          std::cout << file << ":" << lineNumber << ": " << problem << "\n";
          ++problems;
        }
      }
    }
  }
  if (problems > 0) {
    std::cout << "include check: " << problems << (problems == 1 ? " wrong include\n" : " wrong includes\n");
    return 1;
  }
  std::cout << "include check: " << files << " files, every include within its target's links\n";
  return 0;
}
