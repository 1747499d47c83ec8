// --help and the manual page describe exactly the options the parser takes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "apps/options.h"

namespace {

// Collects option names as sets from four places, the parser's source, kOptionHelp, the output of
// --help and the manual page, and requires the last three to equal the first. A second test then
// feeds the documented options to ParseOptions. The build must define LIMO_SOURCE_DIR and
// LIMO_BINARY. A file that cannot be read comes back as an empty string, so callers have to notice
// that themselves.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every match of the first group of `pattern` in `text`.
std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    found.insert((*it)[1].str());
  }
  return found;
}

// The options the parser compares arguments with, read from its source.
std::set<std::string> ParserOptions() {
  const std::string source = ReadFile(std::string(LIMO_SOURCE_DIR) + "/apps/options.cpp");
  EXPECT_FALSE(source.empty());
  // Finds only comparisons written as a == "--name", in lower-case letters and dashes. An option
  // tested in another form in options.cpp would be missing from the set everything else is held
  // to.
  return Matches(source, R"re(a == "(-[-a-z]+)")re");
}

std::string HelpOutput() {
  FILE* pipe = popen((std::string(LIMO_BINARY) + " --help").c_str(), "r");
  std::string out;
  std::array<char, 256> buf{};
  while (pipe != nullptr && fgets(buf.data(), buf.size(), pipe) != nullptr) out += buf.data();
  // When popen fails, -1 does not count as a normal exit, so the check below fails too.
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return out;
}

TEST(CliHelpTest, HelpAndTheManualPageListEveryOptionOfTheParserAndNoOther) {
  const std::set<std::string> parser = ParserOptions();
  // Stops here if the pattern no longer fits the source, checking one long and one short name,
  // before the comparisons report misleading differences.
  ASSERT_TRUE(parser.count("--headless") == 1 && parser.count("-h") == 1) << "the parser's source was not read";

  std::set<std::string> documented;
  for (const limo::OptionHelp& option : limo::kOptionHelp) {
    for (const std::string& name : Matches(option.name, R"re((-[-a-z]+))re")) documented.insert(name);
  }
  EXPECT_EQ(documented, parser) << "kOptionHelp and the parser differ";

  const std::string helpText = HelpOutput();
  // Each option heads a line of the option list ("  --frames N", "  --help, -h").
  std::set<std::string> inHelp;
  for (const std::string& line : Matches(helpText, R"re(\n  (-[^\n]*))re")) {
    // Cuts the line at the first double space, so dashes in the description are not taken for
    // options. The name must follow a space, a comma or the line's start, which skips hyphens
    // inside words.
    for (const std::string& name : Matches(line.substr(0, line.find("  ")), R"re((?:^|[ ,])(-[-a-z]+))re")) {
      inHelp.insert(name);
    }
  }
  EXPECT_EQ(inHelp, parser) << "--help's options and the parser's differ";

  // The manual writes a dash as \- and names each option at the head of a .TP entry.
  const std::string manual = ReadFile(std::string(LIMO_SOURCE_DIR) + "/data/limo.6");
  std::set<std::string> inManual;
  const std::regex entry(R"re(\.TP\n\.B[IR]? ([^\n]*))re");
  for (auto it = std::sregex_iterator(manual.begin(), manual.end(), entry); it != std::sregex_iterator(); ++it) {
    std::string head = std::regex_replace((*it)[1].str(), std::regex(R"(\\-)"), "-");
    for (const std::string& name : Matches(head, R"re((?:^|[ "])(-[-a-z]+))re")) inManual.insert(name);
  }
  inManual.erase("-");
  EXPECT_EQ(inManual, parser) << "the manual page's options and the parser's differ";
}

TEST(CliHelpTest, EveryDocumentedOptionIsAccepted) {
  for (const limo::OptionHelp& option : limo::kOptionHelp) {
    // Only the first spelling is tried: "--help, -h" gives "--help".
    const std::string name = std::string(option.name).substr(0, std::string(option.name).find(','));
    std::vector<std::string> args{name};
    const std::string value = option.value;
    // Turns the placeholder shown in the help into an argument the parser can accept. A new
    // placeholder that needs a particular form must get its own branch, since others receive "x".
    if (value == "N" || value == "M" || value == "SEED") args.push_back("1");
    else if (value == "WxH") args.push_back("640x360");
    else if (value == "career|free") args.push_back("free");
    else if (!value.empty()) args.push_back("x");
    // Fresh for each option, so options that exclude one another never meet.
    limo::Options options;
    std::string error;
    EXPECT_TRUE(limo::ParseOptions(args, options, error)) << name << ": " << error;
  }
}

}  // namespace
