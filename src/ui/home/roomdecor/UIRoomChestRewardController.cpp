// The room chest reward window and its hook into the room model.
#include "ui/home/roomdecor/UIRoomChestRewardController.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/CommonMessageReceiver.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "economy/CurrencyUtils.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "framework/utils/TextFormat.h"
#include "home/Room.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "ui/UIManager.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UIGetRewardController.h"

// Shows a chest whose rewards the player already owns, and keeps the currency bar from giving them
// away early. Show lays the rewards out hidden and holds their amounts back from the bar; the
// first tap plays the chest and lifts the lid, and Reveal then shows the rewards and lets the bar
// count up. Once the opening animation has marked the chest open, the next tap closes the window
// and runs the callback. Separate flags track the lid, the reveal, the open state and the close,
// because taps, animations and outside closes can overlap.
ENGINE_REGISTER_COMPONENT(UIRoomChestRewardController, UIWindow);

namespace {
// Seconds the bar counts the revealed rewards up over.
constexpr float kCountUp = 0.8f;
}  // namespace

UIRoomChestRewardController* UIRoomChestRewardController::Show(const std::vector<ResData>& rewards, bool is_small,
                                                               std::function<void()> cb) {
  auto* window = dynamic_cast<UIRoomChestRewardController*>(UIManager::Instance()->OpenWindow(UINameConst::RoomChest));
  if (!window) {
    CommonUtils::LogWarning("UIRoomChestRewardController: cannot open " + UINameConst::RoomChest);
    // With no window there will be no reveal to release the counters, so amounts still held are
    // let go here and the caller's callback runs anyway.
    if (auto* bar = CurrencyUtils::InsUi.get()) {
      bar->Release(TopCurrencyType::Coin, 0.0f);
      bar->Release(TopCurrencyType::Diamond, 0.0f);
    }
    if (cb) cb();
    return nullptr;
  }
  window->SetData(rewards, is_small, std::move(cb));
  // After the window's opening, which may refresh the bar.
  HoldBar(rewards);
  // Marks this window as the one that owes the bar a release; without it ReleaseBar would return
  // at once.
  window->m_BarHeld = true;
  return window;
}

// The local `stars` sums the Coin resource and `coins` the Diamond one. Rewards of 50 and 20 Coin
// plus 5 Diamond hold back 70 and 5. Other resources are ignored, and a sum of 0 holds nothing.
void UIRoomChestRewardController::HoldBar(const std::vector<ResData>& rewards) {
  auto* bar = CurrencyUtils::InsUi.get();
  if (!bar) return;
  int32_t stars = 0, coins = 0;
  for (ResData r : rewards) {
    if (r.id == static_cast<int32_t>(ResourceId::Coin)) stars += r.num.Num();
    if (r.id == static_cast<int32_t>(ResourceId::Diamond)) coins += r.num.Num();
  }
  if (stars > 0) bar->HoldBack(TopCurrencyType::Coin, stars);
  if (coins > 0) bar->HoldBack(TopCurrencyType::Diamond, coins);
}

void UIRoomChestRewardController::ReleaseBar(float duration) {
  if (!m_BarHeld) return;
  // Cleared first, so only one release goes through per hold. After a reveal, the immediate
  // release in Close does nothing and cannot cut the count-up short.
  m_BarHeld = false;
  if (auto* bar = CurrencyUtils::InsUi.get()) {
    bar->Release(TopCurrencyType::Coin, duration);
    bar->Release(TopCurrencyType::Diamond, duration);
  }
}

int32_t UIRoomChestRewardController::GroupIndex(size_t count) {
  switch (count) {
    case 2: return 0;
    case 3: return 1;
    default: return 2;
  }
}

void UIRoomChestRewardController::PrivateAwake() {
  AddClickListenerWithSound(kTap, [this] { OnCloseClick(); });
  CommonMessageReceiver::GetReceiver(gameObject())->HookAniCB("Jump", [this] { OnJump(); });
}

