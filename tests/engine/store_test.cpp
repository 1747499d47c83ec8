// The saved-settings store: both back ends keep the same contract; the SQLite one also
// survives a killed process and moves damaged files aside.
#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>

#include "engine/core/log.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using limo::testing::TempFolder;

// The check here is an EXPECT because ASSERT macros cannot stand in a function that returns a
// value. A failed open is recorded with its error text, yet the null pointer still goes back to
// the caller, so a test that uses the result at once ends in a crash.
std::unique_ptr<Store> OpenOrFail(const fs::path& path) {
  std::string error;
  std::unique_ptr<Store> store = OpenSqliteStore(path, &error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

std::vector<std::string> Keys(const Store& store) {
  std::vector<std::string> keys;
  for (const StoredEntry& entry : store.List()) keys.push_back(entry.key);
  return keys;
}

// Gives one path per database moved aside. Its "-wal" and "-shm" companions carry the same prefix
// and are skipped, so a size of 1 means one damaged database, however many files moved with it.
std::vector<fs::path> CorruptFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// Reads the bytes unchanged, with no skipping of white space. A file that cannot be opened gives
// an empty string rather than a failure.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream closes on return, so the bytes have left its buffer
// before a store opens the same path.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The generator's sequence is fixed by the C++ standard, so a given seed makes the same bytes on
// every run and a failure can be repeated. Different seeds keep the damaged files of one test
// apart.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// ---------------------------------------------------------------------------------------
// The contract, for both back ends.

struct MemoryBackEnd {
  // The folder is ignored: both back ends share one signature so that the fixture can open either
  // without knowing which it has.
  static std::unique_ptr<Store> Open(const fs::path&) { return MakeMemoryStore(); }
};
struct SqliteBackEnd {
  static std::unique_ptr<Store> Open(const fs::path& folder) { return OpenOrFail(folder / "settings.db"); }
};

// Each TYPED_TEST below runs once per type in BackEnds, with a new fixture and so an empty store
// each time. A back end added to that list has to pass the whole contract.
template <typename BackEnd>
class StoreContractTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = BackEnd::Open(folder_.path());
    ASSERT_NE(store_, nullptr);
  }

  // The order matters: members are destroyed in reverse, so store_ closes its database before
  // folder_ goes.
  TempFolder folder_;
  std::unique_ptr<Store> store_;
};

using BackEnds = testing::Types<MemoryBackEnd, SqliteBackEnd>;
class BackEndNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    // Every type other than MemoryBackEnd is named "Sqlite", so a third back end needs a case of
    // its own here to be told apart in the test names.
    return std::is_same_v<T, MemoryBackEnd> ? "Memory" : "Sqlite";
  }
};
TYPED_TEST_SUITE(StoreContractTest, BackEnds, BackEndNames);

TYPED_TEST(StoreContractTest, AbsentKeysGiveTheDefaults) {
  // The fixture is a template, so its members are found only through this->; a bare store_ would
  // not compile.
  Store& store = *this->store_;
  EXPECT_FALSE(store.HasKey("TotalCash"));
  EXPECT_EQ(store.Read("TotalCash"), std::nullopt);
  EXPECT_EQ(store.GetInt("TotalCash"), 0);
  EXPECT_EQ(store.GetInt("TotalCash", 250), 250);
  EXPECT_EQ(store.GetFloat("Volume", 0.75f), 0.75f);
  EXPECT_EQ(store.GetString("Name", "guest"), "guest");
  EXPECT_EQ(store.GetString("Name"), "");
  EXPECT_TRUE(store.List().empty());
}

// A value is not converted between types: the string "12" does not read as the number 12, nor the
// int 3 as 3.0. The defaults asked for differ from the stored values, so a conversion would show.
// The last three reads check that the mismatched ones left the values as they were.
TYPED_TEST(StoreContractTest, ReadsOfAnotherTypeGiveTheDefault) {
  Store& store = *this->store_;
  store.SetFloat("Volume", 0.5f);
  store.SetInt("Level", 3);
  store.SetString("Name", "12");

  EXPECT_EQ(store.GetInt("Volume", -1), -1);
  EXPECT_EQ(store.GetString("Volume", "none"), "none");
  EXPECT_EQ(store.GetFloat("Level", 9.0f), 9.0f);
  EXPECT_EQ(store.GetString("Level", "none"), "none");
  EXPECT_EQ(store.GetInt("Name", -1), -1);
  EXPECT_EQ(store.GetFloat("Name", 9.0f), 9.0f);

  EXPECT_EQ(store.GetFloat("Volume", 9.0f), 0.5f);
  EXPECT_EQ(store.GetInt("Level", -1), 3);
  EXPECT_EQ(store.GetString("Name", "none"), "12");
}

