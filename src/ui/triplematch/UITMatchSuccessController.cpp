// The triple-match win popup.
#include "ui/triplematch/UITMatchSuccessController.h"

#include "progress/activity/TMWinStreak.h"
#include "ui/winstreak/UIWinStreakMainController.h"
#include "config/tables/TMatchConfigManager.h"
#include "economy/ItemBarModel.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/utils/TextFormat.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchSettlementModel.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "ui/UIManager.h"
#include "ui/triplematch/TMatchPopupBGClickHandler.h"
#include "ui/triplematch/TMatchRewardEntries.h"
#include "ui/triplematch/UITMatchMainCollectItemView.h"
#include "ui/widgets/helpers/NodeViews.h"

// Reads the finished level's time left, turns it into a star count and fills the win window with
// both and the reward list. OnOpenWindow sets starCnt first, because the sound and the star icons
// read it. The play button, the handler added in PrivateAwake and the back key all go through
// OnCloseClick, which acts once and leads to the win-streak window or the lobby.
UITMatchSuccessController* UITMatchSuccessController::Open() {
  return UIManager::Instance()->OpenWindowWithType<UITMatchSuccessController>(Path, nullptr, UIWindowType::PopupTip,
                                                                             UIWindowLayer::Tips);
}

void UITMatchSuccessController::PrivateAwake() {
  gameObject()->AddComponent<TMatchPopupBGClickHandler>()->handle = [this] { OnCloseClick(); };
}

void UITMatchSuccessController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  // Without a running level, or without its data, both times fall back to 0 and the window still
  // opens, showing 00:00.
  auto* controller = TMatchSystem::LevelController;
  auto data = controller ? controller->LevelData() : nullptr;
  float lastTimes = data ? data->LastTimes : 0.0f;
  int32_t levelTimes = data && data->layoutCfg ? data->layoutCfg->LevelTimes : 0;
  // Must come before PlayStarSound and ShowStar, which would otherwise use the count left from
  // before.
  starCnt = TMatchSettlementModel::GetStarCnt(levelTimes, lastTimes);
  PlayStarSound();
  AddClickListener("Root/PlayButton/Button", [this] { OnCloseClick(); });
  ShowTime(lastTimes);
  ShowStar(levelTimes);
  RefreshGetRewardShow();
  // An empty layout over the currency bar hides it while the window is up.
  ItemBarModel::Instance()->Show(this, nullptr, nullptr, nullptr);
  // The result record for the lobby was stored with the win's own save commit.
}

void UITMatchSuccessController::PlayStarSound() {
  // A count other than 1 or 2 takes the third sound.
  const char* sound = starCnt == 1 ? "Yx_Success_1" : starCnt == 2 ? "Yx_Success_2" : "Yx_Success_3";
  TMatchModel::Instance()->PlaySound(sound, false);
}

void UITMatchSuccessController::ShowTime(float lastTimes) {
  // The fraction is dropped and a negative time counts as 0: 125.9 gives 125, shown as 02:05.
  int32_t seconds = std::max(0, static_cast<int32_t>(lastTimes));
  NodeViews::SetText(gameObject(), "Root/InsideGroup/Time/TimeText",
                     TextFormat::Format("{0:D2}:{1:D2}", seconds / 60, seconds % 60));
}

void UITMatchSuccessController::ShowStar(int32_t levelTimes) {
  // The first star has no switch, since a win has at least that one; with starCnt 2, Stars2 lights
  // up and Stars3 stays dark.
  NodeViews::Show(gameObject(), "Root/StarsGroup/Stars2/Icon", starCnt > 1);
  NodeViews::Show(gameObject(), "Root/StarsGroup/Stars3/Icon", starCnt > 2);
  // Each star under the time left it takes, as a player reads it: any win, over 33 s, over 66 s.
  auto* words = LocalizationManager::Instance();
  for (const auto& star : TMatchSettlementModel::StarTimesLeft(levelTimes)) {
    auto label = TextFormat::Format("Root/StarsGroup/Stars{0}/PlayText", star.stars);
    NodeViews::SetText(gameObject(), label,
                       star.moreThanSeconds <= 0
                           ? words->GetLocalizedString("UI_tm_star_any_win")
                           : TextFormat::Format(words->GetLocalizedString("UI_tm_star_time_left"), star.moreThanSeconds));
  }
}

void UITMatchSuccessController::RefreshGetRewardShow() {
  rewardList = TMatchSettlementModel::RewardList(UITMatchMainCollectItemView::collectItems);
  // Hidden before the list is tested, so an empty list does not leave this node on screen.
  NodeViews::Show(gameObject(), "Root/InsideGroup/Items/Items", false);
  if (rewardList.empty()) {
    // With no items to list, the time moves to its parent's origin and no entries are built.
    if (auto* time = FindObj("Root/InsideGroup/Time")) time->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    return;
  }
  TMatchRewardEntries::Build(gameObject(), rewardList, kTwoRowHeight, copies_);
}

void UITMatchSuccessController::OnCloseClick() {
  // leaving_ is not reset, so a second tap or a back key after the first does nothing and the
  // lobby is not asked for twice.
  if (leaving_) return;
  leaving_ = true;
  // From here on no member is used, so the steps below still work if closing destroys the window.
  CloseWindowWithinUIMgr(true);
  // A won level of a running win-streak challenge first plays its result.
  if (Activity::TMWinStreak::Model::Instance()->IsCanPopOnGameWin()) {
    // The win-streak window takes over the way out, so BackToLobby is not called on this path.
    UIWinStreakMainController::Open(0);
    return;
  }
  TMatchSettlementModel::BackToLobby(true, 0);
}

void UITMatchSuccessController::OnCloseWindow(bool) {
  if (ItemBarModel::HasInstance()) ItemBarModel::Instance()->Hide(this);
}

// Repeats the hide of OnCloseWindow for a window that is destroyed without being closed.
void UITMatchSuccessController::OnDestroy() {
  if (ItemBarModel::HasInstance()) ItemBarModel::Instance()->Hide(this);
}

bool UITMatchSuccessController::OnBack() {
  OnCloseClick();
  return true;
}

ENGINE_REGISTER_COMPONENT(UITMatchSuccessController, UIWindowController);
