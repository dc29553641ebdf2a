// The in-level window: bottom bar, settings group, booster overlay, hero faces and the level's start, win and loss.
#include "ui/match3/UIMatchGameMainController.h"

#include <fmt/format.h>

#include "services/HapticService.h"
#include "framework/scene/SceneNavigator.h"
#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/SetModel.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Tween.h"
#include "engine/routines/Wait.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/core/CommonMessageReceiver.h"
#include "framework/core/Events.h"
#include "ui/CameraManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "match3/ConstData.h"
#include "match3/CrossClickMask.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameMain.h"
#include "progress/GuideSubSystem.h"
#include "progress/level/InGameLevelSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "analytics/QLBI.h"
#include "framework/core/SfxNameConst.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/UIRoot.h"
#include "ui/match3/MatchTopUI.h"
#include "ui/match3/MatchWindowSupport.h"

using MatchGame::ConstData;
using MatchGame::GoalStepManager;
using MatchGame::MatchGameMain;

namespace {

constexpr int32_t kGameinit = 10, kLevelWin = 3, kUserUse = 8;

const char* const kBoosterPaths[4] = {
    "Root/BottomGroup/ButtonGroup/ButtonHammer", "Root/BottomGroup/ButtonGroup/ButtonPlane",
    "Root/BottomGroup/ButtonGroup/ButtonRocket", "Root/BottomGroup/ButtonGroup/ButtonShuffle"};
const char* const kSetGroup = "Root/BottomGroup/ButtonGroup/SetGroup";
const char* const kGiftButton = "Root/BottomGroup/ButtonGroup/SetGroup/ButtonGift";
const char* const kGiftBadge = "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconGift";
const char* const kUseProps = "Root/UsePropsGroup";

// Overlay children by booster, in the order 236 to 239.
const char* const kOverlayTop[4] = {"HammerGroup", "PlaneGroup", "RocketGroup", "ShuffleGroup"};
const char* const kOverlayButton[4] = {"ButtonHammer", "ButtonPlane", "ButtonRocket", "ButtonShuffle"};

int32_t PowerIndex(BlockType bt) {
  const int32_t i = static_cast<int32_t>(bt) - static_cast<int32_t>(BlockType::PowerHammer);
  return i >= 0 && i < 4 ? i : -1;
}

QuenlowSDK::Storage::StorageM3Game* M3() {
  using QuenlowSDK::Storage::StorageManager;
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  try {
    return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

engine::Animator* AnimatorAt(engine::Transform* root, const std::string& path) {
  auto* t = root ? root->Find(path) : nullptr;
  return t ? t->gameObject()->GetComponent<engine::Animator>().get() : nullptr;
}

void Play(const engine::Ref<engine::Animator>& ani, const char* state) {
  if (ani) ani->Play(state);
}

void ShowOnly(engine::Transform* parent, const char* name) {
  if (!parent) return;
  for (int32_t i = 0; i < parent->childCount(); ++i) {
    engine::GameObject* child = parent->GetChild(i)->gameObject();
    child->SetActive(child->name == name);
  }
}

int32_t DifficultyId() {
  const auto* diff = InGameLevelSubSystem::Instance()->GetCurDifficulty(false);
  return diff ? diff->id : 0;
}

void Click() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
}

bool CrossMaskShown() {
  auto* mask = MatchGame::CrossClickMask::Instance();
  return mask && mask->IsShown();
}

}  // namespace

// ---- funnels

int32_t UIMatchGameMainController::StartFunnel(int32_t level) {
  if (level == 1) return 4;
  if (level >= 2 && level <= 5) return 18 + 6 * (level - 2);
  if (level >= 6 && level <= 20) return 42 + 4 * (level - 6);
  return 0;
}

int32_t UIMatchGameMainController::SuccessFunnel(int32_t level) {
  if (level == 1) return 7;
  if (level >= 2 && level <= 5) return StartFunnel(level) + 3;
  if (level >= 6 && level <= 20) return StartFunnel(level) + 1;
  return 0;
}

int32_t UIMatchGameMainController::BoardShowFunnel(int32_t level) {
  if (level == 1) return 9;
  if (level >= 2 && level <= 5) return StartFunnel(level) + 4;
  if (level >= 6 && level <= 20) return StartFunnel(level) + 2;
  return 0;
}

int32_t UIMatchGameMainController::PassEvent(int32_t level) {
  switch (level) {
    case 5: return 126;
    case 10: return 127;
    case 15: return 128;
    case 20: return 129;
    case 25: return 130;
    case 30: return 131;
    case 40: return 132;
    case 50: return 133;
    default: return 0;
  }
}

// ---- set-up

void UIMatchGameMainController::Bind(const std::string& path, void (UIMatchGameMainController::*handler)()) {
  engine::GameObject* go = FindObj(path);
  auto button = go ? go->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    CommonUtils::LogError("UIMatchGameMain has no button at " + path);
    return;
  }
  engine::Ref<UIMatchGameMainController> self(this);
  button->onClick.AddListener([self, handler] {
    if (self) (self.get()->*handler)();
  });
}

