#include "game/progress/names.h"

#include "engine/core/known_names.h"

namespace limo {
namespace {
// The game's tags and looked-up object names are known to the content check as soon as
// the program starts.
[[maybe_unused]] const bool kNamesDeclared =
    (engine::DeclareTags(tags::kAll), engine::DeclareObjectNames(objects::kAll), true);
}  // namespace
}  // namespace limo
