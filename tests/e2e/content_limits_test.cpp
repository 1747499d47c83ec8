// Crafted content a level designer (or a hostile file) could hand the game: chains and
// fans of templates, huge meshes and images, long sounds, names that leave the content
// folder. `limo --check-content` reports each with its file and line and exits 1, and
// the game refuses to start in such a scene instead of crashing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace limo::e2e {
namespace {

namespace fs = std::filesystem;

struct LimoOutput {
  int status = -1;
  std::string out;
};

LimoOutput Limo(const std::string& args) {
  LimoOutput run;
  FILE* pipe = popen((std::string(LIMO_BINARY) + " " + args + " 2>&1").c_str(), "r");
  std::array<char, 4096> buf{};
  while (pipe != nullptr && fgets(buf.data(), buf.size(), pipe) != nullptr) run.out += buf.data();
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A content folder of one scene, "Main", whose objects are `objects` (JSON, a list's
// inside); `extra` adds the files the case needs.
struct ContentCase {
  const char* name;
  std::string objects;
  std::function<void(const fs::path& content)> extra;
  // What the check prints: the file and line, then the message.
  std::vector<std::string> expected;
};

void PrintTo(const ContentCase& c, std::ostream* out) { *out << c.name; }

std::string Placement(const std::string& templateName) { return R"({"template": ")" + templateName + R"("})"; }

// Templates T0 … T<n-1>, each placing the next `copies` times; the last is empty.
void TemplateChain(const fs::path& content, int n, int copies) {
  for (int i = 0; i < n; ++i) {
    std::string children;
    for (int c = 0; c < copies && i + 1 < n; ++c) children += (c ? ",\n  " : "\n  ") + Placement("T" + std::to_string(i + 1));
    Write(content / "templates" / ("T" + std::to_string(i) + ".json"), R"({"name": "T", "children": [)" + children + "]}");
  }
}

const ContentCase kContentCases[] = {
    {"DeepChainOfTemplates", Placement("T0"), [](const fs::path& c) { TemplateChain(c, 3500, 1); },
     {"templates/T31.json:2: ", "templates nested deeper than 32: T0 -> T1 -> T2 -> … -> T29 -> T30 -> T31 -> T32"}},
    {"TemplatesThatEachPlaceTheNextTwice", Placement("T0"), [](const fs::path& c) { TemplateChain(c, 31, 2); },
     {"templates/T", "a copy of this template would be made of more than 200000 objects"}},
    {"AHugeMesh", R"({"name": "Rock", "components": [{"type": "MeshRenderer", "mesh": "Rock"}]})",
     [](const fs::path& c) {
       std::string obj;
       obj.reserve(9u << 20);
       for (int i = 0; i <= (1 << 20); ++i) obj += "v 0 0 0\n";
       Write(c / "meshes" / "Rock.obj", obj + "f 1 2 3\n");
     },
     {"scenes/main.json:1: Rock: MeshRenderer.mesh: ", "mesh 'Rock' line 1048577: more than 1048576 vertices"}},
    {"AHugeImage", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Poster", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "poster"}]}]})",
     [](const fs::path& c) {
       // A PNG whose header claims 10000 x 10000 grey pixels (400 MB decoded).
       std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x27\x10\0\0\x27\x10\x08\x00\0\0\0\0\0\0\0", 33);
       Write(c / "images" / "poster.png", png);
     },
     {"scenes/main.json:2: Canvas/Poster: Image.sprite: ", "the image is 10000 x 10000 pixels, more than 8192 on a side"}},
    {"ASoundOfTooManyLayers", R"({"name": "Horn", "components": [{"type": "AudioSource", "clip": "Horn"}]})",
     [](const fs::path& c) {
       std::string layers;
       for (int i = 0; i < 40; ++i) layers += std::string(i ? "," : "") + R"({"wave": "sine", "frequency": 440})";
       Write(c / "sounds" / "Horn.json", R"({"length": 1, "layers": [)" + layers + "]}");
     },
     {"scenes/main.json:1: Horn: AudioSource.clip: ", "layers: more than 32 layers (40)"}},
};

class ContentLimits : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentLimits, AreReportedByTheCheckWithFileAndLineAndTheGameRefusesTheScene) {
  const ContentCase& c = GetParam();
  limo::testing::TempFolder dir("limo-limits");
  const fs::path content = dir / "content";
  Write(content / "scenes.json", R"({"scenes": [{"name": "Main", "file": "scenes/main.json"}]})");
  Write(content / "scenes" / "main.json", "{\"objects\": [" + c.objects + "]}");
  c.extra(content);

  const LimoOutput check = Limo("--check-content --content '" + content.string() + "'");
  EXPECT_EQ(check.status, 1) << check.out.substr(0, 4000);
  for (const std::string& fragment : c.expected) {
    EXPECT_NE(check.out.find(fragment), std::string::npos) << fragment << "\n" << check.out.substr(0, 4000);
  }
  const LimoOutput game = Limo("--headless --save :memory: --frames 2 --content '" + content.string() + "' --scene Main");
  EXPECT_EQ(game.status, 1) << game.out.substr(0, 4000);
  EXPECT_NE(game.out.find("cannot start in scene 'Main'"), std::string::npos) << game.out.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(Crafted, ContentLimits, ::testing::ValuesIn(kContentCases),
                         [](const ::testing::TestParamInfo<ContentCase>& c) { return std::string(c.param.name); });

// Every kind of asset a scene names is looked up inside the content folder only: an
// absolute name, a ".." and a link that leads out are refused alike.
struct Escape {
  const char* kind;
  const char* objects;  // with NAME for the asset's name
  const char* folder;   // where the kind's files live
  const char* extension;
};

const Escape kEscapes[] = {
    {"material", R"({"name": "A", "components": [{"type": "MeshRenderer", "shape": "Cube", "material": "NAME"}]})", "materials", ".json"},
    {"mesh", R"({"name": "A", "components": [{"type": "MeshRenderer", "mesh": "NAME"}]})", "meshes", ".obj"},
    {"clip", R"({"name": "A", "components": [{"type": "AudioSource", "clip": "NAME"}]})", "sounds", ".json"},
    {"sprite", R"({"name": "A", "components": [{"type": "Canvas"}], "children": [{"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "NAME"}]}]})", "images", ".png"},
    {"font", R"({"name": "A", "components": [{"type": "Canvas"}], "children": [{"name": "B", "components": [{"type": "RectTransform"}, {"type": "Text", "font": "NAME"}]}]})", "fonts", ".ttf"},
    {"template", R"({"template": "NAME"})", "templates", ".json"},
};

