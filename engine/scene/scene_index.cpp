/*
 * Reads the list of scenes from its JSON file and answers lookups by name or by build index, which
 * is simply a scene's position in the list. Reading loads the text and hands it to the parser,
 * which fills the index entry by entry and appends what is wrong to the caller's problems. An
 * index comes back even then, so the caller has to look at the problems to tell a good one from a
 * partial one.
 */
#include "engine/scene/scene_index.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/scene/json_document.h"

namespace engine {
namespace {

// A file the index may name: relative, inside the content folder.
bool IsContentPath(const std::string& file) {
  std::filesystem::path p(file);
  if (file.empty() || p.is_absolute()) return false;
  // Whole path parts are compared: "../a.json" and "scenes/../a.json" are refused, while
  // "scenes/..a.json" passes.
  return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

}  // namespace

SceneIndex SceneIndex::Read(const std::filesystem::path& contentRoot, SceneProblems& problems) {
  std::ifstream in(contentRoot / kFile, std::ios::binary);
  if (!in) {
    problems.push_back({kFile, 0, "", "", "cannot read the scene index " + (contentRoot / kFile).string()});
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), problems);
}

SceneIndex SceneIndex::Parse(std::string_view json, SceneProblems& problems) {
  SceneIndex index;
  JsonDocument doc(json);
  auto report = [&](const Json& node, std::string place, std::string message) {
    problems.push_back({kFile, doc.LineOf(node), std::move(place), "", std::move(message)});
  };
  if (!doc.ok()) {
    problems.push_back({kFile, doc.errorLine(), "", "", doc.errorMessage()});
    return index;
  }
  const Json& root = doc.root();
  const Json* list = root.is_object() && root.contains("scenes") ? &root["scenes"] : nullptr;
  // The size test refuses further keys beside "scenes".
  if (list == nullptr || !list->is_array() || root.size() != 1) {
    report(root, "", R"(expected {"scenes": [{"name": "MainMenu", "file": "scenes/main_menu.json"}, ...]})");
    return index;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& item = (*list)[i];
    std::string place = "scene " + std::to_string(i);
    // A broken entry still takes its place, so that the build indexes after it stay put.
    SceneEntry entry;
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
      report(item, place, R"(expected {"name": "SceneName", "file": "scenes/file.json", "aliases": [...]})");
      index.scenes_.push_back(std::move(entry));
      continue;
    }
    entry.name = item["name"].get<std::string>();
    place += " " + Quoted(entry.name);
    for (const auto& key : item.items()) {
      const Json& value = key.value();
      if (key.key() == "name") continue;
      // Type and path are tested together, so a value that fails either one falls to the next
      // branch and is reported there.
      if (key.key() == "file" && value.is_string() && IsContentPath(value.get<std::string>())) {
        entry.file = value.get<std::string>();
      } else if (key.key() == "file") {
        report(value, place, "expected \"file\": a path inside the content folder, got " + DescribeJson(value));
      } else if (key.key() == "aliases" && value.is_array() &&
                 std::all_of(value.begin(), value.end(), [](const Json& a) { return a.is_string(); })) {
        for (const Json& a : value) entry.aliases.push_back(a.get<std::string>());
      } else if (key.key() == "aliases") {
        report(value, place, "expected \"aliases\": a list of names, got " + DescribeJson(value));
      } else {
        report(value, place, "unknown key " + Quoted(key.key()) + R"(; a scene has "name", "file" and "aliases")");
      }
    }
    // Without a usable "file" the name decides: "Level1" gives "scenes/Level1.json".
    if (entry.file.empty()) entry.file = "scenes/" + entry.name + ".json";
    std::vector<std::string> names = entry.aliases;
    names.insert(names.begin(), entry.name);
    for (const std::string& n : names) {
      // IndexOf finds names taken by earlier scenes and the count finds repeats within this entry.
      // The entry is added only afterwards, or it would clash with itself.
      if (n.empty() || index.IndexOf(n) >= 0 ||
          std::count(names.begin(), names.end(), n) > 1) {
        report(item, place, "the name " + Quoted(n) + " is empty or already taken");
      }
    }
    index.scenes_.push_back(std::move(entry));
  }
  return index;
}

int SceneIndex::IndexOf(std::string_view name) const {
  // Broken entries are kept with an empty name, so an empty one must not be searched for.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    const SceneEntry& e = scenes_[i];
    if (e.name == name || std::find(e.aliases.begin(), e.aliases.end(), name) != e.aliases.end()) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

const SceneEntry* SceneIndex::At(int buildIndex) const {
  // Takes the -1 of a failed IndexOf as well, and answers it with null.
  if (buildIndex < 0 || buildIndex >= size()) return nullptr;
  return &scenes_[static_cast<std::size_t>(buildIndex)];
}

}  // namespace engine
