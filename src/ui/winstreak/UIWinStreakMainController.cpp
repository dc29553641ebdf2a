// The win streak's main window.
#include "ui/winstreak/UIWinStreakMainController.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routines/Ease.h"
#include "engine/routines/Tween.h"
#include "engine/routines/Wait.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Main.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/AdLogicManager.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSettlementModel.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UISettlementFailController.h"
#include "ui/winstreak/UIWinStreakSuccessController.h"
#include "ui/winstreak/UIWinStreakWaitController.h"
#include "ui/widgets/helpers/NodeViews.h"

using Activity::TMWinStreak::UIMe;
using Activity::TMWinStreak::UIPlat;
using Activity::TMWinStreak::UIRobot;
using Activity::TMWinStreak::UITips;

namespace {
// Shows the event's platforms, heads, prize and timer, and plays the outcome of a finished level.
// OnOpenWindow reads the model's data and fills the window, and InitUI then decides: when Level
// equals EnterLevel the window idles and takes taps, otherwise PlayJumpAni runs the jumps.
// PlayJumpAniEnd then has the model update its level info and offers the close button or opens the
// success window. While `playing` is set, neither the back key nor the close buttons close the
// window. On closing, Close decides where a player who is still in a level goes next.
std::string Loc(const std::string& key) { return LocalizationManager::Instance()->GetLocalizedString("&key." + key); }
void Shown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
// False also while there is no game object, so callers need no check of their own.
bool InLevel() {
  auto* game = Framework::Main::Game();
  return game && game->IsInTMatchGame();
}
}  // namespace

// Does nothing when the window is already open, so the fail reason of the first call stays. The
// reason travels in UIMainData and is used in Close.
void UIWinStreakMainController::Open(int32_t failReason) {
  auto* manager = UIManager::Instance();
  if (auto* open = manager->GetOpenedWindowByPath(UINameConst::UIWinStreakMain); open && open->IsWindowOpened())
    return;
  auto data = std::make_shared<UIMainData>();
  data->failReason = failReason;
  manager->OpenActivityWindow(UINameConst::UIWinStreakMain, {std::shared_ptr<UIWindowData>(data)});
}

void UIWinStreakMainController::PrivateAwake() {
  auto* go = gameObject();
  closeBtn = engine::Ref<engine::Button>(GetItem<engine::Button>("Root/TopGroup/CloseBtn"));
  helpBtn = engine::Ref<engine::Button>(GetItem<engine::Button>("Root/TopGroup/HelpBtn"));
  closeTipsGroup = engine::Ref<engine::GameObject>(GetItem("Root/Text"));
  closeButton = engine::Ref<engine::Button>(GetItem<engine::Button>("Root/ButtonClose"));
  headGroup = engine::Ref<engine::GameObject>(GetItem("Root/PlatformGroup/NameGroup"));
  if (headGroup) {
    if (auto* me = GetItem("NameItemOne", headGroup.get())) {
      // An existing component is reused and one is added only when the prefab's node has none; the
      // bubble, platforms and robots follow the same pattern.
      myHead = me->GetComponent<UIMe>();
      if (!myHead) myHead = me->AddComponent<UIMe>();
    }
    robotHeadGroup = engine::Ref<engine::GameObject>(GetItem("RobotGroup", headGroup.get()));
  }
  if (auto* tips = GetItem("Root/Bubble")) {
    bubble = tips->GetComponent<UITips>();
    if (!bubble) bubble = tips->AddComponent<UITips>();
  }
  levelText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/TopGroup/Levels/NumberText"));
  playerCountText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/TopGroup/Players/NumberText"));
  timerText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/TopGroup/TimeGroup/TimeText"));
  finalReward = engine::Ref<engine::Button>(GetItem<engine::Button>("Root/PlatformGroup/FinalReward/Button"));
  prizeText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/PlatformGroup/FinalReward/PrizeGroup/NumberText"));
  tipsText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/TopGroup/TipText"));
  levelVfx = engine::Ref<engine::GameObject>(GetItem("Root/TopGroup/Levels/VFX_Hint_Stars_001"));
  playerVfx = engine::Ref<engine::GameObject>(GetItem("Root/TopGroup/Players/VFX_Hint_Stars_001"));
  finalRewardNode = engine::Ref<engine::GameObject>(GetItem("Root/PlatformGroup/FinalReward"));
  for (int32_t i = 0; i <= Model::MaxLevel; ++i) {
    const std::string path = i == 0 ? "Root/PlatformGroup/PlatStart" : TextFormat::Format("Root/PlatformGroup/Plat{0}", i);
    engine::GameObject* node = GetItem(path);
    engine::Ref<UIPlat> plat = node ? node->GetComponent<UIPlat>() : engine::Ref<UIPlat>();
    if (node && !plat) plat = node->AddComponent<UIPlat>();
    if (plat) plat->initData(i);
    // A missing platform is stored as an empty reference, so that the position in the list stays
    // equal to the platform's number. The list has MaxLevel + 1 entries, the start platform being
    // entry 0, and users must check an entry before using it.
    platList.push_back(plat);
  }
  BindEvent("Root/TopGroup/CloseBtn", [this] { OnCloseBtnClicked(); });
  BindEvent("Root/ButtonClose", [this] { OnCloseBtnClicked(); });
  BindEvent("Root/TopGroup/HelpBtn", [this] { OnHelpBtnClicked(); });
  (void)go;
}

