// What the start-up tells the models of the windows that show them: the room's finish and chest windows, the
// download-finished notice, the intro video's stage, the guide's overlay and the window operations a guide step
// may run, the windows a purchase shows, the items' buy window, the pass's purchase window and revive offer, the window of the activities' debug text, the
// window requests of the models and the window camera of the screen helpers.
#include "progress/activity/TMWinStreak.h"
#include "ui/winstreak/UIEntrance.h"
#include "ui/winstreak/UIWinStreakMainController.h"
#include "ui/winstreak/UIWinStreakWaitController.h"
#include <memory>
#include <string>
#include <vector>

#include "app/AppInfo.h"
#include "analytics/QLBI.h"
#include "app/SaveProgressController.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/ServiceHooks.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "home/Room.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "home/story/CGVideoManager.h"
#include "home/story/StorySubSystem.h"
#include "monetisation/PurchaseShopSubSystem.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/StrategySubSystem.h"
#include "monetisation/passes/HVBattlePass.h"
#include "monetisation/passes/TMBattlePass.h"
#include "progress/activity/Model.h"
#include "progress/guide/GuideActionRegistry.h"
#include "progress/guide/GuideSubSystem.h"
#include "sdk/asset/HeldBundle.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/UIWindow.h"
#include "ui/match3/UIGameBeginController.h"
#include "ui/UIWindowPortServer.h"
#include "ui/guide/GuideOverlayView.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/home/roomdecor/UIRoomChestRewardController.h"
#include "ui/home/roomdecor/UIRoomDecorController.h"
#include "ui/home/roomdecor/UIRoomDecorFinishController.h"
#include "ui/home/UISetController.h"
#include "ui/homefly/UIDownLoadFinishController.h"
#include "triplematch/TMatchReviveModel.h"
#include "ui/homefly/UIDownLoadingController.h"
#include "ui/match3/UIMatchBuyPropsController.h"
#include "ui/match3/UIMatchBuyPropsADSController.h"
#include "ui/lives/UIMoreLivesInfiniteController.h"
#include "ui/passes/UIBattlePassMainController.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIGetRewardController.h"
#include "ui/windows/UIWaitingController.h"

