// Reward window: one-by-one appearance of what was granted, tap to close.
#include "ui/windows/UIGetRewardController.h"

#include "services/HapticService.h"
#include "economy/RewardGrant.h"
#include "economy/UserData.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Graphic.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UITouchMaskController.h"

namespace {
using NodeViews::SetText;
// Presents granted rewards one at a time and calls the caller back after the closing tap. Show
// opens the window and passes the list to SetReward, which grants it if asked and starts the
// Appear coroutine. Appear fills one item per interval, then unlocks the tap that leads to
// OnCloseClick. A touch mask taken in PrivateAwake blocks input meanwhile, and _maskHeld makes
// sure this window gives it back at most once.
void SetActive(engine::GameObject* item, const std::string& path, bool active) { NodeViews::Show(item, path, active); }
void SetIcon(engine::GameObject* item, const std::string& path, int32_t id) {
  NodeViews::SetSprite(item, path, UserData::GetResourceIcon(static_cast<ResourceId>(id)));
}
}  // namespace

UIGetRewardController* UIGetRewardController::Show(const std::vector<ResData>& rewards, std::function<void()> finishCB,
                                                   int32_t reason, const std::string& data1, const std::string& data2,
                                                   const std::string& data3, const std::string& data4, bool grant) {
  // A failed opening and a window of another type both give null here and take the branch below.
  auto* window = dynamic_cast<UIGetRewardController*>(UIManager::Instance()->OpenWindow(UINameConst::UIGetReward, {}));
  if (!window) {
    // Without the window the rewards are still the player's, and the caller still goes on.
    if (grant) RewardGrant::Grant(rewards, reason, data1, data2, data3, data4);
    if (finishCB) finishCB();
    return nullptr;
  }
  window->SetReward(rewards, reason, data1, data2, data3, data4, grant);
  // Set in time although Appear has already started, since FinishCB is read only when a tap
  // reaches OnCloseClick.
  window->FinishCB = std::move(finishCB);
  return window;
}

void UIGetRewardController::PrivateAwake() {
  if (auto* t = transform()->Find("Root/RewardGroup")) m_RewardRoot = engine::Ref<engine::Transform>(t);
  if (auto* go = FindObj("Root/TapButton")) {
    m_TextTapGO = engine::Ref<engine::GameObject>(go);
    BindEvent("Root/TapButton", [this] { OnCloseClick(); });
    // Hidden until Appear has shown the last item.
    go->SetActive(false);
  }
  if (auto* go = FindObj("Root/Title")) m_Title = go->GetComponent<engine::Text>();
  if (auto* go = FindObj("Root/TextHint")) m_SubTitle = go->GetComponent<engine::Text>();
  UITouchMaskController::ShowMask(20);
  // Records the one mask request this window has made, for ReleaseMask to undo.
  _maskHeld = true;
  Quenlow::AudioManager::PlaySound("Sfx_common_reward_page_show");
}

void UIGetRewardController::SetReward(const std::vector<ResData>& rewards, int32_t reason, const std::string& data1,
                                      const std::string& data2, const std::string& data3, const std::string& data4,
                                      bool grant) {
  if (grant) RewardGrant::Grant(rewards, reason, data1, data2, data3, data4);
  StartCoroutine(Appear(rewards));
}

// The list is taken by value because the coroutine outlives the call: after the first wait a
// reference to the caller's vector could dangle.
engine::Routine UIGetRewardController::Appear(std::vector<ResData> rewards) {
  auto raw = GetCommonRewardItemRaw();
  auto effect = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(AppearEffectPath);
  for (auto& reward : rewards) {
    // Without the prefab or the root no item is built, but the sound and the wait still run, so
    // the window always reaches the state where it can be closed.
    if (raw && m_RewardRoot) {
      auto item = engine::Instantiate(raw, m_RewardRoot.get(), false);
      if (item) {
        item->transform()->SetLocalScale(engine::Vector3(1.25f, 1.25f, 1));
        FillCommonRewardItem(item.get(), reward, true);
        // Switched on only after filling, so the prefab's placeholder content is not seen.
        item->SetActive(true);
        if (effect)
          if (auto fx = engine::Instantiate(effect, item->transform(), false)) fx->transform()->SetAsFirstSibling();
      }
    }
    Quenlow::AudioManager::PlaySound("Sfx_common_reward_show");
    // The wait follows the last item too: four rewards take 4 x 0.5 = 2 seconds before the tap is
    // accepted.
    co_await engine::WaitForSeconds{kRewardInterval};
  }
  if (m_TextTapGO) m_TextTapGO->SetActive(true);
  _canClick = true;
  // With no appear animation nothing else would lift the mask, and it would swallow the tap that closes.
  if (!HasAppearAnimation()) ReleaseMask();
}

