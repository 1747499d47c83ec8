// Tags that code compares or finds objects by, and names of objects that code finds by
// name. Each module declares its own once, from a static initialiser beside the
// constants that spell them; the content check then reports a tag in content that no
// code knows (a typo there matches nothing), and a declared tag or object name that no
// content carries (a look-up that can never succeed).
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// Adds `tags` to the declared tags; the views must outlive the program (constants).
void DeclareTags(std::span<const std::string_view> tags);
/// Every declared tag, in declaration order, without repeats.
const std::vector<std::string_view>& DeclaredTags();

/// Adds `names` to the declared object names; the views must outlive the program.
void DeclareObjectNames(std::span<const std::string_view> names);
/// Every declared object name, in declaration order, without repeats.
const std::vector<std::string_view>& DeclaredObjectNames();

}  // namespace engine
