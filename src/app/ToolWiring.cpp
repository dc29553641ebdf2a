// The window and start-up operations the testers' tools of a debug build ask for by name: reward windows to
// try, message boxes, the touch mask and the waiting window for a few seconds, hiding a window by path, the
// quit, rate-us and force-server confirmations, the mission-chain check and the transition into a level.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/SceneFsm.h"
#include "app/TarvelDataUtils.h"
#include "app/UIInterface.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/ToolHooks.h"
#include "framework/core/UINameConst.h"
#include "framework/scene/SceneNavigator.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/ResData.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/roomdecor/UIRoomChestRewardController.h"
#include "ui/homefly/UIRewardFlyController.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIGetRewardController.h"
#include "ui/windows/UIMsgBoxController.h"
#include "ui/windows/UITouchMaskController.h"
#include "ui/windows/UITransitionController.h"

namespace {

using Framework::ToolHooks;

std::string Text(const std::string& key) { return LocalizationManager::Instance()->GetLocalizedString(key); }

// The rewards the reward windows are tried with: 500 diamonds, 30 unlimited bombs, an hour of unlimited energy.
std::vector<ResData> SampleRewards() {
  std::vector<ResData> rewards;
  for (auto [id, amount] : {std::pair{101, "500"}, std::pair{9, "30"}, std::pair{302, "3600"}}) {
    ResData r;
    r.id = id;
    r.num.Init(amount);
    rewards.push_back(r);
  }
  return rewards;
}

void Later(float seconds, std::function<void()> action) {
  TarvelDataUtils::TransformDelayWork(UIRoot::Instance()->transform(), seconds, std::move(action));
}

UIMainGroupController* MainGroup() {
  return UIManager::Instance()->GetOpenedWindowByPath<UIMainGroupController>(UINameConst::UIMainGroup);
}

const bool wired = [] {
  ToolHooks::Set("RewardTest", [](const std::string&) {
    UIGetRewardController::Show(SampleRewards(), nullptr, 0, "", "", "", "");
  });
  ToolHooks::Set("RoomChestTest",
                 [](const std::string&) { UIRoomChestRewardController::Show(SampleRewards(), true, nullptr); });
  // A message box whose content is the localised text of the key.
  ToolHooks::Set("ShowMsgBox", [](const std::string& key) {
    UIMsgBoxController::PopupInfo info;
    info.content = Text(key);
    UIInterface::Instance()->ShowMsgBox(info);
  });
  // The common confirm window with a text as it is (a tool's answer), and its OK button alone.
  ToolHooks::Set("ShowConfirmText", [](const std::string& text) {
    auto data = std::make_shared<NoticeUIData>();
    data->DescString = text;
    CommonUtils::OpenCommonConfirmWindow(data);
  });
  ToolHooks::Set("PopupUITouchMask", [](const std::string&) {
    UITouchMaskController::ShowMask(20);
    Later(3.0f, [] {
      UITouchMaskController::HideMask();
      CommonUtils::Log("Hide UITouchMask By Nature");
    });
  });
  ToolHooks::Set("TestTarvelGuide", [](const std::string&) {
    auto data = std::make_shared<NoticeUIData>();
    data->DescString = Text("&key.UI_game_level_tips_1");
    data->OKButtonText = Text("&key.UI_gallery_go_level");
    data->OKCallback = [] {};
    CommonUtils::OpenCommonConfirmWindow(data);
  });
  ToolHooks::Set("BuyShopId", [](const std::string& path) { UIManager::Instance()->CloseWindow(path, false); });
  ToolHooks::Set("OpenQuitWindow", [](const std::string&) { TarvelDataUtils::Instance()->OpenQuitGame(nullptr); });
  ToolHooks::Set("OpenRateUsWindow", [](const std::string&) { UIInterface::Instance()->ShowRateUsUI(false); });
  ToolHooks::Set("showwaiting", [](const std::string&) {
    Global::ShowUIWaiting(5.0f, nullptr);
    Later(3.0f, [] { Global::HideUIWaiting(); });
  });
  ToolHooks::Set("OpenComingSoon", [](const std::string&) {
    Framework::EventDispatcher::Instance()->DispatchEvent("CLOSE_LEVEL_PROPERY_WINDOW");
    UIMsgBoxController::PopupInfo info;
    info.title = Text("&key.UI_POPUP_MESSAGE_Title");
    info.content = Text("UI_map_last_restaurant");
    info.txtOk = Text("&key.UI_button_ok");
    info.onButtonOk = [] { UIMainGroupController::TryAnimShow(true); };
    info.onButtonCancel = [] { UIMainGroupController::TryAnimShow(true); };
    UIInterface::Instance()->ShowMsgBox(info);
  });
  ToolHooks::Set("OpenForceServerWindow", [](const std::string&) {
    auto data = std::make_shared<NoticeUIData>();
    data->DescString = Text("&key.UI_profile_force_use_server_profile_desc");
    data->HasCloseButton = false;
    data->IsLockSystemBack = true;
    data->IsHighSortingOrder = true;
    data->OKCallback = [] {
      if (SceneFsm::mInstance) SceneFsm::mInstance->ClientInited = false;
      Framework::SceneNavigator::BackToLogin();
      LocalizationManager::Instance()->MatchLanguage();
    };
    CommonUtils::OpenCommonConfirmWindow(data);
  });
  // The coin fly window with "+" and the amount.
  ToolHooks::Set("FlyCoinTest", [](const std::string& amount) {
    if (auto* fly = dynamic_cast<UIRewardFlyCoinController*>(UIManager::Instance()->OpenWindow("Common/UIRewardFlyCoin")))
      fly->SetCoin(std::atoi(amount.c_str()));
  });
  ToolHooks::Set("CheckMissionChainComplete", [](const std::string&) {
    if (UIMainGroupController* group = MainGroup()) group->CheckMissionChainComplete();
  });
  // Into the match-3 scene under the transition window, the open windows remembered.
  ToolHooks::Set("PlayLevel", [](const std::string&) {
    UIManager::Instance()->SaveExistWindows();
    UITransitionController::Show([] { Framework::SceneNavigator::ChangeScene(SceneType::MatchGame); });
  });
  return true;
}();

}  // namespace
