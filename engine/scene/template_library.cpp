/*
 * Builds a template on its first Find and answers from the cache afterwards. SceneBuild is given
 * this library, so building one template can lead back into Find for those it places; `building_`
 * holds the chain of names under construction, from which loops and excessive depth are told.
 * Missing and broken templates are cached too, until Clear, SetFolder or AddSource drops the
 * entry.
 */
#include "engine/scene/template_library.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/scene/scene_build.h"

namespace engine {

TemplateLibrary::TemplateLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

void TemplateLibrary::SetFolder(std::filesystem::path folder) {
  folder_ = std::move(folder);
  Clear();
}

void TemplateLibrary::AddSource(std::string name, std::string json) {
  // Drops the cached result, even a "missing" one, so that the next Find builds from the new text.
  entries_.erase(name);
  sources_[std::move(name)] = std::move(json);
}

void TemplateLibrary::Clear() { entries_.clear(); }

bool TemplateLibrary::IsValidName(std::string_view name) {
  // With slashes excluded below and a leading '.' refused here, a name cannot point outside its
  // folder.
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '.';
  });
}

std::string TemplateLibrary::FileOf(std::string_view name) { return "templates/" + std::string(name) + ".json"; }

TemplateLibrary::Lookup TemplateLibrary::Find(std::string_view name) {
  Lookup out;
  if (!IsValidName(name)) {
    out.missing = "a template name is a file name (letters, digits, spaces, '_', '-', '.')";
    return out;
  }
  auto found = entries_.find(name);
  // Only a template not yet in the cache would deepen the recursion, so one already built is
  // returned at any depth.
  if (found == entries_.end() && building_.size() >= kMaxDepth) {
    // The chain from the outermost template, shortened in the middle.
    std::string chain;
    for (std::size_t i = 0; i < building_.size(); ++i) {
      // Keeps the first three and last three names: with 32 in the chain, i jumps from 3 to 29.
      if (i == 3 && building_.size() > 6) {
        chain += " -> …";
        i = building_.size() - 3;
      }
      chain += (chain.empty() ? "" : " -> ") + building_[i];
    }
    out.tooDeep = "templates nested deeper than " + std::to_string(kMaxDepth) + ": " + chain + " -> " + std::string(name);
    return out;
  }
  if (found == entries_.end()) {
    // Entered before the build, so that a nested Find of the same name meets an entry marked as
    // building. References into a std::map stay valid while nested calls insert more.
    found = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = found->second;
    std::string text;
    // An added source takes precedence over a file of the same name.
    if (auto source = sources_.find(name); source != sources_.end()) {
      text = source->second;
    } else {
      std::ifstream in;
      std::string refused;
      const std::filesystem::path file =
          folder_.empty() ? std::filesystem::path()
                          : ResolveContentFile(folder_.parent_path(), folder_.filename().string(), name, ".json", refused);
      if (!file.empty()) in.open(file, std::ios::binary);
      if (!in.is_open()) {
        entry.missing = refused.empty() ? "no file " + FileOf(name) : refused;
        out.missing = entry.missing;
        return out;
      }
      std::ostringstream buffer;
      buffer << in.rdbuf();
      text = buffer.str();
    }
    entry.building = true;
    building_.emplace_back(name);
    SceneBuild build(*this, FileOf(name), std::move(text), SceneBuild::Kind::Template, std::string(name));
    build.Run();
    building_.pop_back();
    entry.building = false;
    entry.problems = build.problems();
    entry.objects = build.objectsBuilt();
    // A template with any problem keeps no prototype; Find then returns null and points to the
    // problems.
    if (entry.problems.empty()) entry.prototype = build.TakeRoot();
  }
  Entry& entry = found->second;
  if (entry.building) {
    auto start = std::find(building_.begin(), building_.end(), name);
    // If A places B, B places C and C places B again, the cycle is B, C, B; A is left out.
    out.cycle.assign(start, building_.end());
    out.cycle.emplace_back(name);
    return out;
  }
  // The prototype and problems stay owned by the entry, so these pointers hold only until it is
  // dropped.
  out.prototype = entry.prototype.get();
  out.objects = entry.objects;
  out.missing = entry.missing;
  if (!entry.problems.empty()) out.problems = &entry.problems;
  return out;
}

std::vector<std::string> TemplateLibrary::Names() const {
  std::set<std::string> names;
  for (const auto& source : sources_) names.insert(source.first);
  std::error_code ec;
  if (!folder_.empty()) {
    // The error-code forms make an absent or unreadable folder end the listing instead of
    // throwing.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".json") names.insert(it->path().stem().string());
    }
  }
  return {names.begin(), names.end()};
}

}  // namespace engine
