// Writes the city, its pieces, the limousines, the career levels and their materials
// into the content folder (by default the source tree's content/). A level plan with a
// problem is reported, level by level, and nothing is written.
//
//   limo_citygen [CONTENT_DIR]
#include <cstdio>
#include <string>

#include "tools/citygen/career_levels.h"
#include "tools/citygen/content_generator.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: limo_citygen [CONTENT_DIR]\n");
    return 2;
  }
  const std::string root = argc == 2 ? argv[1] : LIMO_CONTENT_DIR;
  bool plansHold = true;
  const auto& plans = citygen::CareerLevelPlans();
  for (std::size_t n = 0; n < plans.size(); ++n) {
    for (const std::string& problem : citygen::CheckLevelPlan(plans[n])) {
      std::fprintf(stderr, "limo_citygen: level %zu: %s (tools/citygen/level_plans.cpp)\n", n + 1, problem.c_str());
      plansHold = false;
    }
  }
  if (!plansHold) return 1;
  std::string error;
  if (!citygen::WriteContent(root, error)) {
    std::fprintf(stderr, "limo_citygen: %s\n", error.c_str());
    return 1;
  }
  std::printf("limo_citygen: %zu files written under %s\n", citygen::GenerateContent().size(), root.c_str());
  return 0;
}
