// The real limo binary, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Run {
  int status;
  std::string out;
};

// Runs the binary with `args` (already quoted for the shell) and collects stdout.
Run RunLimo(const std::string& args) {
  std::string command = std::string(LIMO_BINARY) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 256> buf{};
  while (pipe != nullptr && fgets(buf.data(), buf.size(), pipe) != nullptr) out += buf.data();
  int status = pipe != nullptr ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class CliTest : public ::testing::Test {
 protected:
  std::string Save() const { return "--save '" + save_.string() + "'"; }
  limo::testing::TempFolder folder_{"limo-cli"};
  fs::path save_ = folder_ / "settings.db";
};

TEST_F(CliTest, HeadlessRunOfAnEmptySceneExitsCleanly) {
  EXPECT_EQ(RunLimo("--headless --frames 120 --seed 3 " + Save()).status, 0);
  EXPECT_EQ(RunLimo("--version").out.rfind("limo ", 0), 0u);
}

TEST_F(CliTest, BadOptionsAreRefusedWithUsage) {
  for (const char* args : {"--frames", "--frames ten", "--seed -1", "--bogus", "--record", "--replay",
                           "--autopilot --replay run.txt", "--autopilot --record run.txt"}) {
    EXPECT_EQ(RunLimo(args).status, 2) << args;
  }
}

TEST_F(CliTest, PrefsEditsTheStoreTheGameReads) {
  ASSERT_EQ(RunLimo("prefs " + Save() + " set TotalCash int 5000").status, 0);
  EXPECT_EQ(RunLimo("prefs " + Save() + " get TotalCash").out, "5000\n");
  EXPECT_EQ(RunLimo("--headless --frames 10 " + Save()).status, 0);
  EXPECT_EQ(RunLimo("prefs " + Save() + " get TotalCash").out, "5000\n") << "a run keeps what was saved";
  ASSERT_EQ(RunLimo("prefs " + Save() + " reset").status, 0);
  EXPECT_EQ(RunLimo("prefs " + Save() + " list").out, "");
}

TEST_F(CliTest, TheContentCheckNamesTheFileAndLineOfAMisspeltTag) {
  fs::create_directories(folder_ / "content/scenes");
  std::ofstream(folder_ / "content/scenes.json") << R"({"scenes": [{"name": "Yard", "file": "scenes/yard.json"}]})";
  std::ofstream(folder_ / "content/scenes/yard.json") << "{\"objects\": [\n  {\"name\": \"Pump\", \"tag\": \"Feul\"}]}";
  ::Run run = RunLimo("--check-content --content '" + (folder_ / "content").string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("scenes/yard.json:2: tag \"Feul\" is one no code looks for; did you mean \"Fuel\"?"),
            std::string::npos)
      << run.out;
}

}  // namespace
