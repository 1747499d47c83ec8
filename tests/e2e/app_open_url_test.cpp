/*
 * Checks which addresses may be opened and how the opener program is started. A table puts
 * accepted and refused spellings to IsOpenableUrl; the fixture then installs a small script as the
 * opener, so that a test can call OpenUrl and read back the arguments the program received. The
 * opener is a setting of the whole process, so the tests that change it set xdg-open again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/open_url.h"
#include "engine/core/log.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

struct UrlCase {
  const char* url;
  bool openable;
  friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.url)); }
};

class UrlCheckTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlCheckTest, OnlyWebAddressesAreOpened) { EXPECT_EQ(IsOpenableUrl(GetParam().url), GetParam().openable); }

// The scheme is matched in either case, but a host must follow it, and a leading space or a line
// break inside refuses the address.
INSTANTIATE_TEST_SUITE_P(Addresses, UrlCheckTest,
                         ::testing::Values(UrlCase{"https://example.org/app?id=limo", true},
                                           UrlCase{"http://example.org", true}, UrlCase{"HTTPS://EXAMPLE.ORG", true},
                                           UrlCase{"https://", false}, UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"market://details?id=limo", false},
                                           UrlCase{"javascript:alert(1)", false}, UrlCase{"--help", false},
                                           UrlCase{"", false}, UrlCase{"https://example.org/\nrm -rf", false},
                                           UrlCase{" https://example.org", false}));

// An opener that writes how many arguments it got and each of them to a file.
class RecordingOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::path script = dir_ / "opener.sh";
    // The script writes to a temporary name and then renames it, so the waiting reader never finds
    // a half-written file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (dir_ / "args.tmp").string() << "'\nmv '"
                          << (dir_ / "args.tmp").string() << "' '" << out_.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    SetUrlOpener(script.string());
  }
  void TearDown() override { SetUrlOpener("xdg-open"); }
  // The opener runs detached: wait (a generous while) for what it wrote.
  std::string Recorded() {
    // Waits at most 500 × 10 ms = 5 seconds; after that the text is empty and the comparison
    // fails.
    for (int i = 0; i < 500 && !std::filesystem::exists(out_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Declared before `out_`, whose path is built from it.
  limo::testing::TempFolder dir_{"limo-url-test"};
  std::filesystem::path out_ = dir_ / "args.txt";
  LogCapture log_;
};

TEST_F(RecordingOpenerTest, TheAddressIsOneArgumentAndNoShellReadsIt) {
  // A shell would split this at the space and semicolon and run `touch` and `id`; the expected "1"
  // is the argument count.
  const std::string url = "https://example.org/a b;touch /tmp/limo_pwned?x=$(id)&y='z'";
  EXPECT_TRUE(OpenUrl(url));
  EXPECT_EQ(Recorded(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists("/tmp/limo_pwned"));
}

TEST_F(RecordingOpenerTest, RefusedAddressesRunNothing) {
  EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(log_.Contains("refused"));
  // An opener would run detached, so its absence shows only after giving it time to write.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST(UrlOpener, AMissingOpenerIsReportedNotFatal) {
  LogCapture log;
  SetUrlOpener("/nonexistent/limo-opener");
  EXPECT_FALSE(OpenUrl("https://example.org"));
  EXPECT_TRUE(log.Contains("cannot run /nonexistent/limo-opener"));
  SetUrlOpener("xdg-open");
}

}  // namespace
}  // namespace engine
