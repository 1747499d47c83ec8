// A pop-up with a title, a message and a button label, closed by its back button,
// which destroys its object.
//
// A notice that may be needed again in the same scene keeps a hidden pattern in the
// scene and shows a copy of it each time (ShowCopy): the copy destroys itself when
// closed, and the pattern is there for the next time.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}  // namespace engine

namespace limo {

class PopUp : public engine::Behaviour {
  LIMO_COMPONENT(PopUp, engine::Behaviour);

 public:
  engine::Ref<engine::Text> title_txt;
  engine::Ref<engine::Text> msg_txt;
  engine::Ref<engine::Text> btn_txt;

  /// Writes the three labels. The back button always just closes the pop-up, so the
  /// fourth argument is not called.
  void InitPopUp(const std::string& title, const std::string& msg, const std::string& btnText,
                 const std::function<void()>& backBtnAction);
  /// Destroys the pop-up's object.
  void BackBtn();

  /// Shows a copy of `pattern` (left as it is) beside it, under the same parent, and
  /// returns the copy.
  static engine::GameObject* ShowCopy(engine::GameObject& pattern);
};

}  // namespace limo