void UIMatchGameMainController::PrivateAwake() {
  Bind("Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet", &UIMatchGameMainController::OnSetClicked);
  Bind("Root/BottomGroup/ButtonGroup/SetGroup/UIMask", &UIMatchGameMainController::OnSetClicked);
  Bind("Root/BottomGroup/ButtonGroup/SetGroup/ButtonQuit", &UIMatchGameMainController::OnQuitClicked);
  Bind(kGiftButton, &UIMatchGameMainController::OnGiftClicked);
  Bind("Root/BottomGroup/ButtonGroup/SetGroup/ButtonMusic", &UIMatchGameMainController::OnMusicClicked);
  Bind("Root/BottomGroup/ButtonGroup/SetGroup/ButtonSound", &UIMatchGameMainController::OnSoundClicked);
  Bind("Root/BottomGroup/ButtonGroup/SetGroup/ButtonVibrate", &UIMatchGameMainController::OnButtonVibrateClicked);
  Bind("Root/UsePropsGroup/ButtonGroup/ButtonHammer", &UIMatchGameMainController::OnClickCancelHammer);
  Bind("Root/UsePropsGroup/ButtonGroup/ButtonPlane", &UIMatchGameMainController::OnClickCancelHorizon);
  Bind("Root/UsePropsGroup/ButtonGroup/ButtonRocket", &UIMatchGameMainController::OnClickCancelVertical);
  Bind("Root/UsePropsGroup/ButtonGroup/ButtonShuffle", &UIMatchGameMainController::OnClickCancelShuffle);
  m_SetAni = engine::Ref<engine::Animator>(AnimatorAt(transform(), kSetGroup));
  m_BottomAni = engine::Ref<engine::Animator>(AnimatorAt(transform(), "Root/BottomGroup"));
  if (auto* props = FindObj(kUseProps)) props->SetActive(false);
  ShowSetButtons(false);
  if (auto* badge = FindObj(kGiftBadge)) badge->SetActive(false);
  Instance = engine::Ref<UIMatchGameMainController>(this);
  // The platform is the Android build's ("Google"), never the tablet that hides the switch.
  tfVibrateBtn = engine::Ref<engine::GameObject>(FindObj("Root/BottomGroup/ButtonGroup/SetGroup/ButtonVibrate"));
}

