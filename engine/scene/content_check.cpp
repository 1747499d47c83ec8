/*
 * Checks a content folder by loading it: it reads the scene index, builds the named scenes and
 * runs each for one frame, looks up the templates, then checks names across the files gathered on
 * the way. Problems from all these steps go through one report, whose count decides the result.
 * The asset library's root and cache and the Prefs store are shared by the process and swapped
 * during the check, so no other code should rely on them meanwhile.
 */
#include "engine/scene/content_check.h"

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/scene_index.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/name_check.h"
#include "engine/scene/template_library.h"
#include "engine/store/store.h"

namespace engine {
namespace {

// Prints each distinct line once and counts it once: the same template problem met through three
// scenes adds 1, not 3.
class Report {
 public:
  explicit Report(std::ostream& out) : out_(out) {}
  void Add(const SceneProblem& p) {
    std::string line = p.ToString();
    if (seen_.insert(line).second) out_ << line << "\n";
  }
  void AddAll(const SceneProblems& problems) {
    for (const SceneProblem& p : problems) Add(p);
  }
  std::size_t count() const { return seen_.size(); }

 private:
  std::ostream& out_;
  std::unordered_set<std::string> seen_;
};

// Adds the built scene to a scratch world and runs one frame; what the components log
// as errors while they set themselves up is a problem of the scene.
void RunScene(const std::filesystem::path& contentRoot, const SceneEntry& entry, int buildIndex,
              std::vector<std::unique_ptr<GameObject>> roots, Report& report) {
  // Declared before the world, which is given a pointer to it, so that it outlives the world.
  // Being in memory, it starts empty for each scene.
  std::unique_ptr<Store> store = MakeMemoryStore();
  Prefs::Use(store.get());
  LogCapture log;
  // The world is destroyed when this block ends, before the log is read, so errors logged during
  // its teardown are reported too.
  try {
    World world({.seed = 1, .store = store.get()});
    SceneManager::Of(world).SetContentRoot(contentRoot);
    world.sceneName = entry.name;
    world.sceneIndex = buildIndex;
    for (auto& root : roots) world.Add(std::move(root));
    world.Step(1.0f / 60.0f);
  } catch (const std::exception& e) {
    report.Add({entry.file, 0, "", "", std::string("the scene's components threw while starting: ") + e.what()});
  }
  for (const LogLine& line : log.lines()) {
    if (line.level == LogLevel::Error) report.Add({entry.file, 0, "", "", "logged while starting: " + line.text});
  }
  // The store dies with this function, so Prefs must not keep its pointer.
  Prefs::Use(nullptr);
}

// Assets named by the checked scenes are looked up in the checked folder, and the
// caller's content root and cache are as they were afterwards.
class ContentRootScope {
 public:
  explicit ContentRootScope(const std::filesystem::path& root) : previous_(AssetLibrary::Get().contentRoot()) {
    // Without this, an asset cached under the previous root could be taken for one in the checked
    // folder.
    AssetLibrary::Get().ClearCache();
    AssetLibrary::Get().SetContentRoot(root);
  }
  ~ContentRootScope() {
    AssetLibrary::Get().ClearCache();
    AssetLibrary::Get().SetContentRoot(previous_);
  }
  ContentRootScope(const ContentRootScope&) = delete;
  ContentRootScope& operator=(const ContentRootScope&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace

int CheckContent(const std::filesystem::path& contentRoot, std::ostream& out, const ContentCheckOptions& options) {
  ContentRootScope scope(contentRoot);
  Report report(out);
  SceneProblems indexProblems;
  SceneIndex index = SceneIndex::Read(contentRoot, indexProblems);
  report.AddAll(indexProblems);

  TemplateLibrary templates(contentRoot / "templates");
  std::vector<std::string> files;
  for (int i = 0; i < index.size(); ++i) {
    const SceneEntry& entry = *index.At(i);
    // A nameless entry is skipped but keeps its place: with entry 1 nameless, the next scene still
    // runs with build index 2.
    if (entry.name.empty()) continue;
    std::string refused;
    const std::filesystem::path file = ResolveContentFile(contentRoot, "", entry.file, "", refused);
    if (file.empty()) {
      report.Add({entry.file, 0, "", "", "the file of scene \"" + entry.name + "\" is refused: " + refused});
      continue;
    }
    // Added before the file is opened, so the name check is given unreadable scene files as well.
    files.push_back(entry.file);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      report.Add({entry.file, 0, "", "", "cannot read the file of scene \"" + entry.name + "\""});
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    SceneBuild build(templates, entry.file, text.str());
    if (build.Run()) {
      RunScene(contentRoot, entry, i, build.TakeRoots(), report);
    } else {
      report.AddAll(build.problems());
    }
  }

  // Covers templates that no scene uses; problems already met through a scene are not printed
  // again.
  std::vector<std::string> names = templates.Names();
  for (const std::string& name : names) {
    TemplateLibrary::Lookup found = templates.Find(name);
    if (found.problems != nullptr) report.AddAll(*found.problems);
    if (!found.cycle.empty() || !found.missing.empty()) {
      report.Add({TemplateLibrary::FileOf(name), 0, "", "", "template \"" + name + "\" cannot be built"});
    }
    files.push_back(TemplateLibrary::FileOf(name));
  }
  report.AddAll(CheckNames(contentRoot, files, options.everyDeclaredName));

  out << "content check of " << contentRoot.string() << ": " << index.size() << " scenes, " << names.size()
      << " templates, ";
  if (report.count() == 0) {
    out << "no problems\n";
  } else {
    out << report.count() << (report.count() == 1 ? " problem\n" : " problems\n");
  }
  return report.count() == 0 ? 0 : 1;
}

}  // namespace engine