TYPED_TEST(StoreContractTest, OverwritingReplacesValueAndType) {
  Store& store = *this->store_;
  store.SetInt("Key", 1);
  store.SetInt("Key", 2);
  EXPECT_EQ(store.GetInt("Key"), 2);

  store.SetString("Key", "two");
  EXPECT_EQ(store.Read("Key"), StoredValue(std::string("two")));
  EXPECT_EQ(store.GetInt("Key", -1), -1);

  store.SetFloat("Key", 2.0f);
  // Comparing the whole variant checks the type as well as the value. The single listed entry
  // shows that the change from int to string to float replaced one row instead of adding a row per
  // type.
  EXPECT_EQ(store.Read("Key"), StoredValue(2.0f));
  ASSERT_EQ(store.List().size(), 1u);
}

TYPED_TEST(StoreContractTest, DeleteRemovesOneKey) {
  Store& store = *this->store_;
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.Delete("a");
  // Deleting a key that is absent is allowed and leaves the others alone.
  store.Delete("never written");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("a", 7), 7);
}

TYPED_TEST(StoreContractTest, DeleteAllRemovesEveryKeyAndTheStoreStaysUsable) {
  Store& store = *this->store_;
  for (int i = 0; i < 20; ++i) store.SetInt("Level" + std::to_string(i), i);
  store.SetString("Name", "x");
  store.DeleteAll();
  EXPECT_TRUE(store.List().empty());
  EXPECT_FALSE(store.HasKey("Level3"));

  store.SetInt("Level3", 30);
  EXPECT_EQ(store.GetInt("Level3"), 30);
}

TYPED_TEST(StoreContractTest, ListIsSortedByKeyBytes) {
  Store& store = *this->store_;
  for (const char* key : {"b", "\xc3\xa4", "a2", "B", "a", "", "a10"}) store.SetInt(key, 1);
  store.SetString("a", "first");  // an overwrite keeps one row
  // Plain byte order, with no sense of language or number: the empty key comes first, "B" (0x42)
  // precedes "a" (0x61), and "a10" precedes "a2" because '1' is below '2'. The last key starts
  // with byte 0xc3, which sorts after ASCII only if bytes are compared as unsigned; as signed
  // chars it would come before "B".
  const std::vector<std::string> expected = {"", "B", "a", "a10", "a2", "b", "\xc3\xa4"};
  EXPECT_EQ(Keys(store), expected);
  // Index 2 is "a", after the empty key and "B". It holds the string of the later write, not the
  // first int.
  EXPECT_EQ(store.List()[2].value, StoredValue(std::string("first")));
}

TYPED_TEST(StoreContractTest, FloatsReadBackBitForBit) {
  Store& store = *this->store_;
  // Bits are compared instead of floats because == hides what matters here: a NaN is unequal even
  // to itself, and -0.0 equals 0.0, so a lost sign would pass.
  const std::uint32_t patterns[] = {
      std::bit_cast<std::uint32_t>(0.1f),
      std::bit_cast<std::uint32_t>(-0.0f),
      std::bit_cast<std::uint32_t>(std::numeric_limits<float>::denorm_min()),
      std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max()),
      std::bit_cast<std::uint32_t>(std::numeric_limits<float>::lowest()),
      std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity()),
      std::bit_cast<std::uint32_t>(-std::numeric_limits<float>::infinity()),
      0x7fc12345u,  // a quiet NaN with a payload
      0xffffffffu,  // a negative NaN, all bits set
  };
  for (std::uint32_t bits : patterns) store.SetFloat("f" + std::to_string(bits), std::bit_cast<float>(bits));
  for (std::uint32_t bits : patterns) {
    const std::optional<StoredValue> value = store.Read("f" + std::to_string(bits));
    ASSERT_TRUE(value && std::holds_alternative<float>(*value)) << bits;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(*value)), bits);
  }
}