void UIMatchGameMainController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  // A booster unlocks at its level once: its key in the save, and its first stock in the wallet.
  const int32_t level = InGameLevelSubSystem::Instance()->GetCurLevelCount();
  if (auto* m3 = M3())
    for (int32_t id = 1; id <= 4; ++id) {
      const auto* row = Quenlow::MainDataConfigManager::Instance()->GetBoost(id);
      if (!row || level < row->unlockLevel || m3->BoostUseState().ContainsKey(id)) continue;
      m3->BoostUseState().Add(id, false);
      UserData::Instance()->AddRes(static_cast<ResourceId>(id), row->initAmount, kGameinit);
    }
  for (auto& [id, button] : m_PowerBtns) button.Update();
  for (int32_t id = 1; id <= 4 && m_PowerBtns.size() < 4; ++id) {
    engine::GameObject* go = FindObj(kBoosterPaths[id - 1]);
    if (!go) {
      CommonUtils::LogError(std::string("UIMatchGameMain has no booster button at ") + kBoosterPaths[id - 1]);
      continue;
    }
    m_PowerBtns[static_cast<ResourceId>(id)].Init(static_cast<ResourceId>(id), go, this);
  }
  Listen(ConstData::EventGameCreateDone, &UIMatchGameMainController::OnGameCreateDone);
  Listen(ConstData::EventGameStart, &UIMatchGameMainController::OnGameStart);
  Listen(ConstData::EventGameWin, &UIMatchGameMainController::OnGameWin);
  Listen(ConstData::EventGameLose, &UIMatchGameMainController::OnGameLose);
  Listen(ConstData::EventPowerEnd, &UIMatchGameMainController::OnPowerEnd);
  Listen(ConstData::EventPowerConsume, &UIMatchGameMainController::OnPowerConsume);
  Listen(ConstData::EventVerticalReady, &UIMatchGameMainController::OnVerticalReady);
  Listen(ConstData::EventVerticalEnd, &UIMatchGameMainController::OnVerticalEnd);
  Listen(Framework::ResourceChangedEvent::Type, &UIMatchGameMainController::OnResourceChange);
  if (!m_StepToken) m_StepToken = GoalStepManager::Instance()->onSteped.Add([this] { OnSteped(); });
}

void UIMatchGameMainController::Listen(const char* type,
                                       void (UIMatchGameMainController::*handler)(Framework::BaseEvent&)) {
  engine::Ref<UIMatchGameMainController> self(this);
  Framework::EventListener listener([self, handler](Framework::BaseEvent& e) {
    if (self) (self.get()->*handler)(e);
  });
  Framework::EventDispatcher::Instance()->AddEventListener(type, listener);
  m_Listeners.emplace_back(type, listener);
}

void UIMatchGameMainController::OnCloseWindow(bool destroy) {
  auto* bus = Framework::EventDispatcher::Instance();
  for (auto& [type, listener] : m_Listeners) bus->RemoveEventListener(type, listener);
  m_Listeners.clear();
  if (m_StepToken) GoalStepManager::Instance()->onSteped.Remove(*m_StepToken);
  m_StepToken.reset();
  UIWindow::OnCloseWindow(destroy);
}

void UIMatchGameMainController::Init() {
  auto* board = MatchGameMain::Instance();
  engine::Ref<engine::GameObject> top = engine::GameObject::Find("TopUI");
  if (top) {
    m_TopAni = top->GetComponent<engine::Animator>();
    engine::Ref<UIMatchGameMainController> self(this);
    CommonMessageReceiver::GetReceiver(top.get())->HookAniCB("Close", [self] {
      if (self) self->OnVictoryAniFinished();
    });
    if (auto* steps = top->transform()->Find("TopGroup/MovesGroup/Text"); steps && board) {
      engine::Camera* cam = board->TopUICamera.get();
      engine::Vector3 world = steps->position();
      board->SetFlyStartScreenPos(cam ? cam->WorldToScreenPoint(world) : world);
    }
    const float notch = CommonUtils::NotchSize();
    for (const char* path : {"UIBgNormal", "UIBgHard", "UIBgSuperHard", "TopGroup"})
      if (auto* rt = dynamic_cast<engine::RectTransform*>(top->transform()->Find(path)))
        rt->SetAnchoredPosition(rt->anchoredPosition() - engine::Vector2(0, notch));
  } else {
    CommonUtils::LogError("UIMatchGameMain: the match scene has no TopUI");
  }
  ShowLevelType();
  InitRole();
  if (board) {
    engine::Camera* ui = UIRoot::Instance() ? UIRoot::Instance()->mUICamera.get() : nullptr;
    auto screenOf = [this, ui](const char* path) {
      engine::GameObject* icon = FindObj(path);
      engine::Vector3 world = icon ? icon->transform()->position() : engine::Vector3{};
      return ui ? ui->WorldToScreenPoint(world) : world;
    };
    board->PWMng().SetHammerStartPos(screenOf("Root/UsePropsGroup/ButtonGroup/ButtonHammer/Iocn"));
    board->PWMng().SetRocketStartPos(screenOf("Root/UsePropsGroup/ButtonGroup/ButtonRocket/Iocn"));
  }
  RefreshCloseMarks();
  StartCoroutine(EnterNextFrame());
}