void UIWinStreakMainController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  // Dropped first, so that an opening without UIMainData gets a fresh default instead of the fail
  // reason of an earlier one.
  uiData.reset();
  for (const auto& a : args)
    if (const auto* d = std::any_cast<std::shared_ptr<UIWindowData>>(&a))
      if (auto main = std::dynamic_pointer_cast<UIMainData>(*d)) uiData = main;
  if (!uiData) uiData = std::make_shared<UIMainData>();
  auto* model = Model::Instance();
  data = model->Data();
  if (!data) {
    // Nothing to show without a running event.
    CloseWindowWithinUIMgr(true);
    return;
  }
  SetLevelText(data->Level());
  // The player is counted along with the robots: 57 robots read "58/100".
  if (playerCountText) playerCountText->SetText(std::to_string(data->RobotCount() + 1) + "/100");
  // Kept from the opening, because PlayPlayerCountTextAni counts from this value after the model
  // has been updated.
  robotCount = data->RobotCount();
  if (prizeText) prizeText->SetText(TextFormat::Format("{0:N0}", model->RewardCnt()));
  // Equal levels mean there is no outcome to play. Help and close are offered only then; after a
  // jump sequence the lower close button takes over.
  const bool idle = data->Level() == data->EnterLevel();
  if (helpBtn) helpBtn->gameObject()->SetActive(idle);
  if (closeBtn) closeBtn->gameObject()->SetActive(idle);
  if (closeButton) closeButton->gameObject()->SetActive(false);
  Shown(closeTipsGroup, false);
  Shown(levelVfx, false);
  Shown(playerVfx, false);
  InitTipsText();
  InitPlatUI();
  // Must come before InitUI: the jumps and the idle loop work on the robot list and the shown
  // count that are set here.
  InitHeadIcon();
  InitUI();
  tick = 0.0f;
  RefreshTimer();
  HideItemBar();
  if (InLevel()) FitBanner();
}

void UIWinStreakMainController::SetLevelText(int32_t level) {
  if (levelText) levelText->SetText(std::to_string(level) + "/" + std::to_string(Model::MaxLevel));
}