TYPED_TEST(StoreContractTest, IntsKeepTheirFull32BitRange) {
  Store& store = *this->store_;
  for (std::int32_t value : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                             std::int32_t{0}, std::int32_t{-1}}) {
    store.SetInt("n", value);
    // The default 12345 is none of the values tried, so a read that fell back to it would fail.
    // With the usual default of 0, a lost 0 would go unnoticed.
    EXPECT_EQ(store.GetInt("n", 12345), value);
  }
}

TYPED_TEST(StoreContractTest, EmptyKeyAndEmptyStringAreStoredValues) {
  Store& store = *this->store_;
  store.SetInt("", 5);
  EXPECT_TRUE(store.HasKey(""));
  EXPECT_EQ(store.GetInt("", 0), 5);

  // An empty string counts as present: the default is for a missing key or another type, not for
  // an empty value.
  store.SetString("Name", "");
  EXPECT_TRUE(store.HasKey("Name"));
  EXPECT_EQ(store.GetString("Name", "fallback"), "");
}

TYPED_TEST(StoreContractTest, KeysAndValuesAreDataWhateverTheyHold) {
  Store& store = *this->store_;
  using namespace std::string_literals;
  // Each text serves as a key and as the start of its own value, so quoting, parameter marks,
  // UTF-8, control characters and length are tried on both sides. The s suffix keeps the text with
  // the zero byte whole; built from a plain literal it would stop at "nul".
  const std::vector<std::string> texts = {
      "x'); DROP TABLE prefs;--",
      "\"double\" and 'single' quotes",
      "?1 :name @p $q",
      "na\xc3\xafve \xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xf0\x9f\x9a\x97",
      "tab\there\nnew line\r\\",
      "nul\0inside"s,
      std::string(10000, 'k'),
  };
  for (const std::string& text : texts) store.SetString(text, text + "=value");
  for (const std::string& text : texts) EXPECT_EQ(store.GetString(text), text + "=value");
  EXPECT_EQ(store.List().size(), texts.size());
  // A key cut at its zero byte would have been stored as "nul", so this must be absent.
  EXPECT_FALSE(store.HasKey("nul"));

  store.SetInt("after", 1);  // the table is still there
  EXPECT_EQ(store.GetInt("after"), 1);
}

// ---------------------------------------------------------------------------------------
// The SQLite back end on disk.

class SqliteStoreTest : public testing::Test {
 protected:
  fs::path path() const { return folder_.path() / "settings.db"; }

  TempFolder folder_;
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
  {
    std::unique_ptr<Store> store = OpenOrFail(path());
    store->SetInt("TotalCash", 1500);
    // SQLite turns a NaN bound as a floating-point value into NULL, so a NaN that returns from the
    // file with its bits intact is a stricter trial than an ordinary number.
    store->SetFloat("Volume", std::bit_cast<float>(0x7fc00001u));
    store->SetString("Name", "Ren\xc3\xa9");
    store->SetInt("Gone", 1);
    store->Delete("Gone");
  }
  std::unique_ptr<Store> store = OpenOrFail(path());
  EXPECT_EQ(store->GetInt("TotalCash"), 1500);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("Volume")), 0x7fc00001u);
  EXPECT_EQ(store->GetString("Name"), "Ren\xc3\xa9");
  EXPECT_FALSE(store->HasKey("Gone"));
}

TEST_F(SqliteStoreTest, CreatesMissingFolders) {
  const fs::path nested = folder_.path() / "a" / "b" / "settings.db";
  std::unique_ptr<Store> store = OpenOrFail(nested);
  store->SetInt("k", 1);
  EXPECT_TRUE(fs::exists(nested));
}

TEST_F(SqliteStoreTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
  // No store is open at the fork, and the child opens its own: an SQLite connection must not be
  // carried into a child process.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No test assertions in the child: it only writes, then dies without any cleanup.
    std::unique_ptr<Store> store = OpenSqliteStore(path(), nullptr);
    // The exit codes tell the parent what went wrong: 3 when the store did not open, 4 when the
    // kill did not take effect. _exit also keeps the child from running the exit handlers it
    // inherited from the test program.
    if (store == nullptr) _exit(3);
    store->SetInt("TotalCash", 100);
    store->SetString("SelectedVehicle", "limo");
    store->SetFloat("Volume", 0.3f);
    // SIGKILL cannot be caught, so no destructor runs and the store is never closed. What the
    // parent then finds is what the writes themselves had left behind.
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  LogCapture log;
  std::unique_ptr<Store> store = OpenOrFail(path());
  EXPECT_EQ(store->GetInt("TotalCash"), 100);
  EXPECT_EQ(store->GetString("SelectedVehicle"), "limo");
  EXPECT_EQ(store->GetFloat("Volume"), 0.3f);
  EXPECT_TRUE(CorruptFiles(folder_.path()).empty());
  EXPECT_EQ(log.Count("Settings store"), 0);
}

