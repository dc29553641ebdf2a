// The shared reward window: shows what the player was just granted, one item after another, and runs the
// caller's follow-up once the window is gone. A caller whose model granted already passes no grant flag; with
// the flag the wallet's reward grant adds and saves the list before the first item shows.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/ui/Text.h"
#include "framework/utils/ResData.h"
#include "ui/UIWindow.h"

class UIGetRewardController : public UIWindow {
 public:
  static inline const std::string RewardItemPath = "Prefabs/UI/Common/RewardItem";
  static inline const std::string AppearEffectPath = "Effect/Prefabs/ep_UI_RewardGroupAppear";
  static constexpr float kRewardInterval = 0.5f;

  // `reason` and the data name the grant (an item-change reason of the analytics messages).
  static UIGetRewardController* Show(const std::vector<ResData>& rewards, std::function<void()> finishCB,
                                     int32_t reason, const std::string& data1 = "", const std::string& data2 = "",
                                     const std::string& data3 = "", const std::string& data4 = "", bool grant = false);
  void SetReward(const std::vector<ResData>& rewards, int32_t reason = 0, const std::string& data1 = "",
                 const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "",
                 bool grant = false);
  void SetCustomeTitle(const std::string& title, const std::string& subTitle);
  void ShowEffect();
  void OnCloseClick();

  static std::shared_ptr<engine::Prefab> GetCommonRewardItemRaw();
  static void FillCommonRewardItem(engine::GameObject* item, ResData& reward, bool alwaysShowNumber);

  std::function<void()> FinishCB;
  bool canClick() const { return _canClick; }
  engine::Transform* rewardRoot() const { return m_RewardRoot.get(); }
  bool holdsTouchMask() const { return _maskHeld; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override { UIWindow::OnOpenWindow(args); }
  using UIWindow::OnOpenWindow;
  void OnAppearAnimFinished() override;
  void OnCloseWindow(bool destroy) override;

 private:
  engine::Routine Appear(std::vector<ResData> rewards);
  bool HasAppearAnimation() const;
  void ReleaseMask();

  bool _canClick = false;
  bool _maskHeld = false;
  bool _closing = false;
  engine::Ref<engine::Transform> m_RewardRoot;
  engine::Ref<engine::GameObject> m_TextTapGO;
  engine::Ref<engine::Text> m_Title;
  engine::Ref<engine::Text> m_SubTitle;
};