engine::Routine UIMatchGameMainController::EnterNextFrame() {
  co_await engine::NextFrame{};
  Play(m_TopAni, "Enter");
  Play(m_BottomAni, "Enter");
  m_Inited = true;
  if (auto* main = Framework::CameraManager::MainCamera()) main->SetEnabled(true);
}

void UIMatchGameMainController::ShowLevelType() {
  const auto* cfg = InGameLevelSubSystem::Instance()->GetCurLevelConfig();
  const int32_t type = cfg ? cfg->level_type : 0;
  const char* names[3] = {"Normal", "Hard", "SuperHard"};
  for (int32_t i = 0; i < 3; ++i) {
    if (auto* bg = FindObj(std::string("Root/BottomGroup/UIBg") + names[i])) bg->SetActive(i == type);
    if (auto* icon = FindObj(std::string("Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/Icon") + names[i]))
      icon->SetActive(i == type);
  }
}

void UIMatchGameMainController::InitRole() {
  engine::GameObject* top = engine::GameObject::Find("TopUI").get();
  engine::Transform* slot = top ? top->transform()->Find("TopGroup/IconGroup/Mask/Person") : nullptr;
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(RolePath);
  if (!slot || !prefab) return;
  auto role = engine::Instantiate(prefab, slot, false);
  m_RoleAni = role ? role->GetComponent<engine::Animator>() : engine::Ref<engine::Animator>();
  Play(m_RoleAni, "Idle");
  m_AniTimeCount = CommonUtils::RandomFloatBetween(10, 20);
}

void UIMatchGameMainController::ShowBottom(bool show) {
  if (auto* bottom = FindObj("Root/BottomGroup")) bottom->SetActive(show);
}

// ---- board events

void UIMatchGameMainController::OnGameCreateDone(Framework::BaseEvent&) {
  m_GameCreated = true;
  if (auto* board = MatchGameMain::Instance())
    for (BlockType bt : {BlockType::PowerHammer, BlockType::PowerHorizon, BlockType::PowerVertical,
                         BlockType::PowerShuffle})
      board->PWMng().ActivatePower(bt);
}

void UIMatchGameMainController::OnGameStart(Framework::BaseEvent& e) {
  auto* data = dynamic_cast<Framework::EventData*>(&e);
  const bool retry = data && data->Boolean;
  auto* levels = InGameLevelSubSystem::Instance();
  auto* board = MatchGameMain::Instance();
  m_UseAdResurrection = false;
  QLBI::SendGameEvent(GameEventType::GameEventGameBegin, std::to_string(levels->GetCurLevelID()),
                      std::to_string(DifficultyId()), std::to_string(levels->GetCurWinChallengeLevel()),
                      std::to_string(board ? board->PreItemMng().PreItemCount() : 0));
  auto* offers = StrategySubSystem::Instance();
  engine::Ref<UIMatchGameMainController> self(this);
  auto resume = [self] {
    if (self) self->ResumeBoard();
  };
  if (!retry) {
    if (int32_t funnel = StartFunnel(levels->GetCurLevelCount()))
      QLBI::SendFunnelGameEvent(static_cast<GameEventType>(funnel));
    StartCoroutine(RegisterFlyPointsNextFrame());
    if (!GuideSubSystem::Instance()->TriggerGuide(GuideTriggerType::LevelStart, {levels->GetCurLevelID()})) {
      if (board) board->Pause(true, Holder);
      offers->UpdateBundle(BundleShowPos::InGame);
      if (auto bundle = offers->GetActiveBundle(BundleShowPos::InGame)) {
        SetInGameBundle(bundle);
        offers->PopupBundle(BundleShowPos::InGame, resume, false);
      } else {
        offers->CheckInGamePowerPopup(resume);
      }
    }
  } else if (!m_InGameBundle) {
    offers->UpdateBundle(BundleShowPos::InGame);
    if (auto bundle = offers->GetActiveBundle(BundleShowPos::InGame)) {
      if (board) board->Pause(true, Holder);
      SetInGameBundle(bundle);
      offers->PopupBundle(BundleShowPos::InGame, resume, false);
    }
  }
  MatchGame::MatchLevelStart start;
  start.level_count = levels->GetPassedLevelCount() + 1;
  start.layout_id = levels->GetCurLevelLayout();
  start.level_diff = DifficultyId();
  start.win_challenge = levels->GetCurWinChallengeLevel();
  if (board) {
    start.pre_rocket = board->PreItemMng().IsUsingPreItem(BlockType::Rocket);
    start.pre_bomb = board->PreItemMng().IsUsingPreItem(BlockType::Bomb);
    start.pre_lightball = board->PreItemMng().IsUsingPreItem(BlockType::LightBall);
  }
  start.total_step = GoalStepManager::Instance()->TotalStep;
  start.total_goal = GoalStepManager::Instance()->TotalGoal;
  m_CurLevelData = std::make_unique<MatchGame::MatchLevelInfo>();
  m_CurLevelData->Init(start);
}

