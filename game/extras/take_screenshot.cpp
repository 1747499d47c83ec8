/*
 * Polls one key each frame and, on a press, runs the whole shot in a single Update: set the screen
 * size, build the numbered name, ask for the capture, advance the saved counter. The size must be
 * set first, since the name is built from the screen's width and height.
 */
#include "game/extras/take_screenshot.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot.h"
#include "engine/store/store.h"

namespace limo {

namespace {
constexpr int kShotWidth = 640;
constexpr int kShotHeight = 1136;
/// The saved counter of screenshots taken, never reset.
constexpr std::string_view kNumberKey = "number";
}  // namespace

LIMO_REGISTER(takeScreenShot)
void takeScreenShot::Reflect(engine::TypeBuilder<takeScreenShot>& t) {
  t.Field("currentSize", &takeScreenShot::currentSize)
      .Field("key", &takeScreenShot::key)
      .Field("resolution", &takeScreenShot::resolution);
}

std::filesystem::path takeScreenShot::Folder() { return engine::DefaultStorePath().parent_path() / "screenshots"; }

std::string takeScreenShot::FileName(const std::string& resolution, int number, size factor) {
  // Shot 7 at doubleD on a 640 by 1136 screen becomes "ScreenShot-640X1136-7size_2_.png".
  return "ScreenShot-" + resolution + "-" + std::to_string(number) + "size_" + std::to_string(Factor(factor)) +
         "_.png";
}

void takeScreenShot::Update() {
  if (!engine::Input::Of(*world()).GetKeyDown(key)) return;
  engine::Screen::SetResolution(kShotWidth, kShotHeight, false);
  resolution = std::to_string(engine::Screen::width()) + "X" + std::to_string(engine::Screen::height());
  const int number = engine::Prefs::GetInt(kNumberKey, 0);
  std::error_code ignored;
  // The error-code overload keeps a folder that cannot be created from throwing out of Update; the
  // capture is still requested.
  std::filesystem::create_directories(Folder(), ignored);
  engine::Screenshot::Capture((Folder() / FileName(resolution, number, currentSize)).string(), Factor(currentSize));
  engine::Prefs::SetInt(kNumberKey, number + 1);
}

}  // namespace limo