// Can run again on a window that is already showing a chest, so it resets groups, slots and cells
// from the previous rewards. A call without a callback leaves the stored one in place.
void UIRoomChestRewardController::SetData(const std::vector<ResData>& rewards, bool is_small,
                                          std::function<void()> cb) {
  // A second chest shown over an unclosed one keeps the first opener's callback too.
  if (m_CB && cb)
    m_CB = [first = std::move(m_CB), second = std::move(cb)] {
      first();
      second();
    };
  else if (cb)
    m_CB = std::move(cb);
  engine::GameObject* go = gameObject();
  NodeViews::Show(go, kBoxBig, !is_small);
  NodeViews::Show(go, kBox, is_small);
  const size_t count = rewards.size();
  // An unexpected count is only logged. Five rewards, for instance, go to group 2 and fill its
  // first five slots, as far as it has them.
  if (count != 2 && count != 3 && count != 8)
    CommonUtils::LogError(TextFormat::Format("Unknown room chest rewards count {0}", count));
  const int32_t index = GroupIndex(count);
  // Dropped first, so a missing group ends in the warning below and not in the previous chest's
  // group being filled.
  m_ShowObj = engine::Ref<engine::GameObject>();
  for (int32_t i = 0; i <= 2; ++i) {
    engine::GameObject* group = NodeViews::Node(go, kGroupPrefix + std::to_string(i));
    if (!group) continue;
    group->SetActive(false);
    if (i == index) m_ShowObj = engine::Ref<engine::GameObject>(group);
  }
  if (!m_ShowObj) {
    CommonUtils::LogWarning(TextFormat::Format("UIRoomChestRewardController: no reward group {0}", index));
    return;
  }
  engine::Transform* slots = m_ShowObj->transform();
  // Hides slots that an earlier, longer reward list may have left on.
  for (int32_t i = 0; i < slots->childCount(); ++i) slots->GetChild(i)->gameObject()->SetActive(false);
  auto raw = UIGetRewardController::GetCommonRewardItemRaw();
  // Rewards beyond the group's number of children are not shown; this affects the display only, as
  // nothing is granted here.
  const size_t shown = std::min(count, static_cast<size_t>(slots->childCount()));
  for (size_t i = 0; i < shown; ++i) {
    // Slot names count from 1, so reward 0 goes into "RewardItem1".
    engine::Transform* slot = slots->Find(kSlotPrefix + std::to_string(i + 1));
    if (!slot) continue;
    slot->gameObject()->SetActive(true);
    // Removes the cells of an earlier layout. Going from the last child down keeps the remaining
    // indexes valid even if a child leaves the list at once.
    for (int32_t c = slot->childCount() - 1; c >= 0; --c) engine::Destroy(slot->GetChild(c)->gameObject());
    if (!raw) continue;
    auto cell = engine::Instantiate(raw, slot, false);
    if (!cell) continue;
    ResData reward = rewards[i];
    UIGetRewardController::FillCommonRewardItem(cell.get(), reward, true);
  }
  // A chest shown again over an opened one shows its new rewards at once.
  if (m_Revealed) m_ShowObj->SetActive(true);
}

void UIRoomChestRewardController::OnJump() { Quenlow::AudioManager::PlaySound("Sfx_chest_jump"); }

// A tap closes only when m_Open is set. Earlier taps replay the opening animation, while the lid
// and the sound each start just once.
void UIRoomChestRewardController::OnCloseClick() {
  HapticService::Vibrate();
  if (m_Closing) return;
  if (m_Open) {
    Close();
    return;
  }
  OpenLid();
  if (!m_SoundOpen) {
    Quenlow::AudioManager::PlaySound("Sfx_chest_open");
    m_SoundOpen = true;
  }
  // Each play marks the chest open when its time is up, so taps during the opening replay it but cannot
  // keep the chest from opening.
  PlayAni(kOpenState, [this] { m_Open = true; });
}

void UIRoomChestRewardController::OpenLid() {
  if (m_LidOpening || m_Revealed) return;  // a tap during the opening replays the chest, not the lid
  m_LidOpening = true;
  // SetData leaves one of the two boxes active, so an inactive big box means the small one is on
  // show.
  engine::GameObject* chest = NodeViews::Node(gameObject(), kBoxBig);
  if (!chest || !chest->activeSelf()) chest = NodeViews::Node(gameObject(), kBox);
  engine::GameObject* lidObject = chest ? NodeViews::Node(chest, kLid) : nullptr;
  auto* lid = lidObject ? dynamic_cast<engine::RectTransform*>(lidObject->transform()) : nullptr;
  // A lid that is missing or not visible cannot carry the reveal, so the rewards are shown
  // directly.
  if (!lid || !lidObject->activeInHierarchy()) {
    Reveal();
    return;
  }
  // The target is relative to where the lid rests: from a height of 20 it rises to 130.
  const engine::Vector2 to = lid->anchoredPosition() + engine::Vector2(0.0f, kLidLift);
  // Tweens run in the player loop's tick, drawn or not, so the rewards show headless too; the lid's
  // destruction with the window ends the sequence without a reveal, as the window is gone.
  auto seq = engine::Sequence::Create();
  seq->Append(engine::tween::DOAnchorPos(lid, to, kLidSeconds)->SetEase(engine::Ease::OutBack));
  seq->Join(engine::tween::DOLocalRotate(lid, engine::Vector3(0.0f, 0.0f, kLidTurn), kLidSeconds));
  seq->SetTarget(lid);
  seq->OnComplete([self = engine::Ref<UIRoomChestRewardController>(this)] {
    if (self) self->Reveal();
  });
}

void UIRoomChestRewardController::Reveal() {
  // The lid can finish after a close has begun; nothing may be revealed then, and Close has
  // already released the bar.
  if (m_Revealed || m_Closing) return;
  m_Revealed = true;
  if (m_ShowObj) m_ShowObj->SetActive(true);
  ReleaseBar(kCountUp);
}

// Unlike a tap, the key does not wait for m_Open. The press is consumed even while a close is
// running.
bool UIRoomChestRewardController::OnBack() {
  if (!m_Closing) {
    HapticService::Vibrate();
    Close();
  }
  return true;
}

void UIRoomChestRewardController::OnCloseWindow(bool destroy) {
  UIWindowController::OnCloseWindow(destroy);
  // Covers a close that did not go through Close. After Close this is a no-op, because the hold
  // flag is already cleared.
  ReleaseBar(0.0f);
}

void UIRoomChestRewardController::Close() {
  // Set before anything else, so taps, the back key and a late lid animation are ignored from here
  // on.
  m_Closing = true;
  ReleaseBar(0.0f);
  // The exchange empties m_CB and moves the callback into the closing lambda, so it runs at most
  // once and does not need the window's members to do so.
  CloseWindowWithinUIMgr(true, [cb = std::exchange(m_CB, nullptr)] {
    if (cb) cb();
  });
}
