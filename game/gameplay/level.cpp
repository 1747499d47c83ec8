/*
 * Walks through the task objects with a counter that only grows, hiding all of them before showing
 * the one at the new index.
 */
#include "game/gameplay/level.h"

#include <string>

#include "engine/core/log.h"

namespace limo {

LIMO_REGISTER(Level)
void Level::Reflect(engine::TypeBuilder<Level>& t) {
  t.Field("TotalNoTask", &Level::TotalNoTask)
      .Field("TaskList", &Level::TaskList)
      .Method("AssignNextTask", &Level::AssignNextTask)
      .Method("DisableAllTask", &Level::DisableAllTask);
}

void Level::AssignNextTask() {
  ++localActiveTaskNo;
  // Inclusive bound: with TotalNoTask 2, tasks 0, 1 and 2 get their turn, and a fourth call
  // returns before hiding anything, so task 2 stays up.
  if (localActiveTaskNo > TotalNoTask) return;
  DisableAllTask();
  if (localActiveTaskNo >= static_cast<int>(TaskList.size()) || !TaskList[localActiveTaskNo]) {
    engine::LogWarning("Level '" + name() + "': task " + std::to_string(localActiveTaskNo) + " is not in TaskList");
    return;
  }
  TaskList[localActiveTaskNo]->SetActive(true);
}

void Level::DisableAllTask() {
  for (const auto& task : TaskList) {
    if (task) task->SetActive(false);
  }
}

}  // namespace limo
