/*
 * Builds a full-screen ad panel from engine objects, counts it down and reports once how it ended.
 * Open assembles the whole tree detached and hands it to the parent's world last; from then on
 * Update lowers the remaining time and rewrites the label. Both ways out, the countdown and the
 * button, meet in End, whose flag lets just the first of them report.
 */
#include "game/ads/house_ad_panel.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/progress/names.h"

namespace limo {

namespace {

constexpr engine::Color kBackdrop{0.04f, 0.05f, 0.08f, 0.96f};
// The menus' way-back button (BACK, CLOSE, LATER): their rounded face, their slate blue
// and a white bold caption.
constexpr engine::Color kButton{0.184f, 0.310f, 0.435f, 0.91f};

// A child of `parent` centred at `position` (canvas units from the parent's centre).
engine::GameObject& AddBox(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& box = *parent.AddChild(engine::GameObject::Create(std::move(name)));
  engine::RectTransform& rect = engine::RectTransform::Ensure(box);
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return box;
}

engine::Text* AddLabel(engine::GameObject& box, std::string text, int fontSize) {
  auto* label = box.AddComponent<engine::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = engine::TextAnchor::MiddleCenter;
  return label;
}

}  // namespace

LIMO_REGISTER(HouseAdPanel)
void HouseAdPanel::Reflect(engine::TypeBuilder<HouseAdPanel>&) {}

HouseAdPanel* HouseAdPanel::Open(engine::GameObject& parent, AdKind kind, float seconds, bool testAd,
                                 std::function<void(AdResult)> onEnd) {
  const bool rewarded = kind == AdKind::RewardedVideo;
  auto root = engine::GameObject::Create(rewarded ? "HouseAd RewardedVideo" : "HouseAd Interstitial");
  root->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;

  engine::GameObject& backdrop = *root->AddChild(engine::GameObject::Create("Backdrop"));
  engine::RectTransform& full = engine::RectTransform::Ensure(backdrop);
  // Anchors at opposite corners with no extra size stretch the backdrop over the whole canvas,
  // whatever the window's shape.
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  full.sizeDelta = {0, 0};
  backdrop.AddComponent<engine::Image>()->color = kBackdrop;

  const std::string title = rewarded ? "Rewarded video" : "Advertisement";
  AddLabel(AddBox(*root, "Title", {0, 150}, {1100, 80}), testAd ? "Test ad: " + title : title, 52)->bold = true;
  AddLabel(AddBox(*root, "Message", {0, 50}, {1100, 100}),
           rewarded ? "A house ad for Limo. Watch it to the end to earn your reward."
                    : "A house ad for Limo: drive the city, carry passengers, beat the clock.",
           30);

  auto* panel = root->AddComponent<HouseAdPanel>();
  panel->kind_ = kind;
  panel->remaining_ = seconds;
  panel->onEnd_ = std::move(onEnd);
  panel->countdown_ = AddLabel(AddBox(*root, "Countdown", {0, -60}, {1100, 60}), "", 36);

  // The rewarded button is wider to fit its longer caption.
  engine::GameObject& close = AddBox(*root, "Close", {0, -190}, {rewarded ? 360.0f : 220.0f, 72});
  auto* face = close.AddComponent<engine::Image>();
  face->color = kButton;
  std::string error;
  face->sprite = engine::AssetLibrary::Get().Load<engine::Sprite>(sprites::kButton, error);
  // A missing sprite costs only the rounded face: the button is still added, so the ad can be
  // closed.
  if (!face->sprite) engine::LogWarning("house ad: " + error);
  panel->closeButton_ = close.AddComponent<engine::Button>();
  engine::Text* caption = AddLabel(AddBox(close, "Label", {0, 0}, {340, 68}), rewarded ? "SKIP (NO REWARD)" : "CLOSE", 28);
  caption->bold = true;
  caption->color = engine::Color::White();
  // The label was created empty, so it is filled here rather than at the first Update. This needs
  // kind_, remaining_ and countdown_, all set above.
  panel->ShowCountdown();

  // The listener holds a reference that can be tested, not a bare pointer, so a press after the
  // panel is gone does nothing.
  engine::Ref<HouseAdPanel> self = panel;
  panel->closeButton_->AddListener([self] {
    if (self) self->End(AdResult::Skipped);
  });
  // Ownership of the tree passes to the world here; the returned pointer owns nothing. `parent`
  // must already belong to a world.
  parent.world()->Add(std::move(root), &parent);
  return panel;
}

void HouseAdPanel::Update() {
  if (ended_) return;
  remaining_ -= world()->time().unscaledDeltaTime;
  if (remaining_ <= 0) {
    // A slow frame can carry the time below 0; remainingSeconds() should read exactly 0 once the
    // ad has run out.
    remaining_ = 0;
    End(AdResult::Watched);
    return;
  }
  ShowCountdown();
}

void HouseAdPanel::ShowCountdown() {
  // Rounded up, so 4.2 s left reads as 5 and the last fraction of a second as 1, not 0.
  const std::string seconds = std::to_string(static_cast<int>(std::ceil(remaining_)));
  countdown_->text = kind_ == AdKind::RewardedVideo ? "Reward in " + seconds + " s" : "Closes in " + seconds + " s";
}

void HouseAdPanel::End(AdResult result) {
  if (ended_) return;
  // Set before anything else, so that a second call, from the button or the countdown, finds the
  // ad over and reports nothing.
  ended_ = true;
  gameObject().SetActive(false);
  world()->Destroy(&gameObject());
  // Reported last, when the panel is already hidden, so the receiver may open another ad. The
  // callback is moved out first, which also frees whatever it captured. onEnd_ is read after
  // Destroy, so the object has to outlive that call.
  if (auto report = std::exchange(onEnd_, nullptr)) report(result);
}

}  // namespace limo
