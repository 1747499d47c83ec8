/*
 * Checks how materials are read from JSON text and how the asset library finds them by name. The
 * parser tests hand text straight to Material::FromJson and look at the fields or at the error
 * string it fills. The library tests set a content root, mostly a temporary folder they have just
 * filled, and then load by name. AssetLibrary::Get() is shared by the whole test program, so the
 * fixture restores its root and empties its cache.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/assets.h"
#include "engine/render/material.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

TEST(MaterialJson, ReadsEveryKeyInBothColourForms) {
  std::string error;
  // A colour array of three numbers gets alpha 1: [1, 0.5, 0] reads as (1, 0.5, 0, 1).
  auto m = Material::FromJson("Lamp", R"({"color": [1, 0.5, 0], "emission": "#336699", "unlit": true,
      "sky": {"top": [0, 0, 1, 1], "horizon": "#ffffff", "bottom": [0.1, 0.2, 0.3], "exponent": 0.5}})",
                              error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->name, "Lamp");
  EXPECT_EQ(m->color, Color(1, 0.5f, 0, 1));
  // Two hex digits are one channel as a byte over 255, so 33 is 51 / 255 = 0.2.
  EXPECT_NEAR(m->emission.r, 0x33 / 255.0f, 1e-6f);
  EXPECT_NEAR(m->emission.b, 0x99 / 255.0f, 1e-6f);
  EXPECT_TRUE(m->unlit);
  EXPECT_EQ(m->skyTop, Color(0, 0, 1, 1));
  EXPECT_EQ(m->skyHorizon, Color::White());
  EXPECT_EQ(m->skyBottom, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(m->skyExponent, 0.5f);
}

TEST(MaterialJson, MissingKeysKeepTheDefaultsAndAlphaMakesItTransparent) {
  std::string error;
  auto plain = Material::FromJson("Plain", "{}", error);
  ASSERT_TRUE(plain) << error;
  Material defaults;
  EXPECT_EQ(plain->color, defaults.color);
  EXPECT_EQ(plain->skyTop, defaults.skyTop);
  EXPECT_FALSE(plain->transparent());
  // The fourth hex pair is alpha: 80 is 128 / 255, about 0.5, and being below 1 it makes the
  // material transparent.
  auto glass = Material::FromJson("Glass", R"({"color": "#ffffff80"})", error);
  ASSERT_TRUE(glass) << error;
  EXPECT_TRUE(glass->transparent());
}

struct BadMaterial {
  const char* text;
  const char* fragment;
  // GoogleTest calls this to show the parameter, so a failing row is identified by its expected
  // message.
  friend void PrintTo(const BadMaterial& c, std::ostream* os) { *os << c.fragment; }
};

class MaterialErrorTest : public ::testing::TestWithParam<BadMaterial> {};

TEST_P(MaterialErrorTest, NamesTheMaterialAndTheKey) {
  std::string error;
  EXPECT_FALSE(Material::FromJson("Broken", GetParam().text, error));
  EXPECT_NE(error.find("material 'Broken'"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// The first two rows fail on the document as a whole, the others on one key, and a nested key is
// reported by its path, as in sky.top. "#12345" fails on its digit count, "#gg0000" on the digits
// themselves.
INSTANTIATE_TEST_SUITE_P(Files, MaterialErrorTest,
                         ::testing::Values(BadMaterial{"{ nope", "not valid JSON"},
                                           BadMaterial{"[1, 2]", "expected an object"},
                                           BadMaterial{R"({"color": [1, 0]})", "color: expected a colour"},
                                           BadMaterial{R"({"color": "#12345"})", "color: expected a colour"},
                                           BadMaterial{R"({"emission": "#gg0000"})", "emission: expected a colour"},
                                           BadMaterial{R"({"unlit": 1})", "unlit: expected true or false"},
                                           BadMaterial{R"({"sky": 3})", "sky: expected an object"},
                                           BadMaterial{R"({"sky": {"top": [1, 1, "x"]}})", "sky.top: expected"},
                                           BadMaterial{R"({"sky": {"exponent": 0}})", "sky.exponent"}));

class MaterialAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = AssetLibrary::Get().contentRoot();
    // Another test may have loaded a material of the same name from a different root, and the
    // cache could hand that one back.
    AssetLibrary::Get().ClearCache();
  }
  void TearDown() override {
    AssetLibrary::Get().SetContentRoot(previous_);
    // Empties the cache as well as restoring the root, so materials read from a test's folder do
    // not reach later tests.
    AssetLibrary::Get().ClearCache();
  }
  std::filesystem::path previous_;
};

TEST_F(MaterialAssetTest, FilesWinOverBuiltInsAndUnknownNamesSayWhereTheyLooked) {
  limo::testing::TempFolder folder("limo-material-test");
  const std::filesystem::path& root = folder.path();
  std::filesystem::create_directories(root / "materials");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // Load opens it.
  std::ofstream(root / "materials" / "Default.json") << R"({"color": [1, 0, 0]})";
  AssetLibrary::Get().SetContentRoot(root);
  std::string error;
  auto fromFile = AssetLibrary::Get().Load<Material>("Default", error);
  ASSERT_TRUE(fromFile) << error;
  EXPECT_EQ(fromFile->color, Color::Red());
  // The folder has no Unlit.json, so this one has to come from the built-in materials.
  auto unlit = AssetLibrary::Get().Load<Material>("Unlit", error);
  ASSERT_TRUE(unlit) << error;
  EXPECT_TRUE(unlit->unlit);
  EXPECT_FALSE(AssetLibrary::Get().Load<Material>("Nowhere", error));
  EXPECT_NE(error.find((root / "materials" / "Nowhere.json").string()), std::string::npos) << error;
}

TEST_F(MaterialAssetTest, ReleasingUnusedAssetsKeepsTheHeldOnesShared) {
  limo::testing::TempFolder folder("limo-material-release");
  std::filesystem::create_directories(folder / "materials");
  std::ofstream(folder / "materials" / "Kept.json") << R"({"color": [0, 1, 0]})";
  std::ofstream(folder / "materials" / "Dropped.json") << R"({"color": [0, 0, 1]})";
  AssetLibrary::Get().SetContentRoot(folder.path());
  std::string error;
  auto kept = AssetLibrary::Get().Load<Material>("Kept", error);
  ASSERT_TRUE(kept) << error;
  // The returned handle dies with this statement, which leaves Dropped unused, while `kept` still
  // holds the other material.
  ASSERT_TRUE(AssetLibrary::Get().Load<Material>("Dropped", error)) << error;
  EXPECT_EQ(AssetLibrary::Get().ReleaseUnused(), 1);
  EXPECT_EQ(AssetLibrary::Get().ReleaseUnused(), 0);
  // The file now says red; getting the same pointer back shows that Load did not build a new
  // material from it.
  std::ofstream(folder / "materials" / "Kept.json") << R"({"color": [1, 0, 0]})";
  EXPECT_EQ(AssetLibrary::Get().Load<Material>("Kept", error), kept) << "still shared, not read again";
}

TEST_F(MaterialAssetTest, TheThreeSkiesOfTheGameLoadFromContent) {
  AssetLibrary::Get().SetContentRoot(std::filesystem::path(LIMO_SOURCE_DIR) / "content");
  std::string error;
  auto sunny = AssetLibrary::Get().Load<Material>("SkySunny", error);
  ASSERT_TRUE(sunny) << error;
  auto night = AssetLibrary::Get().Load<Material>("SkyNight", error);
  ASSERT_TRUE(night) << error;
  auto rainy = AssetLibrary::Get().Load<Material>("SkyRainy", error);
  ASSERT_TRUE(rainy) << error;
  auto brightness = [](Color c) { return c.r + c.g + c.b; };
  // A clear day is blue overhead, a night darkest, rain grey (no hue dominates).
  EXPECT_GT(sunny->skyTop.b, sunny->skyTop.r + 0.2f);
  EXPECT_LT(brightness(night->skyTop), brightness(rainy->skyTop));
  EXPECT_LT(brightness(rainy->skyTop), brightness(sunny->skyHorizon));
  EXPECT_LT(std::abs(rainy->skyTop.b - rainy->skyTop.r), 0.15f);
}

}  // namespace
}  // namespace engine
