/*
 * Keeps two program-wide lists, one of tags and one of object names, each growing through the same
 * duplicate-skipping append.
 */
#include "engine/core/known_names.h"

#include <algorithm>

namespace engine {
namespace {

// A function-local static is built on first use, so static initialisers in other source files can
// declare tags in whatever order they run.
std::vector<std::string_view>& Tags() {
  static std::vector<std::string_view> tags;
  return tags;
}

std::vector<std::string_view>& ObjectNames() {
  static std::vector<std::string_view> names;
  return names;
}

void AddNew(std::vector<std::string_view>& to, std::span<const std::string_view> from) {
  for (std::string_view v : from) {
    if (std::find(to.begin(), to.end(), v) == to.end()) to.push_back(v);
  }
}

}  // namespace

void DeclareTags(std::span<const std::string_view> tags) { AddNew(Tags(), tags); }
const std::vector<std::string_view>& DeclaredTags() { return Tags(); }

void DeclareObjectNames(std::span<const std::string_view> names) { AddNew(ObjectNames(), names); }
const std::vector<std::string_view>& DeclaredObjectNames() { return ObjectNames(); }

}  // namespace engine