// Chooses a term, not a finished text, so that ShowTipsTerm can translate it again after a
// language change.
void UIWinStreakMainController::InitTipsText() {
  if (!tipsText) return;
  const int32_t level = data->Level(), enter = data->EnterLevel();
  tipsTerm.clear();
  // A negative count marks a term without a number. A real count is at least 1, since it is set
  // only when the level is below MaxLevel.
  tipsCount = -1;
  if (level == enter && level < Model::MaxLevel) {
    tipsTerm = "UI_lava_normal_desc2";
    tipsCount = Model::MaxLevel - level;
  } else if (level == enter)
    tipsTerm = "UI_lava_win_desc";
  else if (!data->EnterLevelResult())
    tipsTerm = "UI_lava_fail_desc";
  else
    tipsTerm = level + 1 == Model::MaxLevel ? "UI_lava_win_desc" : "UI_lava_advance_desc";
  ShowTipsTerm();
}

void UIWinStreakMainController::ShowTipsTerm() {
  if (!tipsText || tipsTerm.empty()) return;
  tipsText->SetText(tipsCount < 0 ? Loc(tipsTerm)
                                  : LocalizationManager::Instance()->GetLocalizedStringWithFormat("&key." + tipsTerm,
                                                                                                   tipsCount));
  // Remembered so that Update can tell when the language has changed since the text was set.
  tipsLocale = LocalizationManager::Instance()->GetCurrentLocale();
}

void UIWinStreakMainController::InitPlatUI() {
  const int32_t level = data->Level(), enter = data->EnterLevel();
  auto tap = [this](int32_t index) { OnPlatClicked(index); };
  // Clears every platform's action first, so that those given none below do not keep one from an
  // earlier call.
  for (auto& plat : platList)
    if (plat) plat->SetClickAction(nullptr);
  // The start platform answers taps only before the first level; the loop below begins at platform
  // 1 and never wires it.
  if (level == 0 && enter == 0 && platList[0]) platList[0]->SetClickAction(tap);
  for (int32_t i = 1; i <= Model::MaxLevel; ++i) {
    auto& plat = platList[static_cast<size_t>(i)];
    if (!plat) continue;
    // Platforms behind the player are hidden: at level 3, platforms 1 and 2 go and 3 onwards stay.
    // At MaxLevel none is hidden.
    if (i < level) {
      if (level != Model::MaxLevel) plat->Hide();
    } else {
      plat->Show();
      if (level == enter) plat->SetClickAction(tap);
    }
  }
}

void UIWinStreakMainController::InitHeadIcon() {
  auto* model = Model::Instance();
  // One robot head fewer per platform reached.
  showRobotCount = std::clamp(MaxShowRobotCount - data->Level(), 0, MaxShowRobotCount);
  robotsHead.clear();
  for (int32_t a = 1; a <= MaxShowRobotCount && robotHeadGroup; ++a) {
    engine::Transform* child = robotHeadGroup->transform()->Find(std::to_string(a));
    if (!child) {
      // An empty entry holds the place, so that child "a" is at index a - 1; the fail list picks
      // heads by that index.
      robotsHead.push_back({});
      continue;
    }
    engine::Ref<UIRobot> robot = child->gameObject()->GetComponent<UIRobot>();
    if (!robot) robot = child->gameObject()->AddComponent<UIRobot>();
    // Portraits are looked up only once something has filled them.
    if (model->IsInitRobot()) robot->SetData(model->GetRobotPortraitId(a - 1));
    child->gameObject()->SetActive(a <= showRobotCount);
    robotsHead.push_back(robot);
  }
  // Done after the robots are switched on or off, because BesideFinalReward measures only the
  // visible parts of the group. At level 0 the group keeps its place and just the player's head is
  // shifted to the left.
  if (data->Level() != 0) {
    if (headGroup) headGroup->transform()->SetPosition(GetPlatPos(data->Level()));
  } else if (myHead) {
    engine::Vector3 p = myHead->transform()->localPosition();
    p.x -= 40.0f;
    myHead->transform()->SetLocalPosition(p);
  }
}