engine::Routine UIMatchGameMainController::RegisterFlyPointsNextFrame() {
  co_await engine::NextFrame{};
  if (auto* top = MatchTopUI::Instance.get()) top->RegisterFlyToPos();
}

void UIMatchGameMainController::ResumeBoard() {
  if (auto* board = MatchGameMain::Instance()) board->Pause(false, Holder);
}

MatchGame::MatchLevelClose UIMatchGameMainController::CloseValues() {
  MatchGame::MatchLevelClose close;
  auto* gs = GoalStepManager::Instance();
  close.add_five_count = gs->AddFiveCount;
  close.left_goal_count = gs->GetLeftTargetCount();
  close.left_step_count = gs->LeftStep();
  if (auto* board = MatchGameMain::Instance()) {
    close.power_hammer = board->PWMng().GetUseCount(BlockType::PowerHammer);
    close.power_plane = board->PWMng().GetUseCount(BlockType::PowerHorizon);
    close.power_rocket = board->PWMng().GetUseCount(BlockType::PowerVertical);
    close.power_shuffle = board->PWMng().GetUseCount(BlockType::PowerShuffle);
    close.fly_gen_count = board->FlyGenCount;
    close.rocket_gen_count = board->RocketGenCount;
    close.bomb_gen_count = board->BombGenCount;
    close.lightball_gen_count = board->LightballGenCount;
  }
  return close;
}

void UIMatchGameMainController::LateUpdate() {
  ++frameCount;
  auto* board = MatchGameMain::Instance();
  if (!m_GameCreated || !board || !m_Inited || !board->isGameProgressing) return;
  if (frameCount % 3 == 0) {
    frameCount = 0;
    if (auto* top = MatchTopUI::Instance.get()) {
      top->UpdateTarget();
      top->UpdateStep();
    }
  }
  if (m_AniTimeCount < 0) return;
  m_AniTimeCount -= engine::Time::deltaTime();
  if (m_AniTimeCount <= 0) {
    Play(m_RoleAni, "Look");
    m_AniTimeCount = CommonUtils::RandomFloatBetween(10, 20);
  }
}

void UIMatchGameMainController::OnSteped() {
  const int32_t left = GoalStepManager::Instance()->LeftStep();
  if (left >= 1 && left <= 3) UpdateNPCFace(EmojiType::Nervious);
}

void UIMatchGameMainController::UpdateNPCFace(EmojiType face) {
  if (face == curEmojiType || curEmojiType == EmojiType::Succeed) return;
  curEmojiType = face;
  static const char* const states[] = {"", "Idle", "nervous", "lost", "HandClap"};
  Play(m_RoleAni, states[static_cast<int32_t>(face)]);
}

// ---- settings group

void UIMatchGameMainController::OnSetClicked() {
  auto* board = MatchGameMain::Instance();
  if (GoalStepManager::Instance()->LeftStep() == 0) return;
  if (!m_IsSetShow && board && board->IsInputLock()) return;
  if (CrossMaskShown() || m_IsWin) return;
  Click();
  if (m_IsSetShow) {
    CloseSetGroup();
    return;
  }
  m_IsSetShow = true;
  if (board) board->PauseInput(true, Holder);
  Play(m_SetAni, "Appear");
  ShowSetButtons(true);
  RefreshGiftBadge();
}