void UIGetRewardController::SetCustomeTitle(const std::string& title, const std::string& subTitle) {
  // An empty string means the layout's own text stays.
  if (!title.empty() && m_Title) m_Title->SetText(title);
  if (!subTitle.empty() && m_SubTitle) m_SubTitle->SetText(subTitle);
}

void UIGetRewardController::ShowEffect() {
  if (auto* go = FindObj("Root/vfx_BoxReward_001")) go->SetActive(true);
}

void UIGetRewardController::OnCloseClick() {
  // Refuses taps while items are still appearing, and a second tap during closing, which could run
  // the caller's follow-up twice.
  if (!_canClick || _closing) return;
  _closing = true;
  HapticService::Vibrate();
  // The follow-up is copied into the callback, so it can run after the window and its FinishCB
  // member are destroyed.
  CloseWindowWithinUIMgr(true, [cb = FinishCB] {
    if (cb) cb();
  });
}

std::shared_ptr<engine::Prefab> UIGetRewardController::GetCommonRewardItemRaw() {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(RewardItemPath);
}

void UIGetRewardController::FillCommonRewardItem(engine::GameObject* item, ResData& reward, bool alwaysShowNumber) {
  if (!item) return;
  auto rid = static_cast<ResourceId>(reward.id);
  // Timed rewards use the InfiniteGroup part of the item and ignore alwaysShowNumber; the amount
  // is shown in every case.
  if (UserData::IsTimeResource(rid)) {
    SetActive(item, "InfiniteGroup", true);
    SetActive(item, "Icon", false);
    SetActive(item, "Text", false);
    SetIcon(item, "InfiniteGroup/Icon", reward.id);
    // Chooses between two labels: unlimited pre-items get the infinity icon with Text, other timed
    // rewards get TextCenter alone. The amount is written to the label left visible.
    bool unlimitedPreItem = UserData::IsUnlimitPreItem(rid);
    SetActive(item, "InfiniteGroup/IconInfinite", unlimitedPreItem);
    SetActive(item, "InfiniteGroup/Text", unlimitedPreItem);
    SetActive(item, "InfiniteGroup/TextCenter", !unlimitedPreItem);
    SetText(item, unlimitedPreItem ? "InfiniteGroup/Text" : "InfiniteGroup/TextCenter", reward.NumString(""));
    return;
  }
  // Both branches set the groups explicitly, so an item filled before with the other kind of
  // reward comes out right.
  SetActive(item, "InfiniteGroup", false);
  SetActive(item, "Icon", true);
  SetIcon(item, "Icon", reward.id);
  SetText(item, "Text", reward.NumString("x"));
  // With alwaysShowNumber false a count of 1 hides the number and a count of 2 shows it.
  SetActive(item, "Text", alwaysShowNumber || reward.num.Num() > 1);
}

bool UIGetRewardController::HasAppearAnimation() const {
  // A missing animator or a current state of zero length counts as no animation, and Appear then
  // lifts the mask itself.
  return m_Animator && m_Animator->GetCurrentAnimatorStateInfo(0).length > 0;
}

void UIGetRewardController::ReleaseMask() {
  // Appear, the end of the appear animation and the close may all call this. Only the first call
  // passes, so another window's request is not taken off by a repeat.
  if (!_maskHeld) return;
  _maskHeld = false;
  // Taps on the mask may have lifted it already.
  if (UITouchMaskController::OutstandingRequests() > 0) UITouchMaskController::HideMask();
}

void UIGetRewardController::OnAppearAnimFinished() {
  UIWindow::OnAppearAnimFinished();
  ReleaseMask();
}

void UIGetRewardController::OnCloseWindow(bool destroy) {
  UIWindow::OnCloseWindow(destroy);
  // Covers a close that comes before the animation has ended, which would otherwise leave the mask
  // over the screen.
  ReleaseMask();
}

ENGINE_REGISTER_COMPONENT(UIGetRewardController, UIWindow);
