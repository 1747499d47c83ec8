// The saved-settings store: 32-bit integers, 32-bit floats and strings under text keys.
//
// Every value the game keeps between runs is one key here; there is no other save file.
// A write is durable when it returns (a process killed right after it loses nothing).
// Reads of a key that is absent, or that holds a value of another type, give the
// caller's default.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// A stored value: exactly one of the three types the store keeps.
using StoredValue = std::variant<std::int32_t, float, std::string>;

/// The name of the value's type as the store and `limo prefs` write it: "int", "float"
/// or "string".
const char* StoredTypeName(const StoredValue& value);

/// One row of the store, as listed by `Store::List`.
struct StoredEntry {
  std::string key;
  StoredValue value;
};

/// The store's contract. Implementations: in memory (tests) and SQLite (the game).
class Store {
 public:
  virtual ~Store() = default;

  /// The value under `key`, or nothing when the key is absent.
  virtual std::optional<StoredValue> Read(std::string_view key) const = 0;
  /// Creates or overwrites `key`; the value's type replaces any earlier type.
  virtual void Write(std::string_view key, const StoredValue& value) = 0;
  /// Removes `key`; nothing happens when it is absent.
  virtual void Delete(std::string_view key) = 0;
  /// Removes every key.
  virtual void DeleteAll() = 0;
  /// Every key with its value, sorted by key.
  virtual std::vector<StoredEntry> List() const = 0;

  bool HasKey(std::string_view key) const { return Read(key).has_value(); }
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  /// The integer under `key` held to [`low`, `high`]; a stored value outside them (a file
  /// edited by hand, an older game) is clamped with a warning that names the key.
  std::int32_t GetIntInRange(std::string_view key, std::int32_t fallback, std::int32_t low, std::int32_t high) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, std::int32_t value) { Write(key, value); }
  void SetFloat(std::string_view key, float value) { Write(key, value); }
  void SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }
};

/// A store that lives only as long as the object (tests, `--save :memory:`).
std::unique_ptr<Store> MakeMemoryStore();

/// Opens (or creates) the SQLite store at `path`, creating its folder. A file that is
/// not a database, or a damaged one, is renamed to `NAME.corrupt-<unix time>`, the
/// reason goes to the log and standard error, and an empty store is opened in its
/// place. Returns null only when no store can be opened at all (for example an
/// unwritable folder); `error` then says why.
std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& path, std::string* error);

/// `$XDG_DATA_HOME/limo/settings.db`, else `~/.local/share/limo/settings.db`.
std::filesystem::path DefaultStorePath();

/// The store the game's static accessors use (the running world's). Components with a
/// world at hand may use it directly; this is for the game's static helper classes.
class Prefs {
 public:
  /// Makes `store` the one the static accessors read and write; null detaches it.
  static void Use(Store* store);
  /// The store in use. Asserts that one is attached: a static accessor called with no
  /// world running is a programming error.
  static Store& Get();

  static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) { return Get().GetInt(key, fallback); }
  static std::int32_t GetIntInRange(std::string_view key, std::int32_t fallback, std::int32_t low, std::int32_t high) {
    return Get().GetIntInRange(key, fallback, low, high);
  }
  static float GetFloat(std::string_view key, float fallback = 0.0f) { return Get().GetFloat(key, fallback); }
  static std::string GetString(std::string_view key, std::string_view fallback = {}) { return Get().GetString(key, fallback); }
  static void SetInt(std::string_view key, std::int32_t value) { Get().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Get().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Get().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Get().HasKey(key); }
  static void DeleteAll() { Get().DeleteAll(); }
};

}  // namespace engine