void UIMatchGameMainController::CloseSetGroup() {
  if (!m_IsSetShow) return;
  m_IsSetShow = false;
  if (auto* board = MatchGameMain::Instance()) board->PauseInput(false, Holder);
  Play(m_SetAni, "DisAppear");
  ShowSetButtons(false);
  RefreshGiftBadge();
}

void UIMatchGameMainController::ShowSetButtons(bool show) {
  // Headless there is no clip to show the group's buttons, so their flags follow the group.
  for (const char* name : {"UIMask", "ButtonQuit", "ButtonMusic", "ButtonSound", "ButtonVibrate"})
    if (auto* go = FindObj(std::string(kSetGroup) + "/" + name)) go->SetActive(show);
  if (auto* gift = FindObj(kGiftButton)) gift->SetActive(show && m_InGameBundle);
}

void UIMatchGameMainController::RefreshGiftBadge() {
  if (!m_InGameBundle) return;
  if (auto* badge = FindObj(kGiftBadge)) badge->SetActive(!m_IsSetShow);
}

void UIMatchGameMainController::SetInGameBundle(std::shared_ptr<BundleDiscountJson> bundle) {
  m_InGameBundle = bundle;
  if (auto* gift = FindObj(kGiftButton)) gift->SetActive(bundle != nullptr && m_IsSetShow);
  if (auto* badge = FindObj(kGiftBadge)) badge->SetActive(bundle != nullptr && !m_IsSetShow);
}

void UIMatchGameMainController::OnQuitClicked() {
  Click();
  OnSetClicked();
  UIManager::Instance()->OpenWindow(UINameConst::UIQuitGame);
}

void UIMatchGameMainController::OnGiftClicked() {
  HapticService::Vibrate();
  OnSetClicked();
  auto* board = MatchGameMain::Instance();
  if (board) board->Pause(true, Holder);
  auto* offers = StrategySubSystem::Instance();
  auto active = offers->GetActiveBundle(BundleShowPos::InGame);
  if (!active) {
    // The offer ran out meanwhile: nothing opens and no close handler would resume the board.
    ResumeBoard();
    return;
  }
  if (active->id == 5)
    QLBI::SendGameEvent(GameEventType::GameEventLevelInCoinDiscountBundleClick,
                        std::to_string(InGameLevelSubSystem::Instance()->GetCurLevelCount()),
                        std::to_string(UserData::Instance()->GetTotalPowerItemCount()),
                        std::to_string(offers->GetCurBundleRound()));
  engine::Ref<UIMatchGameMainController> self(this);
  offers->PopupBundle(BundleShowPos::InGame, [self] { if (self) self->ResumeBoard(); }, false);
}

void UIMatchGameMainController::RefreshCloseMarks() {
  auto mark = [this](const char* button, bool off) {
    if (auto* close = FindObj(std::string("Root/BottomGroup/ButtonGroup/SetGroup/") + button + "/UIClose"))
      close->SetActive(off);
  };
  mark("ButtonMusic", SetModel::Instance()->MusicClose());
  mark("ButtonSound", SetModel::Instance()->SoundClose());
  mark("ButtonVibrate", SetModel::Instance()->VibrateClose());
}

void UIMatchGameMainController::OnMusicClicked() {
  Click();
  SetModel::Instance()->SetMusicClose(!SetModel::Instance()->MusicClose());
  RefreshCloseMarks();
}

void UIMatchGameMainController::OnSoundClicked() {
  Click();
  SetModel::Instance()->SetSoundClose(!SetModel::Instance()->SoundClose());
  RefreshCloseMarks();
}

void UIMatchGameMainController::OnButtonVibrateClicked() {
  SetModel::Instance()->SetVibrateClose(!SetModel::Instance()->VibrateClose());
  RefreshCloseMarks();
  HapticService::Vibrate();
}

// ---- boosters

