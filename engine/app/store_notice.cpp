/*
 * Polls the store's notice count each frame and shows the newest notice in a bar that is built
 * when first needed. BeginFrame compares the count with the last one it saw, fills in the text and
 * restarts the countdown; on other frames it runs the countdown until it hides the canvas. The
 * objects are kept hidden for the next notice rather than destroyed.
 */
#include "engine/app/store_notice.h"

#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Canvas units at the reference resolution.
constexpr float kBarHeight = 44;
constexpr int kFontSize = 22;

}  // namespace

StoreNotice& StoreNotice::Of(World& world) { return world.GetOrAddSystem<StoreNotice>(); }

std::string StoreNotice::shown() const { return canvas_ && canvas_->activeSelf() && text_ ? text_->text : std::string(); }

void StoreNotice::BeginFrame(World& world) {
  const Store* store = world.store();
  if (store != nullptr && store->noticeCount() != noticesSeen_) {
    // Several notices raised between two frames count as one change, and just the newest is shown.
    noticesSeen_ = store->noticeCount();
    if (!canvas_) {
      GameObject* root = world.CreateObject("StoreNotice");
      root->AddComponent<Canvas>()->sortOrder = kSortOrder;
      world.MarkSurvivesLoad(root);
      GameObject* bar = world.CreateObject("Bar", root);
      auto* place = bar->AddComponent<RectTransform>();
      place->anchorMin = {0, 0};
      place->anchorMax = {1, 0};
      place->pivot = {0.5f, 0};
      place->sizeDelta = {0, kBarHeight};
      auto* back = bar->AddComponent<Image>();
      back->color = Color(0, 0, 0, 0.7f);
      back->raycastTarget = false;
      GameObject* line = world.CreateObject("Text", bar);
      auto* fill = line->AddComponent<RectTransform>();
      fill->anchorMin = {0, 0};
      fill->anchorMax = {1, 1};
      auto* text = line->AddComponent<Text>();
      text->fontSize = kFontSize;
      text->alignment = TextAnchor::MiddleCenter;
      canvas_ = Ref<GameObject>(root);
      text_ = Ref<Text>(text);
    }
    text_->text = store->notice();
    canvas_->SetActive(true);
    secondsLeft_ = kShowSeconds;
    // Leaves before the countdown, so the frame that shows a notice does not use up any of its
    // time.
    return;
  }
  if (!canvas_ || !canvas_->activeSelf()) return;
  secondsLeft_ -= world.time().unscaledDeltaTime;
  if (secondsLeft_ <= 0) canvas_->SetActive(false);
}

}  // namespace engine
