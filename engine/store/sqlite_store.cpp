// The SQLite store: one table, one row per key with its type and value.
//
// Every write is its own transaction in WAL mode with synchronous=FULL, so it has reached
// the disk when `Write` returns, unless it is part of a group (`StoreTransaction`), which
// reaches the disk whole when the group ends. Keys and values are always bound as
// parameters.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace engine {
namespace {

// Floats are kept as their IEEE-754 bit pattern (an integer from 0 to 2^32 - 1) rather
// than as REAL: SQLite turns NaN into NULL, so only the bits round-trip every float exactly.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value NOT NULL"
    ") WITHOUT ROWID";

constexpr const char* kReadSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kWriteSql = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kListSql = "SELECT key, type, value FROM prefs ORDER BY key";

// The columns of the game's table as `PRAGMA table_info` lists them: name, declared type,
// NOT NULL, place in the primary key. A table of that name with anything else (a file of
// another program, an older or hand-made schema) would fail every write.
struct ColumnShape {
  const char* name;
  const char* type;
  int notNull;
  int primaryKey;
};
constexpr ColumnShape kColumns[] = {{"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "", 1, 0}};

// Files SQLite keeps next to the database; a stale one would be replayed into a fresh
// database of the same name, so they move aside with it.
constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a reused statement and drops its bindings when the call that used it ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Binds `text` as parameter `index`. An empty view may have a null data pointer, which
// SQLite would bind as NULL rather than as the empty string.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

// The value of one row from its `type` and `value` columns; nothing when the row does not
// hold what its type says (a file edited by hand). An integer beyond the 32-bit range is
// held to its nearer end, with a warning, rather than dropped or wrapped.
std::optional<StoredValue> DecodeValue(sqlite3_stmt* statement, int type_column, int value_column,
                                       std::string_view key) {
  const std::string_view type = ColumnText(statement, type_column);
  const int storage = sqlite3_column_type(statement, value_column);
  if (type == "string" && storage == SQLITE_TEXT) {
    return StoredValue(std::string(ColumnText(statement, value_column)));
  }
  if (storage != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 number = sqlite3_column_int64(statement, value_column);
  if (type == "int") {
    const sqlite3_int64 held = std::clamp<sqlite3_int64>(number, INT32_MIN, INT32_MAX);
    if (held != number) {
      LogWarning("Settings store: \"" + std::string(key) + "\" holds " + std::to_string(number) +
                 ", beyond the range of a saved integer; read as " + std::to_string(held));
    }
    return StoredValue(static_cast<std::int32_t>(held));
  }
  if (type == "float" && number >= 0 && number <= UINT32_MAX) {
    return StoredValue(std::bit_cast<float>(static_cast<std::uint32_t>(number)));
  }
  return std::nullopt;
}

int BindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int64(statement, index, *number);
  if (const auto* real = std::get_if<float>(&value)) {
    return sqlite3_bind_int64(statement, index, std::bit_cast<std::uint32_t>(*real));
  }
  return BindText(statement, index, std::get<std::string>(value));
}

class SqliteStore final : public Store {
 public:
  SqliteStore(std::filesystem::path path, Database db, Statement read, Statement write, Statement erase,
              Statement erase_all, Statement list)
      : path_(std::move(path)),
        db_(std::move(db)),
        read_(std::move(read)),
        write_(std::move(write)),
        delete_(std::move(erase)),
        delete_all_(std::move(erase_all)),
        list_(std::move(list)) {}

  std::optional<StoredValue> Read(std::string_view key) const override {
    StatementUse use(read_.get());
    BindText(read_.get(), 1, key);
    const int rc = sqlite3_step(read_.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
      Fail("read", key);
      return std::nullopt;
    }
    return DecodeValue(read_.get(), 0, 1, key);
  }

  void Write(std::string_view key, const StoredValue& value) override {
    StatementUse use(write_.get());
    BindText(write_.get(), 1, key);
    BindText(write_.get(), 2, StoredTypeName(value));
    BindValue(write_.get(), 3, value);
    if (sqlite3_step(write_.get()) != SQLITE_DONE) Fail("write", key);
  }

  void BeginTransaction() override {
    if (depth_++ > 0) return;
    groupFailed_ = false;
    // IMMEDIATE takes the write lock now, so no write of the group can be refused for
    // a lock half-way through it.
    if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("begin a save", {});
  }

  void CommitTransaction() override {
    if (depth_ == 0 || --depth_ > 0) return;
    if (sqlite3_get_autocommit(db_.get()) != 0) return;  // BEGIN failed: each write stood alone
    if (groupFailed_) {
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      return;
    }
    if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      Fail("save", {});
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }

  void Delete(std::string_view key) override {
    StatementUse use(delete_.get());
    BindText(delete_.get(), 1, key);
    if (sqlite3_step(delete_.get()) != SQLITE_DONE) Fail("delete", key);
  }

  void DeleteAll() override {
    StatementUse use(delete_all_.get());
    if (sqlite3_step(delete_all_.get()) != SQLITE_DONE) Fail("delete all keys", {});
  }

  std::vector<StoredEntry> List() const override {
    StatementUse use(list_.get());
    std::vector<StoredEntry> entries;
    int rc;
    while ((rc = sqlite3_step(list_.get())) == SQLITE_ROW) {
      if (std::optional<StoredValue> value = DecodeValue(list_.get(), 1, 2, ColumnText(list_.get(), 0))) {
        entries.push_back({std::string(ColumnText(list_.get(), 0)), std::move(*value)});
      }
    }
    if (rc != SQLITE_DONE) Fail("list", {});
    return entries;
  }

 private:
  // Errors are logged and the call goes on: a read gives the default, a write is lost
  // (with the rest of its group). A store that fails once usually fails every time after
  // (a full disk, a file gone read-only), so only the first failure is reported, in the
  // log and as the store's notice; later ones go to the debug log.
  void Fail(std::string_view what, std::string_view key) const {
    if (depth_ > 0) groupFailed_ = true;
    std::string line = "Settings store " + path_.string() + ": cannot " + std::string(what);
    if (!key.empty()) line += " key \"" + std::string(key) + "\"";
    line += ": ";
    line += sqlite3_errmsg(db_.get());
    if (reported_) {
      LogDebug(line);
      return;
    }
    reported_ = true;
    LogError(line + " (further failures are not reported)");
    const_cast<SqliteStore*>(this)->SetNotice("Progress could not be saved: " + std::string(sqlite3_errmsg(db_.get())));
  }

  std::filesystem::path path_;
  Database db_;
  // Prepared once and reused; each call resets its statement when it is done.
  Statement read_;
  Statement write_;
  Statement delete_;
  Statement delete_all_;
  Statement list_;
  // Depth of nested StoreTransactions; whether a statement of the open group failed.
  int depth_ = 0;
  mutable bool groupFailed_ = false;
  mutable bool reported_ = false;
};

// A settings file that can be read but not written: its values, copied once at start-up,
// and this session's changes on top of them, in memory.
class SessionOnlyStore final : public Store {
 public:
  SessionOnlyStore(std::unique_ptr<Store> values, std::string notice) : values_(std::move(values)) {
    SetNotice(std::move(notice));
  }
  std::optional<StoredValue> Read(std::string_view key) const override { return values_->Read(key); }
  void Write(std::string_view key, const StoredValue& value) override { values_->Write(key, value); }
  void Delete(std::string_view key) override { values_->Delete(key); }
  void DeleteAll() override { values_->DeleteAll(); }
  std::vector<StoredEntry> List() const override { return values_->List(); }
  bool readOnly() const override { return true; }

 private:
  std::unique_ptr<Store> values_;
};

enum class OpenOutcome { kOpened, kDamaged, kFailed };

struct OpenAttempt {
  OpenOutcome outcome = OpenOutcome::kFailed;
  std::unique_ptr<Store> store;
  std::string reason;  // why it failed or what is damaged
};

OpenAttempt Failure(sqlite3* db, int rc, std::string_view step) {
  OpenAttempt attempt;
  attempt.outcome = IsDamage(rc) ? OpenOutcome::kDamaged : OpenOutcome::kFailed;
  attempt.reason = std::string(step) + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return attempt;
}

// Runs a statement that returns at most one text row; `row` receives its first column.
int RunPragma(sqlite3* db, const char* sql, std::string* row) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (row != nullptr && row->empty()) *row = std::string(ColumnText(raw, 0));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Empty when `prefs` is absent or is the game's table; else what is wrong with it.
std::string SchemaProblem(sqlite3* db) {
  std::string kind;
  int rc = RunPragma(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", &kind);
  if (rc != SQLITE_OK) return std::string("cannot read the schema: ") + sqlite3_errmsg(db);
  if (kind.empty()) return {};
  if (kind != "table") return "\"prefs\" is of the kind \"" + kind + "\", not a table";
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return std::string("cannot read the table's columns: ") + sqlite3_errmsg(db);
  std::size_t column = 0;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const std::string_view name = ColumnText(raw, 0);
    const std::string_view type = ColumnText(raw, 1);
    if (column >= std::size(kColumns) || name != kColumns[column].name || type != kColumns[column].type ||
        sqlite3_column_int(raw, 2) != kColumns[column].notNull ||
        sqlite3_column_int(raw, 3) != kColumns[column].primaryKey) {
      return "the table \"prefs\" has the column \"" + std::string(name) + "\" " + std::string(type) +
             " where the game keeps other columns";
    }
    ++column;
  }
  if (rc != SQLITE_DONE) return std::string("cannot read the table's columns: ") + sqlite3_errmsg(db);
  if (column != std::size(kColumns)) return "the table \"prefs\" lacks columns the game keeps";
  return {};
}

// `path` as the path of a "file:" address, with the characters that end or escape it
// percent-encoded.
std::string FileUri(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (const char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri;
}

// A database that cannot be written: opened read-only (as an immutable file when SQLite
// cannot make its shared-memory file beside it), checked, and copied into memory.
OpenAttempt TryOpenReadOnly(const std::filesystem::path& path) {
  OpenAttempt attempt;
  for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
    sqlite3* raw = nullptr;
    const std::string uri = FileUri(path) + query;
    int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
      attempt = Failure(raw, rc, "open read-only");
      continue;
    }
    sqlite3_extended_result_codes(raw, 1);
    std::string check;
    rc = RunPragma(raw, "PRAGMA quick_check(1)", &check);
    if (rc != SQLITE_OK) {
      attempt = Failure(raw, rc, "integrity check");
      if (attempt.outcome == OpenOutcome::kDamaged) return attempt;
      continue;
    }
    if (check != "ok") {
      std::replace(check.begin(), check.end(), '\n', ' ');
      attempt.outcome = OpenOutcome::kDamaged;
      attempt.reason = "integrity check: " + check;
      return attempt;
    }
    if (std::string problem = SchemaProblem(raw); !problem.empty()) {
      attempt.outcome = OpenOutcome::kDamaged;
      attempt.reason = problem;
      return attempt;
    }
    std::unique_ptr<Store> copy = MakeMemoryStore();
    std::string table;
    RunPragma(raw, "SELECT name FROM sqlite_schema WHERE name = 'prefs'", &table);
    if (!table.empty()) {
      sqlite3_stmt* rows = nullptr;
      rc = sqlite3_prepare_v2(raw, kListSql, -1, &rows, nullptr);
      Statement list(rows);
      if (rc != SQLITE_OK) return Failure(raw, rc, "read");
      while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        if (std::optional<StoredValue> value = DecodeValue(rows, 1, 2, ColumnText(rows, 0))) {
          copy->Write(ColumnText(rows, 0), *value);
        }
      }
      if (rc != SQLITE_DONE) return Failure(raw, rc, "read");
    }
    const std::string message = "Settings store " + path.string() +
                                " is read-only: progress is shown, but changes will not be saved.";
    LogWarning(message);
    attempt.outcome = OpenOutcome::kOpened;
    attempt.store = std::make_unique<SessionOnlyStore>(std::move(copy), "Progress is shown but will not be saved: the settings file is read-only.");
    return attempt;
  }
  return attempt;
}

OpenAttempt TryOpen(const std::filesystem::path& path) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK) return Failure(raw, rc, "open");
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, 5000);

  // SQLite reads the file lazily, so a file of garbage or a damaged one shows up here.
  // Until it passes, closing must not checkpoint a leftover -wal into the file: a damaged
  // file moves aside exactly as it was found.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::string check;
  rc = RunPragma(raw, "PRAGMA quick_check(1)", &check);
  if (rc != SQLITE_OK) return Failure(raw, rc, "integrity check");
  if (check != "ok") {
    // The first problem found, on one line ("*** in database main ***\nPage 2: ...").
    std::replace(check.begin(), check.end(), '\n', ' ');
    OpenAttempt attempt;
    attempt.outcome = OpenOutcome::kDamaged;
    attempt.reason = "integrity check: " + check;
    return attempt;
  }

  if (std::string problem = SchemaProblem(raw); !problem.empty()) {
    OpenAttempt attempt;
    attempt.outcome = OpenOutcome::kDamaged;
    attempt.reason = problem;
    return attempt;
  }

  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  std::string mode;
  rc = RunPragma(raw, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return Failure(raw, rc, "journal mode");
  if (mode != "wal" && mode != "memory") {
    LogWarning("Settings store " + path.string() + " is in journal mode \"" + mode +
               "\" instead of WAL; writes are still durable but slower.");
  }
  rc = RunPragma(raw, "PRAGMA synchronous=FULL", nullptr);
  if (rc != SQLITE_OK) return Failure(raw, rc, "synchronous mode");
  rc = sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Failure(raw, rc, "create table");

  Statement statements[5];
  const char* sql[5] = {kReadSql, kWriteSql, kDeleteSql, kDeleteAllSql, kListSql};
  for (int i = 0; i < 5; ++i) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v3(raw, sql[i], -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    statements[i].reset(statement);
    if (rc != SQLITE_OK) return Failure(raw, rc, "prepare");
  }

  OpenAttempt attempt;
  attempt.outcome = OpenOutcome::kOpened;
  attempt.store = std::make_unique<SqliteStore>(path, std::move(db), std::move(statements[0]),
                                                std::move(statements[1]), std::move(statements[2]),
                                                std::move(statements[3]), std::move(statements[4]));
  return attempt;
}

