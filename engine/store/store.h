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

  /// Starts a group of writes that is kept whole or not at all: the writes up to the
  /// matching `CommitTransaction` reach the file together, so a process killed in
  /// between leaves none of them. Groups nest; only the outermost one commits. Use
  /// `StoreTransaction` rather than calling these in pairs.
  virtual void BeginTransaction() {}
  virtual void CommitTransaction() {}

  /// True when changes last only as long as this process (a settings file that cannot
  /// be written): the game goes on with what it read, and nothing it changes is saved.
  virtual bool readOnly() const { return false; }
  /// What the player should be told about this store, once: empty while all is well;
  /// set when the store opened read-only or when a write first failed. Each new notice
  /// raises `noticeCount`.
  const std::string& notice() const { return notice_; }
  int noticeCount() const { return noticeCount_; }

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

 protected:
  void SetNotice(std::string text) {
    notice_ = std::move(text);
    ++noticeCount_;
  }

 private:
  std::string notice_;
  int noticeCount_ = 0;
};

/// Keeps the writes made while it lives in one all-or-nothing change of `store`.
///
///   engine::StoreTransaction save(engine::Prefs::Get());
///   Constants::SetTotalCash(bonus);
///   Constants::SetTotalScore(bonus);   // both or neither reach the file
class StoreTransaction {
 public:
  explicit StoreTransaction(Store& store) : store_(store) { store_.BeginTransaction(); }
  ~StoreTransaction() { store_.CommitTransaction(); }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

 private:
  Store& store_;
};

/// A store that lives only as long as the object (tests, `--save :memory:`).
std::unique_ptr<Store> MakeMemoryStore();

/// Opens (or creates) the SQLite store at `path`, creating its folder. A file that is
/// not a database, a damaged one, or a database whose settings table is not the game's
/// (other columns or types, a view), is renamed to `NAME.corrupt-<unix time>`, the
/// reason goes to the log and standard error, and an empty store is opened in its
/// place. A file that can be read but not written opens read-only (`readOnly()`): its
/// values are shown and this session's changes are kept in memory, with one message.
/// A write that fails is logged once, with a notice, not once per write. Returns null
/// only when no store can be opened at all (for example an unwritable folder); `error`
/// then says why.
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
  /// Groups the writes of the caller's scope into one all-or-nothing change:
  /// `const auto save = Prefs::Transaction();`
  [[nodiscard]] static StoreTransaction Transaction() { return StoreTransaction(Get()); }
};

}  // namespace engine
