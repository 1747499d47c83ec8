// `limo prefs`, run in-process with string streams.
#include "apps/prefs_command.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// What one run left behind. The tests expect status 0 for success, 1 when a well-formed command
// fails, as with an absent key or a store that cannot open, and 2 when the arguments are refused.
struct Result {
  int status;
  std::string out;
  std::string err;
};

class PrefsCommandTest : public testing::Test {
 protected:
  fs::path path() const { return folder_ / "settings.db"; }

  // Runs `limo prefs --save <temp file> args...`.
  Result Run(std::vector<std::string> args) const {
    // The option goes in front of the command because it is refused after it: "list --save file"
    // counts as bad usage.
    args.insert(args.begin(), {"--save", path().string()});
    return RunRaw(args);
  }

  // Passes the arguments on untouched, for tests that check the option itself or leave it out.
  static Result RunRaw(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunPrefsCommand(args, out, err);
    return {status, out.str(), err.str()};
  }

  limo::testing::TempFolder folder_{"limo-prefs-test"};
};

TEST_F(PrefsCommandTest, SetGetListResetRoundTrip) {
  EXPECT_EQ(Run({"set", "TotalCash", "int", "1500"}).status, 0);
  EXPECT_EQ(Run({"set", "Volume", "float", "0.1"}).status, 0);
  EXPECT_EQ(Run({"set", "Name", "string", "Ren\xc3\xa9 the driver"}).status, 0);

  Result get = Run({"get", "TotalCash"});
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "1500\n");
  EXPECT_EQ(Run({"get", "Volume"}).out, "0.1\n");
  EXPECT_EQ(Run({"get", "Name"}).out, "Ren\xc3\xa9 the driver\n");

  Result list = Run({"list"});
  EXPECT_EQ(list.status, 0);
  // Lines come sorted by key, not in the order they were set: TotalCash was set first but Name is
  // listed first.
  EXPECT_EQ(list.out, "Name\tstring\tRen\xc3\xa9 the driver\nTotalCash\tint\t1500\nVolume\tfloat\t0.1\n");
  EXPECT_EQ(list.err, "");

  Result reset = Run({"reset"});
  EXPECT_EQ(reset.status, 0);
  EXPECT_EQ(Run({"list"}).out, "");

  Result absent = Run({"get", "TotalCash"});
  EXPECT_EQ(absent.status, 1);
  // The complaint goes to the error stream only, so a caller reading the output never takes it for
  // a value.
  EXPECT_EQ(absent.out, "");
  EXPECT_NE(absent.err.find("no key \"TotalCash\""), std::string::npos) << absent.err;
}

TEST_F(PrefsCommandTest, WritesWhatTheGameReads) {
  ASSERT_EQ(Run({"set", "Volume", "float", "0.1"}).status, 0);
  ASSERT_EQ(Run({"set", "Level", "int", "-2147483648"}).status, 0);
  std::string error;
  std::unique_ptr<engine::Store> store = engine::OpenSqliteStore(path(), &error);
  ASSERT_NE(store, nullptr) << error;
  // The bits are compared to show that the text "0.1" was stored as exactly the float the game's
  // own 0.1f gives.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("Volume")), std::bit_cast<std::uint32_t>(0.1f));
  // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
  // have a wider type.
  EXPECT_EQ(store->GetInt("Level"), -2147483647 - 1);

  store->SetFloat("Speed", 1.0f / 3.0f);
  // Lets go of the store before the command opens the same file.
  store.reset();
  // The printed float is the shortest text that reads back as the same float.
  EXPECT_EQ(Run({"get", "Speed"}).out, "0.33333334\n");
  ASSERT_EQ(Run({"set", "Speed", "float", "0.33333334"}).status, 0);
  store = engine::OpenSqliteStore(path(), &error);
  EXPECT_EQ(store->GetFloat("Speed"), 1.0f / 3.0f);
}

TEST_F(PrefsCommandTest, SetReplacesTheType) {
  ASSERT_EQ(Run({"set", "Key", "int", "1"}).status, 0);
  ASSERT_EQ(Run({"set", "Key", "string", "one"}).status, 0);
  // A key holds one value of one type, so the string takes the integer's place and no second line
  // appears.
  EXPECT_EQ(Run({"list"}).out, "Key\tstring\tone\n");
}

TEST_F(PrefsCommandTest, ListKeepsOneLinePerKey) {
  ASSERT_EQ(Run({"set", "two\tparts", "string", "line\nbreak \\ here"}).status, 0);
  ASSERT_EQ(Run({"set", "empty", "string", ""}).status, 0);
  // In the list, tabs, newlines and backslashes are escaped, as a raw one would split a column or
  // a line. An empty string still gets its tab, which keeps three columns. The get below prints
  // the same value raw.
  EXPECT_EQ(Run({"list"}).out, "empty\tstring\t\ntwo\\tparts\tstring\tline\\nbreak \\\\ here\n");
  EXPECT_EQ(Run({"get", "two\tparts"}).out, "line\nbreak \\ here\n");
}

