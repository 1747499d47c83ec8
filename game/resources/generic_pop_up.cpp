#include "game/resources/generic_pop_up.h"

namespace limo {

LIMO_REGISTER(GenericPopUp)
void GenericPopUp::Reflect(engine::TypeBuilder<GenericPopUp>& t) {
  t.Field("backBtn", &GenericPopUp::backBtn)
      .Method("ButtonCLicked", &GenericPopUp::ButtonCLicked)
      .Method("BackButtonCLicked", &GenericPopUp::BackButtonCLicked);
}

void GenericPopUp::Start() {}
void GenericPopUp::setPopUp(const std::string&, const std::string&, const std::string&, const std::string&) {}
void GenericPopUp::ButtonCLicked() {}
void GenericPopUp::BackButtonCLicked() {}
void GenericPopUp::ClickSound() {}
void GenericPopUp::Close() {}

}  // namespace limo
