// The win streak's success window.
#include "ui/winstreak/UIWinStreakSuccessController.h"

#include <algorithm>

#include "economy/ItemFlyModel.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Wait.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/TextFormat.h"
#include "progress/activity/TMWinStreak.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/winstreak/UIWinStreakMainController.h"

using Activity::TMWinStreak::UIMe;
using Activity::TMWinStreak::UIRobot;
using WinStreak = Activity::TMWinStreak::Model;

namespace {
constexpr int32_t kTicket = 50002;
}

void UIWinStreakSuccessController::Open() {
  UIManager::Instance()->OpenActivityWindow(UINameConst::UIWinStreakChallengeSuccess);
}

// The robot template is looked up inside robotHeadGroup, so a set robotHead implies that the group
// was found; OnOpenWindow and AddOneRobot use the group without a check of their own on that
// ground. The player's UIMe is only attached, with no reference kept, since nothing here calls it
// later.
void UIWinStreakSuccessController::PrivateAwake() {
  buttonClose = engine::Ref<engine::Button>(GetItem<engine::Button>("Root/ButtonClose"));
  coinImage = engine::Ref<engine::GameObject>(GetItem("Root/MiddleGroup/CoinGroup/Image"));
  coinText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/MiddleGroup/CoinGroup/CoinText"));
  prizeText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/MiddleGroup/TGroup/PrizeGroup/NumberText"));
  robotHeadGroup = engine::Ref<engine::GameObject>(GetItem("Root/MiddleGroup/PlayersGroup/Others"));
  if (robotHeadGroup)
    if (auto* head = GetItem("NameItemOther", robotHeadGroup.get())) {
      robotHead = head->GetComponent<UIRobot>();
      if (!robotHead) robotHead = head->AddComponent<UIRobot>();
    }
  tipText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/MiddleGroup/PlayersGroup/Text"));
  if (engine::Transform* me = transform()->Find("Root/MiddleGroup/PlayersGroup/NameItemOne"))
    if (!me->gameObject()->GetComponent<UIMe>()) me->gameObject()->AddComponent<UIMe>();
  BindEvent("Root/ButtonClose", [this] { OnCloseClicked(); });
}

// Fills the window afresh on each opening: resets collecting, writes the prize and the player's
// share, rebuilds the robot heads and starts the delay on the close button. winPrize is kept
// because Collect needs the same amount for the coin flight.
void UIWinStreakSuccessController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  auto* model = WinStreak::Instance();
  collecting = false;
  // RewardCnt gives the prize figure in the top group; RewardCount, read below, gives the player's
  // share. The two names are easy to swap.
  if (prizeText) prizeText->SetText(TextFormat::Format("{0:N0}", model->RewardCnt()));
  // Only shown here: the model granted the share together with the won result.
  winPrize = model->RewardCount();
  if (coinText) coinText->SetText(std::to_string(winPrize));
  robotCount = model->RobotCount();
  if (tipText)
    tipText->SetText(LocalizationManager::Instance()->GetLocalizedStringWithFormat("&key.UI_lava_win1", robotCount));
  if (robotHead) {
    // The template stays hidden and serves only for copying, so ShownRobotHeads counts just the
    // copies. The loop below walks a copy of the child list, because DestroyImmediate changes the
    // real one while it runs.
    robotHead->gameObject()->SetActive(false);
    // A window shown again keeps one set of copies.
    for (engine::Transform* child : std::vector<engine::Transform*>(robotHeadGroup->transform()->children()))
      if (child != robotHead->transform()) engine::DestroyImmediate(child->gameObject());
    // The text names the full number of robots, but at most five heads are made: with 13 robots it
    // says 13 above portraits 0 to 4. With none, the group stays empty.
    for (int32_t i = 0; i < std::min(robotCount, 5); ++i) AddOneRobot(i);
  }
  StartCoroutine(InitCloseBtn());
}

void UIWinStreakSuccessController::AddOneRobot(int32_t index) {
  auto copy = engine::Instantiate(robotHead->gameObject(), robotHeadGroup->transform(), false);
  if (!copy) return;
  // The template was switched off before copying, so each copy has to be switched on here.
  copy->SetActive(true);
  engine::Ref<UIRobot> robot = copy->GetComponent<UIRobot>();
  if (!robot) robot = copy->AddComponent<UIRobot>();
  auto* model = WinStreak::Instance();
  if (model->IsInitRobot()) robot->SetData(model->GetRobotPortraitId(index));
}

int32_t UIWinStreakSuccessController::ShownRobotHeads() const {
  if (!robotHeadGroup) return 0;
  int32_t n = 0;
  for (engine::Transform* child : robotHeadGroup->transform()->children()) n += child->gameObject()->activeSelf() ? 1 : 0;
  return n;
}

// Holds the button back for 1.5 seconds after opening. The second look at collecting keeps a late
// timer from enabling the button again once the coins are on their way.
engine::Routine UIWinStreakSuccessController::InitCloseBtn() {
  if (!buttonClose) co_return;
  buttonClose->SetInteractable(false);
  co_await engine::WaitForSeconds{1.5f};
  if (buttonClose && !collecting) buttonClose->SetInteractable(true);
}

void UIWinStreakSuccessController::OnCloseClicked() {
  // The back key also arrives here without passing through the button, so the button's state is
  // tested by hand. Setting collecting before the routine starts keeps a second press from flying
  // the coins twice.
  if (collecting || !buttonClose || !buttonClose->interactable()) return;
  collecting = true;
  buttonClose->SetInteractable(false);
  StartCoroutine(Collect());
}

// Shows the item bar, waits 0.2 seconds, then flies winPrize from the coin image. Closing is left
// to the flight's callback, which closes this window first and then the main window, if that one
// is still open.
engine::Routine UIWinStreakSuccessController::Collect() {
  ShowItemBar(std::make_shared<ItemBarSlot>(kTicket, false, true),
              std::make_shared<ItemBarSlot>(WinStreak::RewardItemId, false, true), nullptr);
  co_await engine::WaitForSeconds{0.2f};
  engine::Ref<UIWinStreakSuccessController> self(this);
  ItemFlyModel::Instance()->PlayItemAdd(WinStreak::RewardItemId, winPrize,
                                        coinImage ? coinImage->transform() : nullptr, [self] {
                                          if (!self) return;
                                          self->CloseWindowWithinUIMgr(false);
                                          auto* main = UIManager::Instance()->GetOpenedWindow<UIWinStreakMainController>();
                                          if (main && main->IsWindowOpened()) main->OnCloseBtnClicked();
                                        });
}

bool UIWinStreakSuccessController::OnBack() {
  OnCloseClicked();
  return true;
}

ENGINE_REGISTER_COMPONENT(UIWinStreakSuccessController, UIWindowController);