// Gives a world position. Once less than 1 is left of the challenge's time, the level no longer
// matters and the place beside the final reward is used, if that node exists.
engine::Vector3 UIWinStreakMainController::GetPlatPos(int32_t level) const {
  // Mended: at the final reward's own place the heads, the player's among them, covered the prize chest.
  if (Model::Instance()->ChallengeLeftTime() < 1 && finalRewardNode) return BesideFinalReward();
  // The clamp keeps the index inside the list; a platform missing from the window gives the zero
  // vector.
  const auto& plat = platList[static_cast<size_t>(std::clamp(level, 0, Model::MaxLevel))];
  return plat ? plat->transform()->position() : engine::Vector3::zero();
}

namespace {
// The box a node and its shown parts cover, in the frame of `frame`.
engine::Rect BoxIn(engine::Transform* node, engine::Transform* frame) {
  // The box starts inside out, so the first corner sets all four sides. If no corner is met, x1
  // stays below x0 and an empty rectangle is returned.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  std::vector<engine::Transform*> parts{node};
  // The list grows while it is walked, each visible node adding its children. It is read by index
  // because push_back may move the elements and would break iterators.
  for (size_t i = 0; i < parts.size(); ++i) {
    engine::Transform* t = parts[i];
    // Skipping here also leaves out the whole subtree, as the children are never added.
    if (!t->gameObject()->activeSelf()) continue;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) {
      engine::Vector3 c[4];
      rect->GetWorldCorners(c);
      for (const auto& corner : c) {
        const engine::Vector3 p = frame->InverseTransformPoint(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
    }
    for (int32_t k = 0; k < t->childCount(); ++k) parts.push_back(t->GetChild(k));
  }
  return x1 < x0 ? engine::Rect() : engine::Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

engine::Vector3 UIWinStreakMainController::BesideFinalReward() const {
  engine::Transform* reward = finalRewardNode->transform();
  engine::Transform* frame = reward->parent();
  // Without a common frame or a head group nothing can be measured, so the reward's own position
  // has to do.
  if (!frame || !headGroup) return reward->position();
  // The crowd's box about its own origin, and the reward's with its prize bar, both in the platforms' frame.
  const engine::Vector3 origin = frame->InverseTransformPoint(headGroup->transform()->position());
  const engine::Rect crowd = BoxIn(headGroup->transform(), frame), prize = BoxIn(reward, frame);
  constexpr float kGap = 10.0f;
  // Puts the crowd's right edge one gap left of the prize and lines up the lower edges. With the
  // origin at 0, a crowd from -50 to 50 across and from -20 up, and a prize starting at (100, 0),
  // the result is (40, 20): the crowd then ends at 90 and its bottom is at 0.
  const engine::Vector3 at(prize.xMin() - kGap - (crowd.xMax() - origin.x), prize.yMin() - (crowd.yMin() - origin.y), origin.z);
  return frame->TransformPoint(at);
}

void UIWinStreakMainController::InitUI() {
  const int32_t level = data->Level(), enter = data->EnterLevel();
  // The flag keeps a repeated call from binding the reward button twice.
  if (level == enter && finalReward && !rewardWired) {
    rewardWired = true;
    BindEvent(finalReward.get(), [this] {
      // Checked again at each tap, since `data` is fetched anew at the end of a jump sequence.
      if (data && data->Level() == data->EnterLevel()) OnFinalRewardClicked();
    });
  }
  // At the top level or without an outcome there is no jump to play, just the loop.
  if (level >= Model::MaxLevel || level == enter) {
    NormalLoop(level);
    return;
  }
  // Set before the coroutine starts, so that closing is blocked during its first wait too.
  playing = true;
  StartCoroutine(PlayJumpAni());
  QLBI::SendGameEvent(GameEventType::GameEventLavaIconPop, std::to_string(enter), "main");
}

void UIWinStreakMainController::NormalLoop(int32_t platIndex) {
  // Only platforms 1 to 6 loop. For 0, 7 and beyond it returns before the heads as well, so they
  // do not start their loop either.
  if (platIndex < 1 || platIndex + 1 >= 8) return;
  if (auto& plat = platList[static_cast<size_t>(platIndex)]) plat->playNormalLoop();
  for (auto& robot : robotsHead)
    if (robot) robot->PlayAni("normal_loop");
  if (myHead) myHead->PlayAni("normal_loop");
}

std::vector<int32_t> UIWinStreakMainController::GetFailRobotList(bool won) const {
  // At most as many falling heads as are shown.
  const int32_t falling = std::min(won ? 3 : 2, showRobotCount);
  if (falling <= 0) return {};
  return Model::GenerateRandom(falling, 0, showRobotCount);
}

// Sends the surviving robots on by the same shift as the player, leaving those in the fail list
// for FailedRobotsHeadJump. Returns the longest delay handed out, so that the caller can wait for
// the last jump.
float UIWinStreakMainController::WinRobotsHeadJump(const std::vector<int32_t>& failList, engine::Vector3 delta) {
  float largest = 0.0f;
  for (size_t i = 0; i < robotsHead.size(); ++i) {
    auto& robot = robotsHead[i];
    if (!robot || !robot->gameObject()->activeSelf()) continue;
    if (std::find(failList.begin(), failList.end(), static_cast<int32_t>(i)) != failList.end()) continue;
    // Gives a delay between 0.2 and 0.7 seconds, so the robots do not leap as one.
    const float delay = engine::Random::Range(0.0f, 0.5f) + 0.2f;
    largest = std::max(largest, delay);
    robot->Jump(robot->transform()->localPosition() + delta, 1, delay, nullptr);
    // Tied to the first head, so the sound plays at most once, and not at all when that head is
    // hidden or falling.
    if (i == 0) TMatchModel::Instance()->PlaySound("Yx_WinStreak_Move", false);
  }
  return largest;
}

// `k` is the first fail position to use; it is 1 when the player takes position 0.
void UIWinStreakMainController::FailedRobotsHeadJump(const std::vector<int32_t>& failList, int32_t k) {
  auto& plat = platList[static_cast<size_t>(std::clamp(data->Level(), 0, Model::MaxLevel))];
  bool first = true;
  for (int32_t j : failList) {
    if (j < 0 || static_cast<size_t>(j) >= robotsHead.size() || !robotsHead[static_cast<size_t>(j)]) {
      std::string list;
      for (int32_t v : failList) list += (list.empty() ? "" : ",") + std::to_string(v);
      QuenlowSDK::DebugUtil::LogError("no find head, i = {0} {1}", j, list);
      continue;
    }
    auto& robot = robotsHead[static_cast<size_t>(j)];
    engine::Transform* parent = robot->transform()->parent();
    engine::Vector3 to = plat ? plat->GetFailedPos(k) : robot->transform()->position();
    // The fail position is in world space while Jump expects the parent's frame, hence the
    // conversion.
    robot->Jump(parent ? parent->InverseTransformPoint(to) : to, 2, 0.0f, nullptr);
    // Moves on only for heads that jump, so a missing head leaves no gap in the fail positions.
    ++k;
    if (first) TMatchModel::Instance()->PlaySound("Yx_WinStreak_Dissolve", false);
    first = false;
  }
}

engine::Routine UIWinStreakMainController::PlayJumpAni() {
  // Result and level are copied up front: the whole sequence is about the level before
  // PlayJumpAniEnd has the model updated.
  const bool won = data->EnterLevelResult();
  const int32_t level = data->Level();
  co_await engine::WaitForSeconds{0.5f};
  engine::Transform* head = myHead ? myHead->transform() : nullptr;
  engine::Transform* group = head ? head->parent() : nullptr;
  engine::Vector3 start = head ? head->localPosition() : engine::Vector3::zero();
  // The next platform in the heads' frame, the player keeping its height above the platform. Taken through the
  // head's own frame instead, the head would land below the platform it jumps to.
  engine::Vector3 target = group ? group->InverseTransformPoint(GetPlatPos(level + 1)) : engine::Vector3::zero();
  target.y += start.y;
  // Works with the 40 units by which InitHeadIcon shifts the head at level 0. A head placed at x =
  // 0 starts from -40; with the platform at 200 it lands at 170, and the robots move by the
  // difference, 210.
  if (level == 0) target.x -= 30.0f;
  if (won && myHead)
    myHead->Jump(target, 1, 0.0f, [self = engine::Ref<UIWinStreakMainController>(this), level] {
      if (!self) return;
      // The label moves on as the head lands, ahead of the model's own update.
      self->SetLevelText(level + 1);
      Shown(self->levelVfx, true);
    });
  const std::vector<int32_t> failList = GetFailRobotList(won);
  const float largest = WinRobotsHeadJump(failList, target - start);
  // The longest delay plus 0.8 seconds: a delay of 0.5 gives 500 + 800 = 1300 ms, or 1.3 seconds.
  // A jump takes 0.08 + 0.33 = 0.41 seconds, so the last robot has landed before the falls begin.
  co_await engine::WaitForSeconds{static_cast<float>(static_cast<int32_t>(largest * 1000.0f) + 800) / 1000.0f};
  NormalLoop(level + 1);
  // After a loss the player drops from the current platform to its first fail position, and the
  // robots below start from the second.
  if (!won && myHead && group) {
    auto& plat = platList[static_cast<size_t>(std::clamp(level, 0, Model::MaxLevel))];
    if (plat) myHead->Jump(group->InverseTransformPoint(plat->GetFailedPos(0)), 2, 0.0f, nullptr);
  }
  FailedRobotsHeadJump(failList, won ? 0 : 1);
  // The start platform is left out; from level 1 on, the platform being left plays its disappear
  // animation.
  if (level > 0)
    if (auto& plat = platList[static_cast<size_t>(level)]) plat->playDisappearAni();
  co_await PlayJumpAniEnd(won);
}

engine::Routine UIWinStreakMainController::PlayJumpAniEnd(bool won) {
  auto* model = Model::Instance();
  model->UpdateLevelInfo();
  // Fetched again after the update, as the event may have no data any more; in that case the
  // sequence just ends and closing is allowed again.
  data = model->Data();
  if (!data) {
    playing = false;
    co_return;
  }
  if (won) {
    SetLevelText(data->Level());
    Shown(levelVfx, true);
  }
  PlayPlayerCountTextAni(won);
  // Without a challenge result the window waits for the player: the closing hint and the lower
  // close button, hidden at opening, appear now.
  if (!data->ChallengeResult()) {
    Shown(closeTipsGroup, true);
    if (closeButton) closeButton->gameObject()->SetActive(true);
    playing = false;
    co_return;
  }
  co_await engine::WaitForSeconds{0.5f};
  // Released before the success window opens, so this window can be closed from then on.
  playing = false;
  UIWinStreakSuccessController::Open();
}

void UIWinStreakMainController::PlayPlayerCountTextAni(bool won) {
  // The player counts only after a win: with 35 robots left the text ends at "36/100", after a
  // loss at "35/100".
  const int32_t target = data->RobotCount() + (won ? 1 : 0);
  engine::Ref<UIWinStreakMainController> self(this);
  engine::Tween::Value<int32_t>(robotCount, target, 0.2f, [self, target](int32_t v) {
    if (!self) return;
    if (self->playerCountText) self->playerCountText->SetText(std::to_string(v) + "/100");
    // The effect is held back until the count arrives at its target.
    if (v == target) Shown(self->playerVfx, true);
  })->SetEase(engine::Ease::OutQuint)->SetTarget(this);
}

void UIWinStreakMainController::Update() {
  // A term follows a language change while the window is open.
  if (!tipsTerm.empty() && tipsLocale != LocalizationManager::Instance()->GetCurrentLocale()) {
    ShowTipsTerm();
    // The timer may be showing a translated term, so it is redone together with the tip instead of
    // waiting for the next tick.
    RefreshTimer();
  }
  tick += engine::Time::deltaTime();
  // The timer text is rebuilt about once a second, not on each frame.
  if (tick <= 1.0f) return;
  tick = 0.0f;
  RefreshTimer();
}

void UIWinStreakMainController::RefreshTimer() {
  auto* model = Model::Instance();
  // When the model is not valid, the last text is left standing.
  if (!timerText || !model->IsValid()) return;
  const int64_t left = model->ChallengeLeftTime();
  timerText->SetText(left < 1 ? Loc("UI_lava_finished") : CommonUtils::FormatPropItemTime(left, true));
}

// Moves the closing hint up so that it clears the banner: a banner height of 100 raises it by 155.
// The shift is added to the current position, so each further call would raise it again.
void UIWinStreakMainController::FitBanner() {
  if (!closeTipsGroup || !AdLogicManager::Instance()->ShouldShowBanner(eAdBanner::TMatch)) return;
  const float h = TMatchModel::Instance()->GetAdaptiveBannerHeight();
  if (h <= 0.0f) return;
  QuenlowSDK::DebugUtil::Log(TextFormat::Format("TMWinStreak, Banner set ui offset [{0}]", h + 55.0f));
  if (auto* rect = dynamic_cast<engine::RectTransform*>(closeTipsGroup->transform()))
    rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2(0.0f, h + 55.0f));
}

int32_t UIWinStreakMainController::VisibleRobotHeads() const {
  int32_t n = 0;
  for (const auto& robot : robotsHead) n += robot && robot->gameObject()->activeSelf() ? 1 : 0;
  return n;
}

void UIWinStreakMainController::OnPlatClicked(int32_t index) {
  // A negative index turns into a huge number in the cast and fails the same range check as one
  // that is too large.
  if (!bubble || !data || static_cast<size_t>(index) >= platList.size() || !platList[static_cast<size_t>(index)]) return;
  const std::string text =
      index == data->Level()
          ? LocalizationManager::Instance()->GetLocalizedStringWithFormat("&key.UI_lava_explain3", data->RobotCount() + 1)
          : Loc("UI_lava_explain2");
  // Since the bubble toggles, a tap while it is open closes it, whichever platform was tapped.
  bubble->ShowTip(index, platList[static_cast<size_t>(index)]->transform(), text);
}

void UIWinStreakMainController::OnFinalRewardClicked() {
  if (bubble && finalReward) bubble->ShowRewardTips(finalReward->transform());
}

void UIWinStreakMainController::OnHelpBtnClicked() {
  UIManager::Instance()->OpenActivityWindow(UINameConst::UIWinStreakHelp);
}

// During the jumps the key does nothing, yet the result is still true.
bool UIWinStreakMainController::OnBack() {
  if (!playing) OnCloseBtnClicked();
  return true;
}

void UIWinStreakMainController::OnCloseBtnClicked() {
  if (playing) return;
  CloseWindowWithinUIMgr(true);
  // Runs after the close request and takes care of what follows the window.
  Close();
}

void UIWinStreakMainController::Close() {
  // Comes before the early return, so the lobby task is released outside a level too.
  UIWinStreakWaitController::ReleaseLobbyTask();
  if (!InLevel() || !data) return;
  // After a lost level the fail window takes over, with the reason given at opening or 0 without
  // one; otherwise the player goes back to the lobby.
  if (!data->EnterLevelResult()) {
    UISettlementFailController::Open(static_cast<uint32_t>(uiData ? uiData->failReason : 0));
    return;
  }
  TMatchSettlementModel::BackToLobby(true, 0);
}

void UIWinStreakMainController::OnDestroy() {
  // Tied to destruction and not to the close button, so within a level the lobby's current task is
  // finished whichever way the window goes.
  if (InLevel()) TMatchLobbyTaskSystem::Instance()->FinishCurrentTask();
}

ENGINE_REGISTER_COMPONENT(UIWinStreakMainController, UIWindowController);