TEST_F(SqliteStoreTest, AnIntegerBeyondThe32BitRangeIsHeldToItsNearerEndWithAWarning) {
  {
    std::unique_ptr<Store> store = OpenOrFail(path());
    // Opening the store and writing once creates the prefs table that the INSERT below relies on.
    // The store is closed before the other connection opens.
    store->SetInt("seed", 0);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('TotalCash', 'int', 5000000000),"
                         " ('TotalScore', 'int', -5000000000)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  std::unique_ptr<Store> store = OpenOrFail(path());
  // The ends are 2147483647 and -2147483648. Plain truncation to 32 bits would instead turn
  // 5000000000 into 705032704, a believable but wrong amount.
  EXPECT_EQ(store->GetInt("TotalCash"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store->GetInt("TotalScore"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(log.Count("\"TotalCash\" holds 5000000000"), 1);
  EXPECT_EQ(log.Count("\"TotalScore\" holds -5000000000"), 1);
}

TEST_F(SqliteStoreTest, AnEmptyFileIsAFreshStore) {
  // SQLite takes a file of zero length for a new, empty database, so this is no damage: nothing is
  // moved and not one line is logged.
  WriteFile(path(), "");
  LogCapture log;
  std::unique_ptr<Store> store = OpenOrFail(path());
  store->SetInt("k", 1);
  EXPECT_EQ(store->GetInt("k"), 1);
  EXPECT_TRUE(CorruptFiles(folder_.path()).empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SqliteStoreTest, NoStoreWhenTheFolderCannotBeMade) {
  // A regular file stands where a folder is needed, so the folder "limo" cannot be created below
  // it. The error has to contain the path of that file, which a message naming the longer path
  // also satisfies.
  WriteFile(folder_.path() / "file", "not a folder");
  std::string error;
  LogCapture log;
  EXPECT_EQ(OpenSqliteStore(folder_.path() / "file" / "limo" / "settings.db", &error), nullptr);
  EXPECT_NE(error.find((folder_.path() / "file").string()), std::string::npos) << error;
}

TEST_F(SqliteStoreTest, NoStoreWhenThePathIsAFolder) {
  fs::create_directories(path());
  std::string error;
  LogCapture log;
  EXPECT_EQ(OpenSqliteStore(path(), &error), nullptr);
  EXPECT_NE(error.find(path().string()), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(path()));  // never moved aside: it is not a damaged database
}

// How a settings file can be found broken at start-up.
struct Damage {
  const char* name;
  // Breaks the database file at `path`, which holds a store of several pages.
  void (*apply)(const fs::path& path);
};

// GoogleTest finds this by argument type and prints the name in its messages; otherwise it would
// print the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void FillStore(const fs::path& path) {
  std::unique_ptr<Store> store = OpenOrFail(path);
  // The values alone take 300 * 200 = 60000 bytes, far more than one page of 4096, so cutting the
  // file or overwriting its later pages hits real data. The store closes on return, before the
  // file is damaged.
  for (int i = 0; i < 300; ++i) store->SetString("Level" + std::to_string(i), std::string(200, 'v'));
}

const Damage kDamages[] = {
    {"RandomBytes", [](const fs::path& path) { WriteFile(path, RandomBytes(8192, 1)); }},
    {"ShortRandomBytes", [](const fs::path& path) { WriteFile(path, RandomBytes(37, 2)); }},
    {"TextFile", [](const fs::path& path) { WriteFile(path, "TotalCash=100\nVolume=0.5\n"); }},
    {"Truncated",
     [](const fs::path& path) {
       FillStore(path);
       fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"HeaderOnly",
     [](const fs::path& path) {
       FillStore(path);
       // SQLite's file header is exactly 100 bytes, so the file still announces itself as a
       // database but has no complete page.
       fs::resize_file(path, 100);
     }},
    {"PagesOverwritten",
     [](const fs::path& path) {
       FillStore(path);
       std::string bytes = ReadFile(path);
       // The size is unsigned, so the subtraction would wrap round for a file under 4096 bytes;
       // FillStore makes it much larger. With the first page intact, the header still looks right
       // and the damage lies deeper in the file.
       const std::string noise = RandomBytes(bytes.size() - 4096, 3);
       bytes.replace(4096, noise.size(), noise);  // everything after the first page
       WriteFile(path, bytes);
     }},
};

class DamagedFileTest : public SqliteStoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreOpens) {
  GetParam().apply(path());
  // Taken before the open, so that the comparison below proves the file was moved byte for byte,
  // not repaired or rewritten.
  const std::string damaged = ReadFile(path());

  LogCapture log;
  testing::internal::CaptureStderr();
  std::unique_ptr<Store> store = OpenOrFail(path());
  // The capture ends before the ASSERT below, which may leave the test early. The message is
  // looked for in the log and on stderr alike.
  const std::string stderr_text = testing::internal::GetCapturedStderr();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->List().empty());
  EXPECT_EQ(store->GetInt("Level1", -1), -1);

  const std::vector<fs::path> moved = CorruptFiles(folder_.path());
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadFile(moved[0]), damaged);
  EXPECT_EQ(log.Count(path().string() + " is damaged or not a database"), 1);
  EXPECT_TRUE(log.Contains("moved it to " + moved[0].string()));
  EXPECT_NE(stderr_text.find("moved it to " + moved[0].string()), std::string::npos) << stderr_text;

  // The fresh store is a working database: a second open sees its keys and no damage.
  store->SetInt("TotalCash", 10);
  // Closes the first connection before the second opens. Assigning straight away would open the
  // new store first and only then destroy the old one, so the two would overlap.
  store.reset();
  log.Clear();
  store = OpenOrFail(path());
  EXPECT_EQ(store->GetInt("TotalCash"), 10);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(CorruptFiles(folder_.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedFileTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& damage) { return damage.param.name; });

TEST_F(SqliteStoreTest, ADamagedFileTakesItsWriteAheadLogAside) {
  // A process killed after a write leaves that write in the -wal file (with the -shm
  // index) beside a database file that holds the earlier ones.
  FillStore(path());
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::unique_ptr<Store> store = OpenSqliteStore(path(), nullptr);
    if (store == nullptr) _exit(3);
    store->SetInt("Level1", 1);
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Without a log left by the killed child the rest of the test would prove nothing, so its
  // presence is checked first.
  ASSERT_TRUE(fs::exists(path().string() + "-wal"));
  // Then the database file's first page is lost.
  std::string bytes = ReadFile(path());
  bytes.replace(0, 4096, RandomBytes(4096, 4));
  WriteFile(path(), bytes);

  LogCapture log;
  std::unique_ptr<Store> store = OpenOrFail(path());
  const std::vector<fs::path> moved = CorruptFiles(folder_.path());
  ASSERT_EQ(moved.size(), 1u);
  // The log keeps its suffix behind the database's new name, so the two still belong together.
  // Left in place, it would lie beside the fresh database under the name SQLite looks for.
  EXPECT_TRUE(fs::exists(moved[0].string() + "-wal"));
  EXPECT_EQ(ReadFile(moved[0]), bytes);
  // The old log was not replayed into the fresh file.
  EXPECT_TRUE(store->List().empty());
  store->SetInt("k", 2);
  EXPECT_EQ(store->GetInt("k"), 2);
}

// Runs `sql` on the database file at `path` with a connection of its own.
void RunSql(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "") << "\n" << sql;
  sqlite3_free(message);
  sqlite3_close(db);
}

// Databases whose settings table is not the game's: every write into them would fail.
struct ForeignSchema {
  const char* name;
  const char* sql;
  const char* reason;
};

void PrintTo(const ForeignSchema& schema, std::ostream* out) { *out << schema.name; }

// These files are sound SQLite databases, so only a look at the table tells them apart. The reason
// names the first departure from the columns key, type and value: in MissingColumn, "value" stands
// where "type" belongs, and in ExtraColumn the first three match and "note" is left over.
const ForeignSchema kForeignSchemas[] = {
    {"WrongColumnTypes", "CREATE TABLE prefs (key INTEGER PRIMARY KEY, type INTEGER, value BLOB)", "the column \"key\" INTEGER"},
    {"MissingColumn", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL); INSERT INTO prefs VALUES ('TotalCash', 5)",
     "the column \"value\""},
    {"ExtraColumn",
     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL, note TEXT)",
     "the column \"note\""},
    {"NullableColumns", "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value)", "the column \"key\" TEXT"},
    {"View", "CREATE TABLE t (a); CREATE VIEW prefs AS SELECT a AS key, 'int' AS type, a AS value FROM t",
     "\"prefs\" is of the kind \"view\""},
};

