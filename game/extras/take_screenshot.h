// A developer's screenshot key: each press switches the screen to 640 × 1136 (the
// store pages' portrait size) and writes the next frame, enlarged, to a numbered PNG in
// the screenshots folder. The number lives in the saved settings, so names never repeat
// across runs.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/input/key.h"

namespace limo {

class takeScreenShot : public engine::Behaviour {
  LIMO_COMPONENT(takeScreenShot, engine::Behaviour);

 public:
  /// How many times the screen's resolution the image is: 1, 2, 3 or 4 (Factor).
  enum class size { asperResoultion, doubleD, tripleD, Quad };
  static constexpr int Factor(size s) { return static_cast<int>(s) + 1; }

  size currentSize = size::asperResoultion;
  engine::Key key = engine::Key::G;
  /// The last screenshot's screen size as "<width>X<height>", e.g. "640X1136".
  std::string resolution;

  void Update() override;

  /// `$XDG_DATA_HOME/limo/screenshots` (else under ~/.local/share), beside the saved
  /// settings: a player's working folder is no place to leave files.
  static std::filesystem::path Folder();
  /// "ScreenShot-640X1136-0size_1_.png" for the first shot at factor 1 on that screen.
  static std::string FileName(const std::string& resolution, int number, size factor);
};

}  // namespace limo

template <>
struct engine::EnumNames<limo::takeScreenShot::size> {
  static constexpr std::string_view names[] = {"asperResoultion", "doubleD", "tripleD", "Quad"};
};
