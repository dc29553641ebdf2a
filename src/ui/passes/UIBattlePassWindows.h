// The points passes' small windows: the golden-pass purchase, its success, the help, the box reward with its
// slot table, and the triple-match pass's revive gift pack that the level-failure windows hold.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "ui/UIWindow.h"
#include "ui/passes/PassViews.h"
#include "ui/triplematch/UITMatchGetRewardView.h"

struct BuyGoldenTicketParams : UIWindowData {
  // 0 an ordinary opening; 1 and 2 the revive gift pack of the time-out and out-of-space windows.
  int32_t sourceType = 0;
};

// The golden-pass purchase: the pass's paid rewards, its price and the time left; closes on the store's
// success for its own product and opens the success window.
template <class Pass>
class UIPassBuyWindow : public UIWindow {
 public:
  using Model = typename Pass::Model;
  void OnCloseButtonClicked() { CloseWindowWithinUIMgr(true); }
  void OnConfirmButtonClicked();
  virtual void RefreshRewardUI() = 0;

  engine::Ref<engine::Button> closeButton, confirmButton;
  engine::Ref<engine::GameObject> tagRewardGroup, normalItem;
  engine::Ref<engine::Image> tagIcon;
  engine::Ref<engine::Text> timerText, priceText, coinText;
  int32_t sourceType = 0, shopId = 0;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  void OnOpenWindow(const WindowArgs& args) override;
  void Update() override;
  void OnDestroy() override;

 protected:
  // Empties the reward list but its hidden template row; false without the template.
  bool ClearRewardList();
  void AddRewardRow(std::shared_ptr<engine::Sprite> icon, const std::string& count);

 private:
  virtual void OpenSuccess() = 0;
  void OnBuySuccess(Framework::BaseEvent& e);
  void FitBanner();
  Framework::EventListener buyListener;
  bool listening_ = false;
  uint64_t shownSeconds_ = UINT64_MAX;
};

class UIBattlePassBuyController : public UIPassBuyWindow<TMPassView> {
 public:
  static inline const std::string Path = "TMBattlePass/Prefabs/UIBattlePassBuy";
  static UIBattlePassBuyController* Open(std::shared_ptr<BuyGoldenTicketParams> params);
  // Items by id; coins (type 201) in the coin slot, timed items left out.
  void RefreshRewardUI() override;

 private:
  void OpenSuccess() override;
};

class UIHVBattlePassBuyController : public UIPassBuyWindow<HVPassView> {
 public:
  static inline const std::string Path = "HVBattlePass/Prefabs/UIHVBattlePassBuy";
  static UIHVBattlePassBuyController* Open();
  // Resources by id; coins in the coin slot, and of the rest only the unlimited pre-level items.
  void RefreshRewardUI() override;

 private:
  void OpenSuccess() override;
};

// A window that cannot be closed until `time` has run out: the purchase success (1 s) and the help (2.5 s).
class UIBattlePassTimedWindow : public UIWindowController {
 public:
  void OnCloseButton();
  bool OnBack() override;
  float time = 0.0f;
  engine::Ref<engine::Button> closeButton;

 protected:
  void Update() override;
  // Closable after `seconds`, by the button at `closePath` or the back key.
  void Hold(float seconds, const std::string& closePath);
};

class UIBattlePassBuyRewardController : public UIBattlePassTimedWindow {
 public:
  static inline const std::string Path = "TMBattlePass/Prefabs/UIBattlePassBuyReward";
  static UIBattlePassBuyRewardController* Open();

 protected:
  void PrivateAwake() override;
};

class UIBattlePassHelpController : public UIBattlePassTimedWindow {
 public:
  static inline const std::string Path = "TMBattlePass/Prefabs/UIBattlePassHelp";
  static UIBattlePassHelpController* Open();

 protected:
  void PrivateAwake() override;
};

class UIHVBattlePassBuyRewardController : public UIBattlePassTimedWindow {
 public:
  static inline const std::string Path = "HVBattlePass/Prefabs/UIHVBattlePassBuyReward";
  static UIHVBattlePassBuyRewardController* Open();

 protected:
  void PrivateAwake() override;
};

class UIHVBattlePassHelpController : public UIBattlePassTimedWindow {
 public:
  static inline const std::string Path = "HVBattlePass/Prefabs/UIHVBattlePassHelp";
  static UIHVBattlePassHelpController* Open();

 protected:
  void PrivateAwake() override;
};

struct TMBattlePassRewardViewParam : TMatchGetRewardParam {
  int32_t boxType = 0;
};

// The contents of a reward box: one to seven rewards in the slots of the table below, granted once with the
// claim they settle, whether the player continues or presses back.
class UIBattlePassRewardController : public UITMatchGetRewardView {
 public:
  static inline const std::string Path = "TMBattlePass/Prefabs/UIBattlePassReward";
  // Slots used, in the order of the rewards, by the number of rewards (1 to 7).
  static const std::vector<int32_t>& showOrder(size_t rewards);
  static UIBattlePassRewardController* Open(std::shared_ptr<TMBattlePassRewardViewParam> param);
  // Shows the slots of `rewards` rewards below `rewardRoot` ("UICommonItem1" to "UICommonItem7") and answers
  // them in the order of the rewards; the others are hidden.
  static std::vector<engine::GameObject*> ShowSlots(engine::GameObject* rewardRoot, size_t rewards);
  // The four pictures of the box kind under "Root/BoxGroup".
  static void ShowBoxPictures(engine::GameObject* window, int32_t boxType);
  // Grants the items and runs the close action (the claim's record) in one save commit, once.
  void Settle();
  bool OnBack() override;

  engine::Ref<engine::Image> gradeImage, gradeOnImage, gradeOffImage, gradeMaskImage;

 protected:
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  void OnCloseWindow(bool destroy) override;
  using UITMatchGetRewardView::OnOpenWindow;

 private:
  void OnContinue();
  bool settled_ = false;
};

namespace TMBattlePass {
// The golden-pass offer inside the time-out (1) and out-of-space (2) windows.
class UIBattlePassReviveGiftPack : public engine::Behaviour {
 public:
  void Init(int32_t showReason);
  void OnBuyClick();
  int32_t _showReason = 0;
  engine::Ref<engine::Button> _buyButton;
  engine::Ref<engine::Image> _propIcon;
  engine::Ref<engine::Text> _descText;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Framework::EventListener buyListener;
  bool listening_ = false;
};
}  // namespace TMBattlePass
