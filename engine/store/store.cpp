// The typed helpers every store shares, the static facade and the default file location.
#include "engine/store/store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {
namespace {

// The store the static accessors use; set by `Prefs::Use` (the running world's store).
Store* g_prefs_store = nullptr;

// The user's home folder: $HOME, else the password database's entry for this user.
std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

}  // namespace

const char* StoredTypeName(const StoredValue& value) {
  switch (value.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
  }
}

std::int32_t Store::GetInt(std::string_view key, std::int32_t fallback) const {
  const std::optional<StoredValue> value = Read(key);
  const std::int32_t* stored = value ? std::get_if<std::int32_t>(&*value) : nullptr;
  return stored != nullptr ? *stored : fallback;
}

std::int32_t Store::GetIntInRange(std::string_view key, std::int32_t fallback, std::int32_t low,
                                  std::int32_t high) const {
  const std::int32_t stored = GetInt(key, fallback);
  const std::int32_t held = std::clamp(stored, low, high);
  if (held != stored) {
    LogWarning("Settings store: \"" + std::string(key) + "\" holds " + std::to_string(stored) + ", outside " +
               std::to_string(low) + " to " + std::to_string(high) + "; read as " + std::to_string(held));
  }
  return held;
}

float Store::GetFloat(std::string_view key, float fallback) const {
  const std::optional<StoredValue> value = Read(key);
  const float* stored = value ? std::get_if<float>(&*value) : nullptr;
  return stored != nullptr ? *stored : fallback;
}

std::string Store::GetString(std::string_view key, std::string_view fallback) const {
  std::optional<StoredValue> value = Read(key);
  std::string* stored = value ? std::get_if<std::string>(&*value) : nullptr;
  return stored != nullptr ? std::move(*stored) : std::string(fallback);
}

std::filesystem::path DefaultStorePath() {
  // A relative XDG_DATA_HOME is invalid by the XDG base directory rules and is ignored.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (data_home != nullptr && data_home[0] != '\0' && std::filesystem::path(data_home).is_absolute()) {
    base = data_home;
  } else {
    base = HomeFolder() / ".local" / "share";
  }
  return base / "limo" / "settings.db";
}

void Prefs::Use(Store* store) { g_prefs_store = store; }

Store& Prefs::Get() {
  if (g_prefs_store == nullptr) {
    // Checked in every build: a null store here would crash later, far from the cause.
    constexpr const char* kMessage =
        "Prefs::Get: no store attached. A static settings accessor was called with no world "
        "running; call Prefs::Use(store) first, or pass the world's store instead.";
    LogError(kMessage);
    std::fprintf(stderr, "%s\n", kMessage);
    std::abort();
  }
  return *g_prefs_store;
}

}  // namespace engine
