// The city generator's files are the committed ones: regenerated into a scratch folder
// they match content/ byte for byte, and no generated template is left behind in
// content/ once the generator stops writing it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tools/citygen/content_generator.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(LIMO_SOURCE_DIR) / "content";

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CityGenerator, RegeneratedFilesEqualTheCommittedOnes) {
  fs::path scratch = fs::path(::testing::TempDir()) / ("limo-citygen-" + std::to_string(getpid()));
  fs::remove_all(scratch);
  std::string error;
  ASSERT_TRUE(citygen::WriteContent(scratch, error)) << error;

  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(scratch)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), scratch);
    ASSERT_TRUE(fs::exists(kContent / relative)) << relative << " is generated but not committed: run limo_citygen";
    EXPECT_EQ(Read(entry.path()), Read(kContent / relative))
        << relative << " differs from what the generator writes: run limo_citygen and commit the result";
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<int>(citygen::GenerateContent().size()));
  fs::remove_all(scratch);
}

TEST(CityGenerator, NoStaleGeneratedTemplateStaysInContent) {
  std::set<std::string> generated;
  for (const auto& [path, text] : citygen::GenerateContent()) generated.insert(path);
  for (const auto& entry : fs::directory_iterator(kContent / "templates")) {
    std::string firstLine;
    std::ifstream in(entry.path());
    std::getline(in, firstLine);
    if (firstLine.find("limo_citygen") == std::string::npos) continue;
    std::string relative = "templates/" + entry.path().filename().string();
    EXPECT_TRUE(generated.count(relative)) << relative << " says it is generated, but the generator no longer writes it";
  }
}

}  // namespace