// Renames the damaged database (and its side files) to `NAME.corrupt-<unix time>`, with a
// counter after it should that name be taken. Returns the new name, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string* error) {
  const std::string stem = path.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  std::filesystem::path target = stem;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(target, ec) || std::filesystem::exists(target.string() + "-wal", ec);
       ++n) {
    target = stem + "-" + std::to_string(n);
  }
  std::filesystem::rename(path, target, ec);
  if (ec) {
    *error = "cannot move " + path.string() + " to " + target.string() + ": " + ec.message();
    return {};
  }
  for (const char* suffix : kSideFileSuffixes) {
    const std::filesystem::path side = path.string() + suffix;
    if (!std::filesystem::exists(side, ec)) continue;
    std::filesystem::rename(side, target.string() + suffix, ec);
    if (ec) {
      *error = "cannot move " + side.string() + " aside: " + ec.message();
      return {};
    }
  }
  return target;
}

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& path, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  error->clear();

  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      *error = "cannot create the folder " + path.parent_path().string() + ": " + ec.message();
      return nullptr;
    }
  }

  // A file this process may read but not write opens read-only, so that the progress
  // in it is still shown. (SQLite would open it read-write and fail at the first
  // statement that needs the write-ahead log.)
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const bool writable = !exists || (access(path.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0);
  OpenAttempt attempt = writable ? TryOpen(path) : TryOpenReadOnly(path);
  if (writable && attempt.outcome == OpenOutcome::kFailed && exists && access(path.c_str(), R_OK) == 0) {
    // A read-only file system, or one the access check could not foresee.
    if (OpenAttempt readOnly = TryOpenReadOnly(path); readOnly.outcome == OpenOutcome::kOpened) {
      attempt = std::move(readOnly);
    }
  }
  if (attempt.outcome == OpenOutcome::kDamaged) {
    const std::filesystem::path moved = MoveAside(path, error);
    if (moved.empty()) return nullptr;
    const std::string message = "Settings store " + path.string() + " is damaged or not a database (" +
                                attempt.reason + "); moved it to " + moved.string() +
                                " and started with empty settings.";
    LogError(message);
    std::fprintf(stderr, "limo: %s\n", message.c_str());
    attempt = TryOpen(path);
  }
  if (attempt.outcome != OpenOutcome::kOpened) {
    *error = "cannot open the settings store " + path.string() + " (" + attempt.reason + ")";
    return nullptr;
  }
  return std::move(attempt.store);
}

}  // namespace engine
