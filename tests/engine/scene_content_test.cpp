// The content check: the game's own content passes, and a folder with mistakes in its
// index, scenes and templates gets one line per mistake and a failing result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/content_check.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ContentCheck, TheGamesContentHasNoProblems) {
  std::ostringstream out;
  fs::path content = fs::path(LIMO_SOURCE_DIR) / "content";
  EXPECT_EQ(engine::CheckContent(content, out), 0) << out.str();
  EXPECT_NE(out.str().find("no problems"), std::string::npos) << out.str();
}

TEST(ContentCheck, ReportsEveryProblemOfTheIndexScenesAndTemplates) {
  limo::testing::TempFolder folder("limo-content-check");
  const fs::path& root = folder.path();
  Write(root / "scenes.json", R"({"scenes": [
    {"name": "Menu"},
    {"name": "Level", "file": "scenes/level.json"},
    {"name": "Menu", "file": "scenes/other.json"},
    {"name": "Lost", "file": "scenes/lost.json"}
  ]})");
  Write(root / "scenes/Menu.json", R"({"objects": [{"template": "Lamp", "name": "Lamp 1"}]})");
  Write(root / "scenes/level.json", "{\"objects\": [\n  {\"name\": \"Road\", \"tag\": 3}]}");
  Write(root / "scenes/other.json", R"({"objects": []})");
  Write(root / "templates/Lamp.json", "{\"children\": [\n  {\"name\": \"Bulb\", \"position\": [1, 2]}]}");
  Write(root / "templates/Unused.json", "{\"name\": \"Unused\",\n \"actve\": false}");

  std::ostringstream out;
  EXPECT_EQ(engine::CheckContent(root, out), 1);
  EXPECT_EQ(out.str(),
            "scenes.json:4: scene 2 \"Menu\": the name \"Menu\" is empty or already taken\n"
            "templates/Lamp.json:2: Lamp/Bulb: position: expected [x, y, z], got [1,2]\n"
            "scenes/Menu.json:1: Lamp 1: template: template \"Lamp\" cannot be used: its file templates/Lamp.json has "
            "problems\n"
            "scenes/level.json:2: Road: tag: expected a string, got 3\n"
            "scenes/lost.json: cannot read the file of scene \"Lost\"\n"
            "templates/Unused.json:2: Unused: unknown key \"actve\"; did you mean \"active\"?\n"
            "content check of " +
                root.string() + ": 4 scenes, 2 templates, 6 problems\n");
}

}  // namespace