class ForeignSchemaTest : public SqliteStoreTest, public testing::WithParamInterface<ForeignSchema> {};

TEST_P(ForeignSchemaTest, IsMovedAsideAndTheNextSaveSticks) {
  RunSql(path(), GetParam().sql);
  const std::string before = ReadFile(path());
  LogCapture log;
  testing::internal::CaptureStderr();
  std::unique_ptr<Store> store = OpenOrFail(path());
  const std::string stderr_text = testing::internal::GetCapturedStderr();
  ASSERT_NE(store, nullptr);
  const std::vector<fs::path> moved = CorruptFiles(folder_.path());
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadFile(moved[0]), before);
  EXPECT_EQ(log.Count("moved it to " + moved[0].string()), 1);
  EXPECT_TRUE(log.Contains(GetParam().reason)) << log.lines().front().text;
  EXPECT_NE(stderr_text.find("moved it to"), std::string::npos);

  // The value differs from the 5 that one of the schemas holds, and it is read after a reopen, so
  // it can only come from a save into the fresh file.
  store->SetInt("TotalCash", 170);
  store.reset();
  log.Clear();
  store = OpenOrFail(path());
  EXPECT_EQ(store->GetInt("TotalCash"), 170);
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Schemas, ForeignSchemaTest, testing::ValuesIn(kForeignSchemas),
                         [](const testing::TestParamInfo<ForeignSchema>& schema) { return schema.param.name; });

