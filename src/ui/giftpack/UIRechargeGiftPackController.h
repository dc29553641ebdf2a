// The recharge gift pack's window: the four packs of the chain (bought, on sale, locked), the progress towards
// the final reward, the time left, and the sequence that follows a purchase: the pack's items fly, the bar
// grows, the next pack unlocks, or the completed chain shows its final reward.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "progress/activity/TMRechargeGiftPackModel.h"
#include "ui/UIWindow.h"

namespace Activity::TMRechargeGiftPack {

// One pack of the window, bound to its node.
class UIBundleCell {
 public:
  UIBundleCell(engine::GameObject* root, Base rechargeBaseConfig, std::function<void(int32_t shopId)> onBuyClick);
  // 0 locked, 1 on sale, 2 bought.
  void Refresh(int32_t state);
  void OnBuyButtonClicked();
  engine::Transform* GetItemTr(size_t index) const;
  engine::Transform* CoinTr() const { return _coinTr.get(); }
  const Base& BaseConfig() const { return _rechargeBaseConfig; }
  engine::GameObject* Root() const { return _root.get(); }
  int32_t State() const { return _state; }
  // The pack's bought turn; its length in seconds (0 without its clip).
  float PlayBuySuccessAni();
  void PlayUnlockAni();

 private:
  void Play(const char* state);
  void ShowButtons(bool onSale);

  engine::Ref<engine::GameObject> _root, _buyButton, _buyPriceText, _buyPriceText2, _lockButton, _coinText, _tagGroup,
      _tagNumberText, _rewardGroup, _rewardItem_prefab, _bought;
  engine::Ref<engine::Animator> _animator;
  std::vector<engine::Ref<engine::GameObject>> _itemList;
  engine::Ref<engine::Transform> _coinTr;
  int32_t _state = 0;
  Base _rechargeBaseConfig;
  std::function<void(int32_t)> _onBuyClick;
};

}  // namespace Activity::TMRechargeGiftPack

class UIRechargeGiftPackController : public UIWindowController {
 public:
  static constexpr const char* Path = "TMatchRechargeGiftPack/Prefabs/UIRechargeGiftPack";
  static constexpr float GroupCount = 4.0f;
  static UIRechargeGiftPackController* Open();
  static UIRechargeGiftPackController* Get();
  static void Close();

  void OnBuySuccess(const Activity::TMRechargeGiftPack::Base& baseConfig);
  void OnBuyClick(int32_t shopId);
  void OnCloseClick();
  void ShowFlyTips();
  bool OnBack() override;

  bool IsPlayingAnimation() const { return isPlayingAnimation; }
  std::vector<Activity::TMRechargeGiftPack::UIBundleCell>& Cells() { return _cells; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Init();
  void RefreshTimer();
  engine::Routine SuccessSequence(size_t cell);
  void FlyIcon(engine::GameObject* icon, engine::Transform* to, std::function<void()> arrived);

  engine::Ref<engine::Text> _timerText;
  float _tick = 0.0f;
  engine::Ref<engine::GameObject> _tipsText, _finalRewardText, _flyTips, _giftGroup;
  engine::Ref<engine::Slider> _progressSlider;
  int32_t unlockIndex = 0;
  bool isPlayingAnimation = false;
  std::vector<Activity::TMRechargeGiftPack::UIBundleCell> _cells;
  std::optional<Activity::TMRechargeGiftPack::Recharge> _rechargeConfig;
};