TEST(ContentEscapes, EveryAssetKindRefusesNamesThatLeaveTheContentFolder) {
  limo::testing::TempFolder dir("limo-escapes");
  const fs::path content = dir / "content";
  const fs::path outside = dir / "outside";
  // Real files outside, so that a name that reached them would load.
  Write(outside / "x.json", R"({"color": "#ff0000"})");
  for (const Escape& e : kEscapes) {
    fs::create_directories(content / e.folder);
    fs::create_symlink(outside, content / e.folder / "out");
    for (const std::string& name : {std::string("../../outside/x"), (outside / "x").string(), std::string("out/x")}) {
      std::string objects = e.objects;
      objects.replace(objects.find("NAME"), 4, name);
      Write(content / "scenes.json", R"({"scenes": [{"name": "Main", "file": "scenes/main.json"}]})");
      Write(content / "scenes" / "main.json", "{\"objects\": [" + objects + "]}");
      const LimoOutput check = Limo("--check-content --content '" + content.string() + "'");
      EXPECT_EQ(check.status, 1) << e.kind << " " << name << "\n" << check.out;
      const std::string said = e.kind == std::string("template")
                                   ? "a template name is a file name"
                                   : "'" + name + "' is not a name inside the content folder";
      EXPECT_NE(check.out.find("scenes/main.json:"), std::string::npos) << e.kind << " " << name << "\n" << check.out;
      EXPECT_NE(check.out.find(said), std::string::npos) << e.kind << " " << name << "\n" << check.out;
    }
  }
  // A template file that is a link to a file outside.
  fs::create_symlink(outside / "x.json", content / "templates" / "Evil.json");
  Write(content / "scenes" / "main.json", R"({"objects": [{"template": "Evil"}]})");
  const LimoOutput linked = Limo("--check-content --content '" + content.string() + "'");
  EXPECT_EQ(linked.status, 1) << linked.out;
  EXPECT_NE(linked.out.find("'Evil' is not a name inside the content folder"), std::string::npos) << linked.out;
  fs::remove(content / "templates" / "Evil.json");

  // A scene of the index is a file of the content folder too.
  fs::create_symlink(outside, content / "scenes" / "out");
  Write(outside / "s.json", R"({"objects": []})");
  Write(content / "scenes.json", R"({"scenes": [{"name": "Main", "file": "scenes/out/s.json"}]})");
  const LimoOutput game = Limo("--headless --save :memory: --frames 2 --content '" + content.string() + "' --scene Main");
  EXPECT_EQ(game.status, 1) << game.out;
  EXPECT_NE(game.out.find("'scenes/out/s.json' is not a name inside the content folder"), std::string::npos) << game.out;
}

}  // namespace
}  // namespace limo::e2e