namespace {

// A held bundle that did not read is fetched again by the room updater.
void RefetchSetAside(const std::string& bundleName) {
  if (ResourceUpdateSubSystem::HasInstance()) ResourceUpdateSubSystem::Instance()->RefetchSetAside(bundleName);
}

// A room's chest shown while a story is playing opens once the story is over; its rewards are granted already
// and the currency bar keeps the old counts until the chest shows them.
engine::Routine ShowChestAfterStory(std::vector<ResData> rewards, bool isSmall, std::function<void()> then) {
  co_await engine::WaitUntil{[] { return !StorySubSystem::HasInstance() || !StorySubSystem::Instance()->IsShowing(); }};
  UIRoomChestRewardController::Show(rewards, isSmall, std::move(then));
}

void WireHome() {
  QuenlowSDK::Asset::HeldBundle::OnSetAside = &RefetchSetAside;
  Room::ShowRoomFinish = [](std::function<void()> closeCB) { UIRoomDecorFinishController::Show(std::move(closeCB)); };
  Room::ShowChestRewards = [](const std::vector<ResData>& rewards, bool isSmall, std::function<void()> then) {
    if (StorySubSystem::HasInstance() && StorySubSystem::Instance()->IsShowing()) {
      UIRoomChestRewardController::HoldBar(rewards);
      Framework::CoroutineManager::Instance()->StartCoroutine(ShowChestAfterStory(rewards, isSmall, std::move(then)));
      return;
    }
    UIRoomChestRewardController::Show(rewards, isSmall, std::move(then));
  };
  ResourceUpdateSubSystem::FinishRoomNotice = &UIDownLoadFinishController::OnNewestRoomDownloaded;
  // The intro video plays over the window root, behind the world root's black cover.
  CGVideoManager::SetStage({
      [] { return UIRoot::Instance()->mRoot ? UIRoot::Instance()->mRoot->transform() : nullptr; },
      []() -> engine::GameObject* {
        auto& world = UIRoot::Instance()->worldRoot;
        engine::Transform* mask = world ? world->transform()->Find("BlackMask") : nullptr;
        return mask ? mask->gameObject() : nullptr;
      },
  });
}

void WireGuide() {
  GuideSubSystem::SetOverlayFactory(&MakeGuideOverlayView);
  GuideActionRegistry::Bind(GuideActionRegistry::AnyWindow, "SimulateButtonClick",
                            [](engine::Component& c, const std::string& path) {
                              if (auto* begin = dynamic_cast<UIGameBeginController*>(&c))
                                begin->GuideButtonClick(path);
                              else if (auto* w = dynamic_cast<UIWindow*>(&c))
                                w->SimulateButtonClick(path);
                            });
  // A row of choices in the hole: the one the touch landed on (nearest to it), not a fixed one.
  GuideActionRegistry::Bind(GuideActionRegistry::AnyWindow, "SimulateButtonClickUnderTouch",
                            [](engine::Component& c, const std::string& path) {
                              auto* w = dynamic_cast<UIWindow*>(&c);
                              auto& guideRoot = UIRoot::Instance()->guideRoot;
                              if (!w || !guideRoot) return;
                              const engine::Vector2 at = GuideSubSystem::Instance()->TouchPoint();
                              w->SimulateButtonClickNear(path, guideRoot->transform()->TransformPoint(
                                                                   engine::Vector3(at.x, at.y, 0.0f)));
                            });
  // A bubble or the purchase panel's buy button, by name.
  GuideActionRegistry::Bind("UIDecorationMain", "GuideClickBubble", [](engine::Component& c, const std::string& p) {
    if (auto* w = dynamic_cast<UIDecorationMainController*>(&c)) w->GuideClickBubble(p);
  });
  GuideActionRegistry::Bind("UIDecorationMain", "GuideClickBuyNode", [](engine::Component& c, const std::string& p) {
    if (auto* w = dynamic_cast<UIDecorationMainController*>(&c)) w->GuideClickBuyNode(p);
  });
  // A listed node, by its id.
  GuideActionRegistry::Bind("UIRoomDecor", "SimBuy", [](engine::Component& c, const std::string& id) {
    if (auto* w = dynamic_cast<UIRoomDecorController*>(&c)) w->SimBuy(id);
  });
}

void WirePurchase() {
  PurchaseSubSystem::Serve({
      [](float timeOut) { WaitingManager::Instance()->OpenWindow(timeOut, nullptr); },
      [] { WaitingManager::Instance()->CloseWindow(); },
      [](const std::string& desc, const std::string& title, const std::string& button) {
        auto data = std::make_shared<NoticeUIData>();
        data->DescString = desc;
        data->TitleText = title;
        data->OKButtonText = button;
        CommonUtils::OpenCommonConfirmWindow(data);
      },
      [](const std::vector<ResData>& rewards, int32_t reason, const std::string& data1, const std::string& data2,
         std::function<void()> onClose) {
        // The purchase granted and kept them before: the window only shows them.
        UIGetRewardController::Show(rewards, std::move(onClose), reason, data1, data2, "", "");
      },
  });
  // The endless shop grants before it shows: its reward window only shows.
  static engine::Ref<UIGetRewardController> endlessReward;
  PurchaseShopSubSystem::Serve({
      [](const std::vector<ResData>& rewards, std::function<void()> onClose) {
        endlessReward = engine::Ref<UIGetRewardController>(UIGetRewardController::Show(
            rewards, std::move(onClose), static_cast<int32_t>(ItemChangeReason::Endlessshop), "", "", "", ""));
      },
      [] {
        if (endlessReward && endlessReward->IsWindowOpened()) endlessReward->CloseWindowWithinUIMgr(true);
      },
  });
  StrategySubSystem::ServeWindows({
      [](int32_t rv, std::function<void(bool)> close_cb, bool with_limit) {
        if (!UIMatchBuyPropsADSController::Show(rv, close_cb, with_limit) && close_cb) close_cb(false);
      },
      [](int32_t id, std::function<void(bool)> close_cb) { UIMatchBuyPropsController::Show(id, std::move(close_cb)); },
      [](const EnergyFillStrategyJson& step, std::function<void()> suc, std::function<void()> fail) {
        UIMoreLivesInfiniteController::Show(step, std::move(suc), std::move(fail));
      },
  });
  TMBattlePass::Model::ServeBuyWindow([](int32_t sourceType) {
    std::shared_ptr<BuyGoldenTicketParams> params;
    if (sourceType != 0) {
      params = std::make_shared<BuyGoldenTicketParams>();
      params->sourceType = sourceType;
    }
    UIBattlePassBuyController::Open(params);
  });
  HVBattlePass::Model::ServeMainWindow([] { UIHVBattlePassMainController::Open(); });
  TMatchReviveModel::PassReviveCanShow = [] { return TMBattlePass::Model::Instance()->ReviveCanShow(); };
}

[[maybe_unused]] const bool kWired = [] {
  Framework::WindowPort::Serve(UIWindowPortServer());
  Framework::ServiceHooks::SetUICameraSource([] { return UIRoot::Instance()->mUICamera.get(); });
  WireHome();
  WireGuide();
  WirePurchase();
  // The win streak's windows and lobby entrance; what its lobby task opens holds the queue until it closes.
  Activity::TMWinStreak::Model::Served() = {
      [] {
        UIWinStreakWaitController::HoldLobbyTask();
        UIWinStreakWaitController::Open();
      },
      [](int32_t failReason) {
        UIWinStreakWaitController::HoldLobbyTask();
        UIWinStreakMainController::Open(failReason);
      },
      &Activity::TMWinStreak::UIEntrance::Create};
  // The settings views show the build's number and branch and report a successful binding.
  UISetController::BuildInfoSource = [] {
    return UISetController::BuildInfo{AppInfo::Instance()->JenkinsBuildNumber, AppInfo::Instance()->GitBranchName};
  };
  UISetController::SendLoginEvent = [] { SaveProgressController::SendLoginEvent(); };
  // Over the closed debug window.
  Activity::Model::ShowDebugText = [](const std::string& text) {
    auto data = std::make_shared<NoticeUIData>();
    data->DescString = text;
    CommonUtils::OpenCommonConfirmWindow(data);
    UIManager::Instance()->CloseWindow(UINameConst::UITMatchDebugUI, true);
  };
  engine::Application::AddResetHook([] {
    UIDownLoadingController::IsShow = false;
    ResourceUpdateSubSystem::FinishRoomNotice = &UIDownLoadFinishController::OnNewestRoomDownloaded;
      QuenlowSDK::Asset::HeldBundle::OnSetAside = &RefetchSetAside;
  });
  return true;
}();

}  // namespace
