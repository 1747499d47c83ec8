/*
 * Compares the names in content files with those the code declares, in both directions. A file
 * that parses is flattened into a list of its object nodes, whose tags are checked at once against
 * the declared ones, while two sets gather the tags and names seen across the files. Only when
 * asked does a second pass use those sets to find declared names that no file carries, so the file
 * list must then be complete.
 */
#include "engine/scene/name_check.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/known_names.h"
#include "engine/scene/json_document.h"

namespace engine {
namespace {

constexpr std::string_view kDefaultTag = "Untagged";

// The objects a file writes: a scene's "objects", a template's root, and below each its
// "children" and the objects its "overrides" reach. Walked with a list, not recursion:
// the file decides the depth.
std::vector<const Json*> ObjectsOf(const Json& root) {
  // These point into `root`, so the document must outlive the list.
  std::vector<const Json*> pending;
  if (root.is_object() && root.contains("objects") && root["objects"].is_array()) {
    for (const Json& o : root["objects"]) pending.push_back(&o);
  } else {
    pending.push_back(&root);
  }
  std::vector<const Json*> objects;
  while (!pending.empty()) {
    // Taking from the back reaches later siblings first, so problems do not come out in file
    // order.
    const Json* o = pending.back();
    pending.pop_back();
    // An entry of another type is passed over without a report from this check.
    if (!o->is_object()) continue;
    objects.push_back(o);
    if (auto c = o->find("children"); c != o->end() && c->is_array()) {
      for (const Json& child : *c) pending.push_back(&child);
    }
    if (auto v = o->find("overrides"); v != o->end() && v->is_object()) {
      for (const auto& item : v->items()) pending.push_back(&item.value());
    }
  }
  return objects;
}

}  // namespace

std::vector<SceneProblem> CheckNames(const std::filesystem::path& contentRoot, const std::vector<std::string>& files,
                                     bool everyDeclaredName) {
  const std::vector<std::string_view>& declared = DeclaredTags();
  std::vector<std::string> known(declared.begin(), declared.end());
  // std::less<> lets contains() take the declared string_views without building a string for each.
  std::set<std::string, std::less<>> carried;
  std::set<std::string, std::less<>> named;
  std::vector<SceneProblem> problems;
  for (const std::string& file : files) {
    std::ifstream in(contentRoot / file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    JsonDocument doc(text.str());
    if (!doc.ok()) continue;  // the scene and template checks report why
    for (const Json* o : ObjectsOf(doc.root())) {
      if (auto n = o->find("name"); n != o->end() && n->is_string()) named.insert(n->get<std::string>());
      auto t = o->find("tag");
      if (t == o->end() || !t->is_string()) continue;
      const std::string& tag = t->get_ref<const std::string&>();
      // Undeclared tags go in too, which changes nothing: the set is only asked about declared
      // ones.
      carried.insert(tag);
      if (tag == kDefaultTag || std::find(declared.begin(), declared.end(), tag) != declared.end()) continue;
      std::string message = "tag " + Quoted(tag) + " is one no code looks for";
      if (std::string close = ClosestName(tag, known); !close.empty()) message += "; did you mean " + Quoted(close) + "?";
      problems.push_back({file, doc.LineOf(*t), "", "", message});
    }
  }
  if (!everyDeclaredName) return problems;
  for (std::string_view tag : declared) {
    if (!carried.contains(tag)) {
      problems.push_back({"content", 0, "", "", "the code looks for tag " + Quoted(tag) + " but no scene or template carries it"});
    }
  }
  for (std::string_view name : DeclaredObjectNames()) {
    if (!named.contains(name)) {
      problems.push_back(
          {"content", 0, "", "", "the code finds objects named " + Quoted(name) + " but no scene or template has one"});
    }
  }
  return problems;
}

}  // namespace engine
