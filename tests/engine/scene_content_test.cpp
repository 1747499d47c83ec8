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

// Makes the parent folders first, because an ofstream does not create them. Binary mode keeps each
// "\n" a single byte on every platform. The temporary stream closes at the end of the statement,
// so the text is on disk before the checker reads it.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ContentCheck, TheGamesContentHasNoProblems) {
  std::ostringstream out;
  fs::path content = fs::path(LIMO_SOURCE_DIR) / "content";
  // Streaming the report into the failure message puts the file and line of a content mistake
  // straight into the test log.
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
  // The result is 1 for six problems, so it is a failure flag and not a count. With
  // everyDeclaredName off, the tags and names that the code looks for but this small folder lacks
  // stay out of the exact text below.
  EXPECT_EQ(engine::CheckContent(root, out, {.everyDeclaredName = false}), 1);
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

// Tags and names tie content to code: a tag no code looks for is reported where it
// stands, and so is a tag the code looks for, or an object name it finds, that the
// content never carries.
TEST(ContentCheck, ReportsTagsAndNamesThatContentAndCodeDoNotShare) {
  limo::testing::TempFolder folder("limo-tag-check");
  const fs::path& root = folder.path();
  Write(root / "scenes.json", R"({"scenes": [{"name": "Yard", "file": "scenes/yard.json"}]})");
  // MainCamera is carried only by an override on the template's Light child, and Hurdles only by a
  // scene object, so the two tags reach the content by different ways.
  Write(root / "scenes/yard.json",
        "{\"objects\": [\n  {\"name\": \"Cone\", \"tag\": \"Hurdles\"},\n  {\"template\": \"Barrier\",\n"
        "   \"overrides\": {\"Light\": {\"tag\": \"MainCamera\"}}}]}");
  Write(root / "templates/Barrier.json",
        "{\"tag\": \"Untagged\", \"children\": [\n  {\"name\": \"Light\"},\n  {\"name\": \"Sign\", \"tag\": \"Hurdle\"}]}");

  std::ostringstream part;
  EXPECT_EQ(engine::CheckContent(root, part, {.everyDeclaredName = false}), 1);
  EXPECT_EQ(part.str(),
            "templates/Barrier.json:3: tag \"Hurdle\" is one no code looks for; did you mean \"Hurdles\"?\n"
            "content check of " + root.string() + ": 1 scenes, 1 templates, 1 problem\n");

  // The default options also report what the code looks for and the content lacks. That list
  // follows the code's own declarations, so the test searches for single lines instead of
  // comparing the whole text.
  std::ostringstream whole;
  EXPECT_EQ(engine::CheckContent(root, whole), 1);
  EXPECT_NE(whole.str().find("content: the code looks for tag \"Player\" but no scene or template carries it"),
            std::string::npos)
      << whole.str();
  EXPECT_NE(whole.str().find("content: the code finds objects named \"Collision\" but no scene or template has one"),
            std::string::npos)
      << whole.str();
  // The search ends in "but" so that it meets only a missing-tag line, and not the hint about
  // Hurdle, which also prints "Hurdles".
  EXPECT_EQ(whole.str().find("tag \"Hurdles\" but"), std::string::npos) << "carried by the scene";
  EXPECT_EQ(whole.str().find("tag \"MainCamera\" but"), std::string::npos) << "carried through an override";
}

}  // namespace
