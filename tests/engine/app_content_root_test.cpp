// Where the program looks for its content: --content, $LIMO_CONTENT, the installed copy
// beside the program, the source tree's.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/content_root.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The rows run from the highest priority to the lowest, and each drops the input that won before
// it, so a wrong order shows up as the wrong folder.
TEST(ContentRootTest, EachPlaceIsTakenOnlyWhenTheOnesBeforeItAreMissing) {
  limo::testing::TempFolder folder{"limo-content-root"};
  const fs::path installed = folder / "share" / "limo";
  fs::create_directories(installed);
  // The scene index is what marks the folder as installed content; the next test makes the same
  // folder without it and gets the built-in path.
  std::ofstream(installed / "scenes.json") << "{\"scenes\": []}";
  const fs::path program = folder / "bin" / "limo";
  const fs::path bare = folder / "other" / "bin" / "limo";  // no share/limo beside it

  struct Case {
    const char* what;
    std::string option;
    const char* environment;
    fs::path program;
    fs::path expected;
  };
  const Case cases[] = {
      {"--content first", "/opt/c", "/env/c", program, "/opt/c"},
      {"then $LIMO_CONTENT", "", "/env/c", program, "/env/c"},
      {"an empty $LIMO_CONTENT counts as unset", "", "", program, installed},
      {"then the installed copy", "", nullptr, program, installed},
      {"then the source tree's", "", nullptr, bare, "/src/content"},
      {"an unknown program falls back too", "", nullptr, fs::path(), "/src/content"},
  };
  for (const Case& c : cases) {
    // The relative path starts from the program's folder, and path equality compares element by
    // element, so bin/../share/limo has to come back as share/limo to match.
    EXPECT_EQ(engine::FindContentRoot({.option = c.option,
                                       .environment = c.environment,
                                       .program = c.program,
                                       .installedRelative = "../share/limo",
                                       .builtIn = "/src/content"}),
              c.expected)
        << c.what;
  }
}

TEST(ContentRootTest, AFolderWithoutASceneIndexIsNotTakenForTheInstalledContent) {
  limo::testing::TempFolder folder{"limo-content-root"};
  fs::create_directories(folder / "share" / "limo");
  EXPECT_EQ(engine::FindContentRoot({.option = "",
                                     .environment = nullptr,
                                     .program = folder / "bin" / "limo",
                                     .installedRelative = "../share/limo",
                                     .builtIn = "/src/content"}),
            "/src/content");
  // An empty program path skips the installed copy, as the last row of the table above shows, so
  // the running program must be able to name itself.
  EXPECT_FALSE(engine::RunningProgram().empty());
}

}  // namespace
