// The store's notice on screen: shown once when the store raises it, over every canvas
// and across a scene load, and taken down after its time.
#include "engine/app/store_notice.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// A memory store whose notices the test raises, as a failing file would.
class NoticeStore final : public Store {
 public:
  std::optional<StoredValue> Read(std::string_view key) const override { return values_->Read(key); }
  void Write(std::string_view key, const StoredValue& value) override { values_->Write(key, value); }
  void Delete(std::string_view key) override { values_->Delete(key); }
  void DeleteAll() override { values_->DeleteAll(); }
  std::vector<StoredEntry> List() const override { return values_->List(); }
  void Raise(std::string text) { SetNotice(std::move(text)); }

 private:
  std::unique_ptr<Store> values_ = MakeMemoryStore();
};

TEST(StoreNoticeTest, ShowsEachNoticeOnceOverTheGameAndAcrossASceneLoadForItsTime) {
  LogCapture log;
  NoticeStore store;
  World world({.store = &store});
  StoreNotice& notice = StoreNotice::Of(world);
  world.Step(1.0f / 60);
  EXPECT_EQ(notice.shown(), "") << "nothing to say while all is well";

  store.Raise("Progress could not be saved: disk I/O error");
  world.Step(1.0f / 60);
  EXPECT_EQ(notice.shown(), "Progress could not be saved: disk I/O error");
  const std::vector<Canvas*> canvases = Canvas::InDrawOrder(world);
  ASSERT_FALSE(canvases.empty());
  EXPECT_EQ(canvases.back()->sortOrder, StoreNotice::kSortOrder) << "drawn over every canvas of the game";

  SceneManager::Of(world).LoadSceneFromText("Next", R"({"objects": [{"name": "Thing"}]})");
  world.Step(1.0f / 60);
  world.Step(1.0f / 60);
  EXPECT_EQ(notice.shown(), "Progress could not be saved: disk I/O error") << "still up after the load";

  for (int frame = 0; frame < static_cast<int>(StoreNotice::kShowSeconds * 60) + 2; ++frame) world.Step(1.0f / 60);
  EXPECT_EQ(notice.shown(), "");

  store.Raise("Progress is shown but will not be saved");
  world.Step(1.0f / 60);
  EXPECT_EQ(notice.shown(), "Progress is shown but will not be saved") << "a new notice comes up again";
}

}  // namespace
}  // namespace engine
