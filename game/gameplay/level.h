// A list of task objects shown one at a time, driven by buttons and animation events.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class Level : public engine::Behaviour {
  LIMO_COMPONENT(Level, engine::Behaviour);

 public:
  /// Number of the last task.
  int TotalNoTask = 0;
  /// One object per task, numbered from 0.
  std::vector<engine::Ref<engine::GameObject>> TaskList;

  /// Moves to the next task: while its number is at most `TotalNoTask` it is shown and
  /// every other task hidden; past the last one nothing changes (the number still grows).
  void AssignNextTask();
  /// Hides every task.
  void DisableAllTask();

  /// The task shown last; −1 before the first AssignNextTask.
  int activeTaskNo() const { return localActiveTaskNo; }

 private:
  int localActiveTaskNo = -1;
};

}  // namespace limo
