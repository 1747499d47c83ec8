// The soak mode on the real game: `limo --headless --monkey SEED` plays each kind of
// scene with random keys, clicks on the buttons on screen, touches, tilts, a controller
// and focus losses, under the sanitisers (leaks included), and must end without an error
// line, a sanitiser report or a scene whose heap grows from its baseline visit to its last
// (the first visit of each scene fills caches of templates and assets that stay, so the
// baseline is a later visit with no first visit of another scene after it).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace limo::e2e {
namespace {

struct SoakCase {
  const char* name;
  const char* args;  // where the run starts
  // Played only when the game has it: a scene of the content index, or an option in
  // the usage text.
  const char* needsScene;
  const char* needsOption;
};

void PrintTo(const SoakCase& c, std::ostream* out) { *out << c.name; }

constexpr int kSoakFrames = 10000;

const SoakCase kSoakCases[] = {
    {"Splash", "--scene Splash", nullptr, nullptr},
    {"MainMenu", "--scene MainMenu", nullptr, nullptr},
    {"CareerLevel", "--scene GamePlaynew --mission 1 --level 3", nullptr, nullptr},
    {"FreeMode", "--scene GamePlaynew --mode free", nullptr, "--mode"},
    {"Race", "--scene Level1", "\"Level1\"", nullptr},
};

std::string ReadSoakText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 512> buf{};
  while (pipe != nullptr && fgets(buf.data(), buf.size(), pipe) != nullptr) out += buf.data();
  if (pipe != nullptr) pclose(pipe);
  return out;
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, PlaysTheSceneWithoutAnErrorASanitiserReportOrAGrowingHeap) {
  const SoakCase& c = GetParam();
  if (c.needsScene != nullptr &&
      ReadSoakText(std::string(LIMO_SOURCE_DIR) + "/content/scenes.json").find(c.needsScene) == std::string::npos) {
    GTEST_SKIP() << "the game has no scene " << c.needsScene << " yet";
  }
  if (c.needsOption != nullptr && Output(std::string(LIMO_BINARY) + " --help").find(c.needsOption) == std::string::npos) {
    GTEST_SKIP() << "the game has no option " << c.needsOption << " yet";
  }
  limo::testing::TempFolder dir("limo-soak");
  const std::string err = (dir / "stderr.txt").string();
  // Leaks are looked for here: a headless run opens no graphics driver.
  const std::string command = "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 " + std::string(LIMO_BINARY) +
                              " --headless --save '" + (dir / "settings.db").string() + "' --monkey 14 --frames " +
                              std::to_string(kSoakFrames) + " " + c.args + " 2>'" + err + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 512> buf{};
  while (pipe != nullptr && fgets(buf.data(), buf.size(), pipe) != nullptr) out += buf.data();
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  const std::string log = ReadSoakText(err);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << log.substr(0, 6000);
  for (const char* bad : {"[error]", "runtime error", "Sanitizer", "leak"}) {
    EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log.substr(0, 6000);
  }
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(monkey: seed 14, frames (\d+), clicks (\d+)[^\n]*)"))) << out;
  std::printf("%s: %s\n", c.name, m[0].str().c_str());
  EXPECT_EQ(std::stoi(m[1]), kSoakFrames);
  EXPECT_GT(std::stoi(m[2]), 0) << "the monkey found buttons to press";
  const std::string line = m[0];
  const std::regex visits(R"(([A-Za-z0-9_]+) \d+ visits ([0-9.]+) ([0-9.]+) ([0-9.]+) MB)");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), visits); it != std::sregex_iterator(); ++it) {
    const double baseline = std::stod((*it)[3]), last = std::stod((*it)[4]);
    EXPECT_LE(last, baseline * 1.05 + 0.5) << (*it)[0] << ": the scene holds more on its last visit than on its baseline";
  }
  EXPECT_NE(line.find(" visit"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Soak, ::testing::ValuesIn(kSoakCases),
                         [](const ::testing::TestParamInfo<SoakCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace limo::e2e
