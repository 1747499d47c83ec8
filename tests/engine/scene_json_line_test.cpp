// A report line: keys in the order first set, text escaped, numbers as JSON writes them.
#include "engine/scene/json_line.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonLine, KeepsTheOrderOfTheKeysAndEscapesText) {
  engine::JsonLine line;
  line.Set("scene", "Level1").Set("screen", "Playing").Set("time", 12.5).Set("coins", 300);
  line.Set("screen", "RaceFinished").Set("note", "a \"quoted\"\nline").Set("done", true);
  line.Set("position", {1.25, -2, 0});
  engine::JsonLine ghost;
  ghost.Set("gap", -0.5);
  line.Set("ghost", ghost);
  EXPECT_EQ(line.Text(),
            R"({"scene":"Level1","screen":"RaceFinished","time":12.5,"coins":300,)"
            R"("note":"a \"quoted\"\nline","done":true,"position":[1.25,-2.0,0.0],"ghost":{"gap":-0.5}})");
}

}  // namespace