TEST_F(PrefsCommandTest, AcceptsTheEdgesOfEachType) {
  // Each row is type, text given, text printed. The two can differ: integer -0 becomes 0, the
  // largest float gains a plus sign in its exponent, and 1e-45 is the shortest text for the
  // smallest float above zero.
  const std::vector<std::vector<std::string>> accepted = {
      {"int", "2147483647", "2147483647"},
      {"int", "-2147483648", "-2147483648"},
      {"int", "-0", "0"},
      {"float", "3.4028235e38", "3.4028235e+38"},
      {"float", "-1.5", "-1.5"},
      {"float", "1e-45", "1e-45"},
      {"float", "7", "7"},
  };
  for (const auto& c : accepted) {
    Result set = Run({"set", "k", c[0], c[1]});
    EXPECT_EQ(set.status, 0) << c[0] << " " << c[1] << ": " << set.err;
    EXPECT_EQ(Run({"get", "k"}).out, c[2] + "\n") << c[0] << " " << c[1];
  }
}

TEST_F(PrefsCommandTest, RejectsBadTypesAndValuesWithoutTouchingTheStore) {
  struct Case {
    const char* type;
    const char* value;
    const char* message;
  };
  // The integer rows go one past each end of the range, and 1e39 is above the largest float, about
  // 3.4e38. The last row shows that type names are case-sensitive.
  const Case cases[] = {
      {"int", "12x", "is not an integer"},
      {"int", "", "is not an integer"},
      {"int", " 1", "is not an integer"},
      {"int", "1.0", "is not an integer"},
      {"int", "2147483648", "outside the 32-bit integer range"},
      {"int", "-2147483649", "outside the 32-bit integer range"},
      {"float", "abc", "is not a number"},
      {"float", "", "is not a number"},
      {"float", "1.5f", "is not a number"},
      {"float", "nan", "is not a finite number"},
      {"float", "-inf", "is not a finite number"},
      {"float", "1e39", "outside the 32-bit float range"},
      {"bool", "1", "unknown type \"bool\" (expected int, float or string)"},
      {"Int", "1", "unknown type \"Int\""},
  };
  for (const Case& c : cases) {
    Result result = Run({"set", "k", c.type, c.value});
    EXPECT_EQ(result.status, 2) << c.type << " '" << c.value << "'";
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.type << " '" << c.value << "': " << result.err;
  }
  // The first set would create the file, so its absence shows that each value was refused before a
  // store was made.
  EXPECT_FALSE(fs::exists(path()));
}

TEST_F(PrefsCommandTest, BadUsagePrintsTheUsage) {
  const std::string file = path().string();
  // Covers a missing command, an option without its value, an unknown command, too few or too many
  // arguments, and the option placed after the command.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--save"},
      {"--save", file},
      {"frobnicate"},
      {"get"},
      {"get", "a", "b"},
      {"set", "k", "int"},
      {"set", "k", "int", "1", "2"},
      {"list", "all"},
      {"reset", "now"},
      {"list", "--save", file},
  };
  for (const auto& args : cases) {
    Result result = RunRaw(args);
    std::string joined;
    for (const std::string& arg : args) joined += arg + " ";
    EXPECT_EQ(result.status, 2) << joined;
    EXPECT_NE(result.err.find("usage: limo prefs"), std::string::npos) << joined << ": " << result.err;
    EXPECT_EQ(result.out, "") << joined;
  }
  EXPECT_FALSE(fs::exists(path()));
}

TEST_F(PrefsCommandTest, HelpGoesToStandardOutput) {
  Result help = RunRaw({"--help"});
  // Help that was asked for is a success and goes to the output stream, whereas the same text
  // after a mistake goes to the error stream with status 2.
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: limo prefs"), std::string::npos);
}

TEST_F(PrefsCommandTest, UsesTheDefaultStoreWithoutSave) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv
  // changes the variable.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
  const Result set = RunRaw({"set", "k", "int", "3"});
  const Result get = RunRaw({"get", "k"});
  // The environment belongs to the whole test process, so it is put back before anything is
  // checked. A variable that was not set is removed again, not left empty.
  if (saved) {
    setenv("XDG_DATA_HOME", saved->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(get.out, "3\n");
  EXPECT_TRUE(fs::exists(folder_ / "limo" / "settings.db"));
}

TEST_F(PrefsCommandTest, AStoreThatCannotOpenFailsWithItsReason) {
  // An ordinary file stands where the store's folder would have to be, so creating that folder
  // must fail. The temporary stream closes the file at the end of this statement.
  std::ofstream(folder_ / "file") << "not a folder";
  Result result = RunRaw({"--save", (folder_ / "file" / "settings.db").string(), "list"});
  // Status 1 and not 2: the arguments are well formed and only the opening fails.
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot create the folder"), std::string::npos) << result.err;
}

}  // namespace