PowerButtonWrapper* UIMatchGameMainController::PowerButton(ResourceId id) {
  auto it = m_PowerBtns.find(id);
  return it == m_PowerBtns.end() ? nullptr : &it->second;
}

void UIMatchGameMainController::OnClickedAdd(ResourceId id) {
  auto* board = MatchGameMain::Instance();
  if ((board && board->IsInputLock()) || m_IsWin) return;
  StrategySubSystem::Instance()->PopupInGamePowerBuy(id);
}

void UIMatchGameMainController::ClickPower(BlockType bt) {
  auto* board = MatchGameMain::Instance();
  if (!board) return;
  if (!GuideSubSystem::Instance()->IsRunning() &&
      (!board->IsAllObjNormal() || board->IsInputLock() || CrossMaskShown() || m_IsWin))
    return;
  const int32_t i = PowerIndex(bt);
  if (i < 0) return;
  HapticService::Vibrate();
  if (auto* props = FindObj(kUseProps)) props->SetActive(true);
  ShowPropMask(true);
  if (auto* t = transform()->Find("Root/UsePropsGroup/TopGroup")) ShowOnly(t, kOverlayTop[i]);
  if (auto* t = transform()->Find("Root/UsePropsGroup/ButtonGroup")) ShowOnly(t, kOverlayButton[i]);
  board->PWMng().UsePower(bt);
}

void UIMatchGameMainController::SetWindowCameraDepth(float depth) {
  if (auto* root = UIRoot::Instance(); root && root->mUICamera) root->mUICamera->depth = depth;
}

void UIMatchGameMainController::ShowPropMask(bool show) {
  if (auto* board = MatchGameMain::Instance(); board && board->TopUICamera) board->TopUICamera->depth = show ? -3.f : 0.f;
  SetWindowCameraDepth(show ? -2.f : 2.f);
}

void UIMatchGameMainController::OnClickCancel() {
  Click();
  if (auto* board = MatchGameMain::Instance()) board->PWMng().CancelUse();
}

void UIMatchGameMainController::OnPowerEnd(Framework::BaseEvent&) {
  HapticService::Vibrate();
  if (auto* props = FindObj(kUseProps)) props->SetActive(false);
  ShowPropMask(false);
}

void UIMatchGameMainController::OnPowerConsume(Framework::BaseEvent& e) {
  auto* data = dynamic_cast<Framework::EventData*>(&e);
  const auto bt = static_cast<BlockType>(data ? data->Integer : 0);
  if (PowerIndex(bt) < 0) {
    CommonUtils::LogError(fmt::format("unknown power type {0}", MatchGame::BlockTypeName(bt)));
    return;
  }
  const auto id = static_cast<ResourceId>(static_cast<int32_t>(bt) - 235);
  UserData::Instance()->AddRes(id, -1, kUserUse);
  if (auto* button = PowerButton(id)) button->Update();
  StrategySubSystem::Instance()->RecordInGamePowerUse(id);
  auto* gs = GoalStepManager::Instance();
  QLBI::SendGameEvent(GameEventType::GameEventInnerBoostUse, MatchGame::BlockTypeName(bt), "", "", "",
                      [gs](GameEventExtras& x) { MatchWindowSupport::FillAttemptExtras(x, gs ? gs->AddFiveCount : 0); });
}

void UIMatchGameMainController::OnVerticalReady(Framework::BaseEvent&) { Play(m_BottomAni, "DisAppear"); }
void UIMatchGameMainController::OnVerticalEnd(Framework::BaseEvent&) { Play(m_BottomAni, "Appear"); }

void UIMatchGameMainController::OnResourceChange(Framework::BaseEvent& e) {
  auto* change = dynamic_cast<Framework::ResourceChangedEvent*>(&e);
  if (!change) return;
  if (auto* button = PowerButton(static_cast<ResourceId>(change->ID))) button->Update();
}

void UIMatchGameMainController::OnRetryClicked() {
  if (auto* board = MatchGameMain::Instance()) board->Retry();
}

// ---- win and loss