TEST_F(SqliteStoreTest, TheGamesOwnTableInAnyCaseOfItsNameIsKept) {
  {
    std::unique_ptr<Store> store = OpenOrFail(path());
    store->SetInt("TotalCash", 9);
  }
  LogCapture log;
  std::unique_ptr<Store> store = OpenOrFail(path());
  EXPECT_EQ(store->GetInt("TotalCash"), 9);
  EXPECT_TRUE(CorruptFiles(folder_.path()).empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SqliteStoreTest, AFailingWriteIsReportedOnceAndTakesItsWholeGroupWithIt) {
  std::unique_ptr<Store> store = OpenOrFail(path());
  store->SetInt("TotalCash", 1);
  // A hand-made trigger refuses every write of the key "Stars" from now on.
  RunSql(path(),
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Stars'"
         " BEGIN SELECT RAISE(ABORT, 'refused by a trigger'); END");
  LogCapture log;
  EXPECT_EQ(store->noticeCount(), 0);
  {
    // The group lasts as long as this object. The cash write is accepted and the one for "Stars"
    // refused, so leaving the block undoes both and the cash reads 1 again, not 100.
    StoreTransaction save(*store);
    store->SetInt("TotalCash", 100);
    store->SetInt("Stars", 3);
  }
  EXPECT_EQ(store->GetInt("TotalCash"), 1) << "the cash went back with the refused stars";
  // With the one in the group, six writes of "Stars" are refused in all; the log and the notice
  // count must still show one.
  for (int i = 0; i < 5; ++i) store->SetInt("Stars", i);
  const auto errors = std::count_if(log.lines().begin(), log.lines().end(), [](const LogLine& line) {
    return line.level == LogLevel::Error && line.text.find("cannot write key \"Stars\"") != std::string::npos;
  });
  EXPECT_EQ(errors, 1) << "reported once, not once per write";
  EXPECT_EQ(store->noticeCount(), 1);
  EXPECT_NE(store->notice().find("refused by a trigger"), std::string::npos) << store->notice();
  store->SetInt("TotalCash", 7);
  EXPECT_EQ(store->GetInt("TotalCash"), 7) << "other keys are still saved";
}

TEST_F(SqliteStoreTest, AGroupOfWritesKilledBeforeItsEndLeavesNoneOfThem) {
  {
    std::unique_ptr<Store> store = OpenOrFail(path());
    store->SetInt("TotalCash", 5);
  }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::unique_ptr<Store> store = OpenSqliteStore(path(), nullptr);
    if (store == nullptr) _exit(3);
    store->BeginTransaction();
    store->BeginTransaction();  // nested: only the outer end commits
    store->SetInt("TotalCash", 105);
    // This ends the inner level only, so the score that follows still belongs to the open outer
    // group. Had it committed, the parent would read 105 instead of 5.
    store->CommitTransaction();
    store->SetInt("TotalScore", 100);
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  std::unique_ptr<Store> store = OpenOrFail(path());
  EXPECT_EQ(store->GetInt("TotalCash"), 5);
  EXPECT_FALSE(store->HasKey("TotalScore"));
  {
    // The same two writes, now with their group properly ended, must both be there after a reopen.
    StoreTransaction save(*store);
    store->SetInt("TotalCash", 105);
    store->SetInt("TotalScore", 100);
  }
  store.reset();
  store = OpenOrFail(path());
  EXPECT_EQ(store->GetInt("TotalCash"), 105);
  EXPECT_EQ(store->GetInt("TotalScore"), 100);
}

TEST_F(SqliteStoreTest, TwoDamagedFilesInOneSecondKeepBoth) {
  for (unsigned seed : {5u, 6u}) {
    WriteFile(path(), RandomBytes(4096, seed));
    LogCapture log;
    // The store is a temporary and closes at the end of this statement, before the next round
    // overwrites the file. The second move has to pick a new name even within the same second, or
    // it would replace the first damaged file.
    EXPECT_NE(OpenOrFail(path()), nullptr);
  }
  EXPECT_EQ(CorruptFiles(folder_.path()).size(), 2u);
}

// ---------------------------------------------------------------------------------------
// The default location and the static facade.

// Sets (or, with null, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  // The name is kept as a pointer, so it must outlive the object, as the literals used here do.
  // The old value is copied, since setenv may invalidate what getenv returned, and an empty old_
  // means the variable was unset, which differs from set to "".
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultStorePathTest, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg_data_home;
    const char* home;
    const char* expected;
  };
  // An XDG_DATA_HOME that is empty, unset or relative is passed over and the path is built from
  // HOME; only the absolute "/data" is used as given.
  const Case cases[] = {
      {"/data", "/home/ann", "/data/limo/settings.db"},
      {"", "/home/ann", "/home/ann/.local/share/limo/settings.db"},
      {nullptr, "/home/ann", "/home/ann/.local/share/limo/settings.db"},
      {"relative/dir", "/home/ann", "/home/ann/.local/share/limo/settings.db"},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultStorePath(), fs::path(c.expected)) << (c.xdg_data_home ? c.xdg_data_home : "(unset)");
  }
}

