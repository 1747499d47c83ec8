#include "game/gameplay/level.h"

namespace limo {

LIMO_REGISTER(Level)
void Level::Reflect(engine::TypeBuilder<Level>& t) {
  t.Field("TotalNoTask", &Level::TotalNoTask)
      .Field("TaskList", &Level::TaskList)
      .Method("AssignNextTask", &Level::AssignNextTask)
      .Method("DisableAllTask", &Level::DisableAllTask);
}

void Level::AssignNextTask() {}
void Level::DisableAllTask() {}

}  // namespace limo