void UIMatchGameMainController::OnGameWin(Framework::BaseEvent&) {
  if (m_IsWin) return;
  m_IsWin = true;
  CloseSetGroup();
  Quenlow::AudioManager::PauseAllMusic();
  auto* levels = InGameLevelSubSystem::Instance();
  const int32_t level = levels->GetCurLevelCount();
  if (int32_t funnel = SuccessFunnel(level)) QLBI::SendFunnelGameEvent(static_cast<GameEventType>(funnel));
  if (int32_t pass = PassEvent(level)) QLBI::SendGameEvent(static_cast<GameEventType>(pass));
  UpdateNPCFace(EmojiType::Succeed);
  if (auto* m3 = M3()) m3->SetFirstPaidChangeDiffPassed(true);
  auto* board = MatchGameMain::Instance();
  Play(m_TopAni, "Open");
  SetWindowCameraDepth(-1);
  engine::Ref<UIMatchGameMainController> self(this);
  if (board)
    board->HookInput(MatchGame::InputType::Click, [self](const MatchGame::InputData& in) {
      if (self) self->OnVictoryInput(in);
    });
  Quenlow::AudioManager::PlaySound("Sfx_level_win_1");
  if (m_CurLevelData) m_CurLevelData->Win(CloseValues());
  levels->LevelComplete();
  UserData::Instance()->AddRes(ResourceId::Coin, 1, kLevelWin);
  if (board) {
    board->GameCloseMng().CalculateGoldDistribute();
    board->GameCloseMng().ShowReward();
  }
  UIManager::Instance()->CloseWindow(UINameConst::UIPowerBuy, true);
  UIManager::Instance()->CloseWindow(UINameConst::UIPowerADS, true);
}

void UIMatchGameMainController::OnVictoryAniFinished() {
  if (!m_IsWin || m_SucShown) return;
  Play(m_TopAni, "Non");
  SetWindowCameraDepth(2);
  auto* board = MatchGameMain::Instance();
  if (board && board->EffectCamera) board->EffectCamera->depth = 3;
  if (InGameLevelSubSystem::Instance()->GetPassedLevelCount() == 1)
    QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelLevel1BonusTimeShow);
  if (!board) {
    ShowSucPanel();
    return;
  }
  engine::Ref<UIMatchGameMainController> self(this);
  board->BonusTime([self] {
    engine::Tween::DelayedCall(1.0f, [self] {
      if (self) self->ShowSucPanel();
    }, true);
  });
}

void UIMatchGameMainController::OnVictoryInput(const MatchGame::InputData&) {
  auto* board = MatchGameMain::Instance();
  if (board) board->GameCloseMng().OnBreakBonus();
  Play(m_TopAni, "Non");
  SetWindowCameraDepth(2);
  if (board) {
    board->UnHookInput(MatchGame::InputType::Click);
    board->ClearBonusCB();
  }
  ShowSucPanel();
}

void UIMatchGameMainController::ShowSucPanel() {
  if (m_SucShown) return;  // a tap and the bonus's end both lead here
  m_SucShown = true;
  if (auto* board = MatchGameMain::Instance()) board->PauseInput(true);
  UIManager::Instance()->OpenWindow(UINameConst::UIGameSuccess);
  if (Framework::SceneNavigator::Running() && Framework::SceneNavigator::CurrentScene() != SceneType::MatchGame)
    UIManager::Instance()->CloseWindow(UINameConst::UIGameSuccess, false);
}

void UIMatchGameMainController::OnGameLose(Framework::BaseEvent&) {
  // Closed as its button closes it, so that its input hold does not outlive the loss.
  CloseSetGroup();
  if (auto* board = MatchGameMain::Instance()) board->PauseInput(true);
  if (m_CurLevelData) m_CurLevelData->Fail(CloseValues());
  InGameLevelSubSystem::Instance()->OnFail();
  UpdateNPCFace(EmojiType::Fail);
  UIManager::Instance()->OpenWindow(UINameConst::UIAddFiveStep);
  UIManager::Instance()->CloseWindow(UINameConst::UIPowerBuy, true);
  UIManager::Instance()->CloseWindow(UINameConst::UIPowerADS, true);
}

ENGINE_REGISTER_COMPONENT(UIMatchGameMainController, UIWindow);
