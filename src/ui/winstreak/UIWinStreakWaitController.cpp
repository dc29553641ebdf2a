// The win streak's wait window.
#include "ui/winstreak/UIWinStreakWaitController.h"

#include "analytics/QLBI.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "progress/activity/Utils.h"
#include "progress/activity/TMWinStreak.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "ui/UIManager.h"
#include "ui/winstreak/UIWinStreakMatchController.h"

using WinStreak = Activity::TMWinStreak::Model;

namespace {
// Shared by all win streak windows rather than kept in one of them, because the hold outlives this
// window when a challenge starts. The hook below clears it on an application reset, so an old hold
// cannot finish a task of the next run.
bool lobbyTaskHeld = false;
[[maybe_unused]] const bool kReset = (engine::Application::AddResetHook([] { lobbyTaskHeld = false; }), true);
}  // namespace

void UIWinStreakWaitController::HoldLobbyTask() { lobbyTaskHeld = true; }

void UIWinStreakWaitController::Open() { UIManager::Instance()->OpenActivityWindow(UINameConst::UIWinStreakWait); }

// May be called more than once per visit: only the first call after a hold finishes the task. The
// flag is cleared before the queue moves on, so a new hold taken during that call is not wiped
// out.
void UIWinStreakWaitController::ReleaseLobbyTask() {
  if (!lobbyTaskHeld) return;
  lobbyTaskHeld = false;
  TMatchLobbyTaskSystem::Instance()->FinishCurrentTask();
}

void UIWinStreakWaitController::PrivateAwake() {
  beginGroup = engine::Ref<engine::GameObject>(GetItem("Root/BeginGroup"));
  failedGroup = engine::Ref<engine::GameObject>(GetItem("Root/FailedGroup"));
  beginTimerText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/BeginGroup/TimeGroup/TimeText"));
  failedTimerText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/FailedGroup/TimeGroup/TimeText"));
  beginPrizeText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/BeginGroup/PrizeGroup/NumberText"));
  failedPrizeText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/FailedGroup/PrizeGroup/NumberText"));
  failDescText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/FailedGroup/DescText"));
  BindEvent("Root/CloseButton", [this] { OnCloseClicked(); });
  BindEvent("Root/BeginGroup/ContinueButton", [this] { OnClickedContinueButton(); });
}

void UIWinStreakWaitController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  // Counts for this opening only, whereas isStart stays true once a challenge has been started
  // from this object.
  startedNow = false;
  const std::string prize = TextFormat::Format("{0:N0}", WinStreak::Instance()->RewardCnt());
  if (beginPrizeText) beginPrizeText->SetText(prize);
  if (failedPrizeText) failedPrizeText->SetText(prize);
  tick = 0.0f;
  RefreshUI();
  HideItemBar();
}

// Shows exactly one of the two groups. canStartInCurrentTurn is read only when no start is
// possible, the one case in which UpdateTime looks at it, and both flags must be set before that
// call.
void UIWinStreakWaitController::RefreshUI() {
  auto* model = WinStreak::Instance();
  canStart = model->IsCanStartChallenge();
  if (beginGroup) beginGroup->SetActive(canStart);
  if (failedGroup) failedGroup->SetActive(!canStart);
  if (!canStart) {
    canStartInCurrentTurn = model->IsCanStartInCurrentTurn();
    if (!canStartInCurrentTurn) Activity::Utils::L("UIWait, 当前不可以直接开启挑战 且 waitTime>turnEndTim!");
  }
  UpdateTime();
}

// Writes the turn's time left, the finished term or the wait until the next start, depending on
// the flags from RefreshUI. An invalid model leaves the texts as they are.
void UIWinStreakWaitController::UpdateTime() {
  auto* model = WinStreak::Instance();
  if (!model->IsValid()) return;
  if (canStart) {
    // A turn found over is brought up to date by the first ask; the second tells the new turn's time.
    int64_t left = model->TurnLeftTime();
    if (left < 0) left = model->TurnLeftTime();
    if (beginTimerText) beginTimerText->SetText(CommonUtils::FormatPropItemTime(std::max<int64_t>(left, 0), true));
    return;
  }
  if (!canStartInCurrentTurn) {
    if (failedTimerText)
      failedTimerText->SetText(LocalizationManager::Instance()->GetLocalizedString("&key.UI_lava_finished"));
    return;
  }
  const int64_t t = model->NextChallengeCountDown();
  // A negative countdown means the wait is over, so the flags are read again and the start group
  // can take over. Zero is still shown as a time.
  if (t < 0) {
    RefreshUI();
    return;
  }
  if (failedTimerText) failedTimerText->SetText(CommonUtils::FormatPropItemTime(t, true));
}

void UIWinStreakWaitController::Update() {
  tick += engine::Time::deltaTime();
  // Must pass one second, not just reach it: with frames of 0.25 s the fifth one refreshes, at
  // 1.25. Dropping the remainder does no harm, since the times come from the model and not from
  // tick.
  if (tick <= 1.0f) return;
  tick = 0.0f;
  UpdateTime();
}

void UIWinStreakWaitController::OnClickedContinueButton() {
  auto* model = WinStreak::Instance();
  // Asks the model again, as canStart may date from an earlier refresh and the turn may have ended
  // since.
  if (!model->IsValid() || !model->IsCanStartChallenge()) return;
  model->StartChallenge();
  QLBI::SendGameEvent(GameEventType::GameEventLavaQuestStart, std::to_string(model->CurrentLevel()),
                      std::to_string(TMatchModel::Instance()->GetMainLevel()));
  // Both flags are set before the window closes, so that OnDestroy finds the start and leaves the
  // lobby's task held for the windows that follow.
  isStart = true;
  startedNow = true;
  // Gone at once, before the next window opens: a window closing behind it would, on its end, bring the
  // lobby's window back above the new one (for taps and the back key).
  CloseWindowWithinUIMgr(true, nullptr, true);
  UIWinStreakMatchController::Open();
}

void UIWinStreakWaitController::OnCloseClicked() {
  CloseWindowWithinUIMgr(true);
  // Closed without a start: the lobby's queue goes on (a start hands it on to the windows that follow).
  if (!startedNow) ReleaseLobbyTask();
}

bool UIWinStreakWaitController::OnBack() {
  OnCloseClicked();
  return true;
}

// Catches a window destroyed without OnCloseClicked. After a normal close the hold is already gone
// and this call does nothing.
void UIWinStreakWaitController::OnDestroy() {
  if (!isStart) ReleaseLobbyTask();
}

ENGINE_REGISTER_COMPONENT(UIWinStreakWaitController, UIWindowController);
