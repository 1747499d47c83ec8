/*
 * Writes a pop-up's texts, closes it by destroying its object, and shows copies of a pattern that
 * outlives them.
 */
#include "game/resources/pop_up.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace limo {

LIMO_REGISTER(PopUp)
void PopUp::Reflect(engine::TypeBuilder<PopUp>& t) {
  t.Field("title_txt", &PopUp::title_txt)
      .Field("msg_txt", &PopUp::msg_txt)
      .Field("btn_txt", &PopUp::btn_txt)
      .Method("BackBtn", &PopUp::BackBtn);
}

void PopUp::InitPopUp(const std::string& title, const std::string& msg, const std::string& btnText,
                      const std::function<void()>& /*backBtnAction*/) {
  // A label left unset is skipped and the others are still written.
  if (title_txt) title_txt->text = title;
  if (msg_txt) msg_txt->text = msg;
  if (btn_txt) btn_txt->text = btnText;
}

void PopUp::BackBtn() { world()->Destroy(&gameObject()); }

engine::GameObject* PopUp::ShowCopy(engine::GameObject& pattern) {
  engine::GameObject* copy = pattern.world()->Instantiate(pattern, pattern.parent());
  // The pattern is kept hidden, so the copy is switched on explicitly; without this it could stay
  // unseen.
  copy->SetActive(true);
  return copy;
}

}  // namespace limo
