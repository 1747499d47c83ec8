#include "game/resources/pop_up.h"

namespace limo {

LIMO_REGISTER(PopUp)
void PopUp::Reflect(engine::TypeBuilder<PopUp>& t) { t.Method("BackBtn", &PopUp::BackBtn); }

void PopUp::InitPopUp(const std::string&, const std::string&, const std::string&, const std::function<void()>&) {}
void PopUp::BackBtn() {}

}  // namespace limo