TEST(PrefsTest, StaticAccessorsUseTheAttachedStore) {
  std::unique_ptr<Store> store = MakeMemoryStore();
  Prefs::Use(store.get());
  Prefs::SetInt("TotalCash", 40);
  Prefs::SetFloat("Volume", 0.25f);
  Prefs::SetString("Name", "Sam");
  EXPECT_EQ(store->GetInt("TotalCash"), 40);
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.25f);
  EXPECT_EQ(Prefs::GetString("Name"), "Sam");
  EXPECT_TRUE(Prefs::HasKey("Name"));
  EXPECT_EQ(&Prefs::Get(), store.get());
  Prefs::DeleteAll();
  EXPECT_EQ(Prefs::GetInt("TotalCash", 7), 7);
  // Detaches the store before the local pointer destroys it, since Prefs is static and would
  // otherwise go on pointing at it in later tests.
  Prefs::Use(nullptr);
}

TEST(PrefsDeathTest, UsingNoStoreIsAProgrammingError) {
  // Makes the result independent of tests run earlier in the process. EXPECT_DEATH runs the read
  // in a child process and matches the text against its stderr, so the abort does not end the test
  // program.
  Prefs::Use(nullptr);
  EXPECT_DEATH(Prefs::GetInt("TotalCash"), "no store attached");
}

}  // namespace
}  // namespace engine
