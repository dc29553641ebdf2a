// The in-level window: bottom bar, settings group, booster overlay, hero faces and the level's start, win and loss.
#include "ui/match3/UIMatchGameMainController.h"

#include <algorithm>

#include <fmt/format.h>

#include "services/HapticService.h"
#include "framework/scene/SceneNavigator.h"
#include "economy/UserData.h"
#include "services/SetModel.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Camera.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Screen.h"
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
#include "progress/guide/GuideSubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "analytics/QLBI.h"
#include "framework/core/SfxNameConst.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/UIRoot.h"
#include "ui/match3/MatchTopUI.h"

using MatchGame::ConstData;
using MatchGame::GoalStepManager;
using MatchGame::MatchGameMain;

namespace {

// Read with id - 1 for the resource ids 1 to 4, so the order is fixed: hammer, plane, rocket,
// shuffle. The overlay tables below keep the same order. An entry moved in one table alone would
// tie a button to another booster's overlay.
const char* const kBoosterPaths[4] = {
    "Root/BottomGroup/ButtonGroup/ButtonHammer", "Root/BottomGroup/ButtonGroup/ButtonPlane",
    "Root/BottomGroup/ButtonGroup/ButtonRocket", "Root/BottomGroup/ButtonGroup/ButtonShuffle"};
const char* const kSetGroup = "Root/BottomGroup/ButtonGroup/SetGroup";
const char* const kGiftButton = "Root/BottomGroup/ButtonGroup/SetGroup/ButtonGift";
const char* const kGiftBadge = "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconGift";
const char* const kUseProps = "Root/UsePropsGroup";

// Overlay children by booster, in the order 236 to 239.
const char* const kOverlayTop[4] = {"HammerGroup", "PlaneGroup", "RocketGroup", "ShuffleGroup"};
// Read with the same index as kOverlayTop, so the overlay's top group and its cancel button belong
// to the same booster.
const char* const kOverlayButton[4] = {"ButtonHammer", "ButtonPlane", "ButtonRocket", "ButtonShuffle"};

// Turns a booster's block type into the index of the overlay tables. With PowerHammer at 236, type
// 238 gives 2, the rocket entries, while 240 gives 4, which is out of range and becomes -1.
// Callers must test for -1 before they index.
int32_t PowerIndex(BlockType bt) {
  const int32_t i = static_cast<int32_t>(bt) - static_cast<int32_t>(BlockType::PowerHammer);
  return i >= 0 && i < 4 ? i : -1;
}

// Gives null for a null root, a missing path or an object without an animator. Play() skips an
// empty reference, so a prefab without one of these nodes loses only its animation.
engine::Animator* AnimatorAt(engine::Transform* root, const std::string& path) {
  auto* t = root ? root->Find(path) : nullptr;
  return t ? t->gameObject()->GetComponent<engine::Animator>().get() : nullptr;
}

void Play(const engine::Ref<engine::Animator>& ani, const char* state) {
  if (ani) ani->Play(state);
}

// Switches each direct child on or off by its name, so whatever the previous booster left showing
// goes off in the same pass. If no child has the name, all of them end up hidden.
void ShowOnly(engine::Transform* parent, const char* name) {
  if (!parent) return;
  for (int32_t i = 0; i < parent->childCount(); ++i) {
    engine::GameObject* child = parent->GetChild(i)->gameObject();
    child->SetActive(child->name == name);
  }
}

void Click() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
}

// A mask that does not exist counts as not shown, so taps are not held back before there is one.
bool CrossMaskShown() {
  auto* mask = MatchGame::CrossClickMask::Instance();
  return mask && mask->IsShown();
}

}  // namespace

// ---- set-up

void UIMatchGameMainController::Bind(const std::string& path, void (UIMatchGameMainController::*handler)()) {
  // A missing object or button is logged and skipped, so one wrong path does not stop PrivateAwake
  // from binding the rest.
  engine::GameObject* go = FindObj(path);
  auto button = go ? go->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    CommonUtils::LogError("UIMatchGameMain has no button at " + path);
    return;
  }
  // The listener holds a reference and tests it at the time of the tap, not a bare this pointer.
  // Once the reference is empty, the tap does nothing.
  engine::Ref<UIMatchGameMainController> self(this);
  button->onClick.AddListener([self, handler] {
    if (self) (self.get()->*handler)();
  });
}

void UIMatchGameMainController::PrivateAwake() {
  Bind("Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet", &UIMatchGameMainController::OnSetClicked);
  // The mask shares the gear button's handler. It is switched on only together with the group, so
  // a tap on it closes the settings.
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
  // The overlay, the settings buttons and the gift badge start hidden whatever the prefab shows.
  // ClickPower, OnSetClicked and SetInGameBundle switch them on later.
  if (auto* props = FindObj(kUseProps)) props->SetActive(false);
  ShowSetButtons(false);
  if (auto* badge = FindObj(kGiftBadge)) badge->SetActive(false);
  Instance = engine::Ref<UIMatchGameMainController>(this);
  // The platform is the Android build's ("Google"), never the tablet that hides the switch.
  tfVibrateBtn = engine::Ref<engine::GameObject>(FindObj("Root/BottomGroup/ButtonGroup/SetGroup/ButtonVibrate"));
}

void UIMatchGameMainController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  // Unlocking comes before the buttons are updated or created, so that they are drawn with the
  // boosters this level has just opened.
  MatchGame::LevelOutcome::UnlockBoosters(InGameLevelSubSystem::Instance()->GetCurLevelCount());
  for (auto& [id, button] : m_PowerBtns) button.Update();
  // Creates the booster buttons on the first open. When the window opens again with all four
  // present, the size test ends the loop at once and the Update() pass above is all they get.
  for (int32_t id = 1; id <= 4 && m_PowerBtns.size() < 4; ++id) {
    engine::GameObject* go = FindObj(kBoosterPaths[id - 1]);
    if (!go) {
      CommonUtils::LogError(std::string("UIMatchGameMain has no booster button at ") + kBoosterPaths[id - 1]);
      continue;
    }
    m_PowerBtns[static_cast<ResourceId>(id)].Init(static_cast<ResourceId>(id), go, this);
  }
  Listen(ConstData::EventGameCreateDone, &UIMatchGameMainController::OnGameCreateDone);
  Listen(ConstData::EventPowerEnd, &UIMatchGameMainController::OnPowerEnd);
  Listen(ConstData::EventPowerConsume, &UIMatchGameMainController::OnPowerConsume);
  Listen(ConstData::EventVerticalReady, &UIMatchGameMainController::OnVerticalReady);
  Listen(ConstData::EventVerticalEnd, &UIMatchGameMainController::OnVerticalEnd);
  Listen(Framework::ResourceChangedEvent::Type, &UIMatchGameMainController::OnResourceChange);
  // The token guards against a second subscription, which would run OnSteped twice for each move.
  // OnCloseWindow resets it so that the next open subscribes again.
  if (!m_StepToken) m_StepToken = GoalStepManager::Instance()->onSteped.Add([this] { OnSteped(); });
  MatchGame::LevelOutcome::Instance()->SetView(this);
}

// Covers a window that is destroyed without being closed first; otherwise LevelOutcome would keep
// a pointer to a dead view. Peek may give null, and then there is no view to clear.
UIMatchGameMainController::~UIMatchGameMainController() {
  if (auto* outcome = Framework::SingleInstance<MatchGame::LevelOutcome>::Peek()) outcome->ClearView(this);
}

// Adds the listener and also stores it with its event type, because OnCloseWindow needs that same
// pair to remove it. A listener added to the dispatcher directly would stay there after the window
// closes.
void UIMatchGameMainController::Listen(const char* type,
                                       void (UIMatchGameMainController::*handler)(Framework::BaseEvent&)) {
  engine::Ref<UIMatchGameMainController> self(this);
  Framework::EventListener listener([self, handler](Framework::BaseEvent& e) {
    if (self) (self.get()->*handler)(e);
  });
  Framework::EventDispatcher::Instance()->AddEventListener(type, listener);
  m_Listeners.emplace_back(type, listener);
}

// Undoes what OnOpenWindow set up: the bus listeners, the step subscription and the view. The list
// is cleared after the removal, so a later open starts from an empty one.
void UIMatchGameMainController::OnCloseWindow(bool destroy) {
  auto* bus = Framework::EventDispatcher::Instance();
  for (auto& [type, listener] : m_Listeners) bus->RemoveEventListener(type, listener);
  m_Listeners.clear();
  if (m_StepToken) GoalStepManager::Instance()->onSteped.Remove(*m_StepToken);
  m_StepToken.reset();
  MatchGame::LevelOutcome::Instance()->ClearView(this);
  UIWindow::OnCloseWindow(destroy);
}

// Connects the window with the match scene, so TopUI and the cameras must exist by now. They are
// looked up by name in the scene, not below this window. Without TopUI an error is logged and the
// bottom bar, the role and the background are still set up.
void UIMatchGameMainController::Init() {
  auto* board = MatchGameMain::Instance();
  engine::Ref<engine::GameObject> top = engine::GameObject::Find("TopUI");
  if (top) {
    m_TopAni = top->GetComponent<engine::Animator>();
    engine::Ref<UIMatchGameMainController> self(this);
    // The "Close" callback of the top animation carries the win on. It may also come at other
    // times, which is why OnVictoryAniFinished checks the win flag itself.
    CommonMessageReceiver::GetReceiver(top.get())->HookAniCB("Close", [self] {
      if (self) self->OnVictoryAniFinished();
    });
    if (auto* steps = top->transform()->Find("TopGroup/MovesGroup/Text"); steps && board) {
      engine::Camera* cam = board->TopUICamera.get();
      engine::Vector3 world = steps->position();
      board->SetFlyStartScreenPos(cam ? cam->WorldToScreenPoint(world) : world);
    }
    // Moves the top pieces down by the height of the notch: with a notch of 80, a y of -20 becomes
    // -100. The shift is taken from the present position, so running Init twice on the same TopUI
    // would move them twice.
    const float notch = CommonUtils::NotchSize();
    for (const char* path : {"UIBgNormal", "UIBgHard", "UIBgSuperHard", "TopGroup"})
      if (auto* rt = dynamic_cast<engine::RectTransform*>(top->transform()->Find(path)))
        rt->SetAnchoredPosition(rt->anchoredPosition() - engine::Vector2(0, notch));
  } else {
    CommonUtils::LogError("UIMatchGameMain: the match scene has no TopUI");
  }
  ShowLevelType();
  InitRole();
  InitLevelBG();
  if (board) {
    engine::Camera* ui = UIRoot::Instance() ? UIRoot::Instance()->mUICamera.get() : nullptr;
    // Converts an icon's position to screen coordinates, since the board draws with other cameras
    // than the window. A missing icon counts as the world origin, and without a UI camera the
    // world position is passed on unchanged.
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

// The enter animations start one frame after Init. m_Inited is set only here, so until then
// LateUpdate leaves the targets, the steps and the role alone.
engine::Routine UIMatchGameMainController::EnterNextFrame() {
  co_await engine::NextFrame{};
  Play(m_TopAni, "Enter");
  Play(m_BottomAni, "Enter");
  m_Inited = true;
  if (auto* main = Framework::CameraManager::MainCamera()) main->SetEnabled(true);
}

// Uses the level type as an index into the names: type 1 shows UIBgHard and IconHard and hides the
// other two pairs. A level without a config counts as 0, Normal. A type outside 0 to 2 would match
// no name and hide all three.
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

void UIMatchGameMainController::InitLevelBG() {
  engine::Ref<engine::GameObject> bgCamera = engine::GameObject::Find("BGCamera");
  engine::Transform* bg = bgCamera ? bgCamera->transform()->Find("BG") : nullptr;
  auto renderer = bg ? bg->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!renderer) {
    CommonUtils::LogError("UIMatchGameMain: the match scene has no BGCamera/BG sprite");
    return;
  }
  // With no level passed yet, the guide picture is used and the picture of the home screen is not
  // looked at.
  if (InGameLevelSubSystem::Instance()->GetPassedLevelCount() == 0) {
    renderer->sprite = engine::LoadSprite("Icons/guide_bg");
    bg->SetLocalScale(bg->localScale() * 1.2f);
    return;
  }
  auto texture = Framework::CameraManager::BGTexture();
  if (!texture) return;  // home was never drawn into a picture this run
  // The sprite takes 100 pixels per unit and has its pivot in a corner at (0, 0). The scale and
  // position below depend on both values, so they have to change together.
  renderer->sprite = engine::Sprite::Create(
      texture, engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)),
      engine::Vector2(0.0f, 0.0f), 100.0f);
  const float w = static_cast<float>(engine::Screen::width()) / 100.0f;
  const float h = static_cast<float>(engine::Screen::height()) / 100.0f;
  // Stretches the picture to the screen, each axis on its own. On a 1080 x 2340 screen w is 10.8
  // and h is 23.4; a 540 x 1170 texture is 5.4 x 11.7 units large, so both factors come out as 2.
  bg->SetLocalScale(engine::Vector3(w * 100.0f / static_cast<float>(texture->width),
                                    h * 100.0f / static_cast<float>(texture->height), 1.0f));
  // The pivot is in the corner, so moving back by half the width and height centres the picture.
  // In the example above that is -5.4 and -11.7; z is kept.
  bg->SetLocalPosition(engine::Vector3(-w * 0.5f, -h * 0.5f, bg->localPosition().z));
  if (auto camera = bgCamera->GetComponent<engine::Camera>()) {
    engine::Camera* main = Framework::CameraManager::MainCamera();
    // The orthographic size is half the visible height, so h * 0.5 shows exactly the picture's
    // height. Taking the smaller value keeps this camera from seeing past the picture when the
    // main camera has a larger size.
    camera->orthographicSize = main ? std::min(h * 0.5f, main->orthographicSize) : h * 0.5f;
    if (main) camera->SetAspect(main->aspect());
  }
}

// Puts the hero into the top bar and starts the countdown to the first "Look". Without the slot or
// the prefab m_RoleAni is not assigned here, and the later face changes pass through Play()
// without effect.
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
  // One of the conditions that LateUpdate waits for; the other flag, m_Inited, comes from
  // EnterNextFrame. The two may arrive in either order.
  m_GameCreated = true;
  if (auto* board = MatchGameMain::Instance())
    for (BlockType bt : {BlockType::PowerHammer, BlockType::PowerHorizon, BlockType::PowerVertical,
                         BlockType::PowerShuffle})
      board->PWMng().ActivatePower(bt);
}

// On a first start the guide goes before the offers: if one is triggered, the board is not paused
// here and nothing pops up. A retry looks for a bundle only if none has been set so far, so the
// same offer does not pop up again with each attempt.
void UIMatchGameMainController::OnLevelStart(bool retry) {
  auto* levels = InGameLevelSubSystem::Instance();
  auto* board = MatchGameMain::Instance();
  auto* offers = StrategySubSystem::Instance();
  engine::Ref<UIMatchGameMainController> self(this);
  auto resume = [self] {
    if (self) self->ResumeBoard();
  };
  if (!retry) {
    StartCoroutine(RegisterFlyPointsNextFrame());
    if (!GuideSubSystem::Instance()->TriggerGuide(GuideTriggerType::LevelStart, {levels->GetCurLevelID()})) {
      // Paused before it is known which popup comes, so both branches below receive resume.
      // Without that callback the board would stay held.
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
      // Here the pause waits until a bundle is found. A retry without an offer opens nothing, so
      // there would be no callback to lift it.
      if (board) board->Pause(true, Holder);
      SetInGameBundle(bundle);
      offers->PopupBundle(BundleShowPos::InGame, resume, false);
    }
  }
}

engine::Routine UIMatchGameMainController::RegisterFlyPointsNextFrame() {
  co_await engine::NextFrame{};
  if (auto* top = MatchTopUI::Instance.get()) top->RegisterFlyToPos();
}

// Must name the same Holder as the Pause(true, Holder) calls in this class, since it is their
// counterpart.
void UIMatchGameMainController::ResumeBoard() {
  if (auto* board = MatchGameMain::Instance()) board->Pause(false, Holder);
}

void UIMatchGameMainController::LateUpdate() {
  ++frameCount;
  auto* board = MatchGameMain::Instance();
  if (!m_GameCreated || !board || !m_Inited || !board->isGameProgressing) return;
  // Targets and steps are redrawn on every third frame at most, to save work. The counter also
  // runs while the checks above hold the update back, so the first redraw can come up to two
  // frames after they pass.
  if (frameCount % 3 == 0) {
    frameCount = 0;
    if (auto* top = MatchTopUI::Instance.get()) {
      top->UpdateTarget();
      top->UpdateStep();
    }
  }
  // A count that is already negative here switches the idle looks off. A running one never gets
  // that far: with 0.01 left and a frame of 0.016 it drops to -0.006, "Look" plays, and a new
  // value between 10 and 20 is drawn in the same frame.
  if (m_AniTimeCount < 0) return;
  m_AniTimeCount -= engine::Time::deltaTime();
  if (m_AniTimeCount <= 0) {
    Play(m_RoleAni, "Look");
    m_AniTimeCount = CommonUtils::RandomFloatBetween(10, 20);
  }
}

void UIMatchGameMainController::OnSteped() {
  const int32_t left = GoalStepManager::Instance()->LeftStep();
  // The worried face belongs to the last three moves. At 3 left it starts, and at 2 and 1
  // UpdateNPCFace sees the same face and does not restart the animation. Zero is left out, as the
  // level's end sets its own face.
  if (left >= 1 && left <= 3) UpdateNPCFace(EmojiType::Nervious);
}

// Plays a face only when it changes. Succeed is final, so a late step event cannot replace the
// clapping; after Fail other faces may still follow.
void UIMatchGameMainController::UpdateNPCFace(EmojiType face) {
  if (face == curEmojiType || curEmojiType == EmojiType::Succeed) return;
  curEmojiType = face;
  // Indexed by the numeric value of EmojiType, so a new face needs its state name at the matching
  // place.
  static const char* const states[] = {"", "Idle", "nervous", "lost", "HandClap"};
  Play(m_RoleAni, states[static_cast<int32_t>(face)]);
}

// ---- settings group

void UIMatchGameMainController::OnSetClicked() {
  auto* board = MatchGameMain::Instance();
  // With no moves left the level is about to be decided, so the group can be neither opened nor
  // closed by a tap.
  if (GoalStepManager::Instance()->LeftStep() == 0) return;
  // The input lock is tested only for opening. The open group holds the input itself through
  // PauseInput below, and testing the lock then could keep it from being closed.
  if (!m_IsSetShow && board && board->IsInputLock()) return;
  if (CrossMaskShown() || m_IsWin) return;
  Click();
  if (m_IsSetShow) {
    CloseSetGroup();
    return;
  }
  // Set before the refreshes below, because RefreshGiftBadge reads it to decide whether the badge
  // shows.
  m_IsSetShow = true;
  if (board) board->PauseInput(true, Holder);
  Play(m_SetAni, "Appear");
  ShowSetButtons(true);
  RefreshGiftBadge();
}

void UIMatchGameMainController::CloseSetGroup() {
  // Makes the call harmless when the group is closed, so the win, the loss and the back key can
  // call it without checking. It also ties each release of the input to an earlier hold.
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
  // The gift button shows only while the group is open and a bundle is set, unlike the other
  // buttons, which just follow the group.
  if (auto* gift = FindObj(kGiftButton)) gift->SetActive(show && m_InGameBundle);
}

void UIMatchGameMainController::RefreshGiftBadge() {
  if (!m_InGameBundle) return;
  if (auto* badge = FindObj(kGiftBadge)) badge->SetActive(!m_IsSetShow);
}

// With a bundle, either the gift button or the badge on the gear shows: the button while the group
// is open, the badge while it is closed. With null both go off.
void UIMatchGameMainController::SetInGameBundle(std::shared_ptr<BundleDiscountJson> bundle) {
  m_InGameBundle = bundle;
  if (auto* gift = FindObj(kGiftButton)) gift->SetActive(bundle != nullptr && m_IsSetShow);
  if (auto* badge = FindObj(kGiftBadge)) badge->SetActive(bundle != nullptr && !m_IsSetShow);
}

void UIMatchGameMainController::OnQuitClicked() {
  Click();
  // The quit button belongs to the open group, so this toggle closes it and gives the board's
  // input back before the quit window opens.
  OnSetClicked();
  UIManager::Instance()->OpenWindow(UINameConst::UIQuitGame);
}

// One press undoes one layer: first the settings group, then an armed booster, and only then does
// the quit window open. Each path returns true, also those that change nothing.
bool UIMatchGameMainController::OnBack() {
  auto* board = MatchGameMain::Instance();
  // Once the level is decided, its end windows follow on their own; the press changes nothing.
  if (m_IsWin || !board || !board->isGameProgressing) return true;
  if (m_IsSetShow) {
    // Called directly, not through OnSetClicked, whose checks, such as the one for zero moves
    // left, could keep the group open.
    CloseSetGroup();
    return true;
  }
  // An armed booster is put away, as its cancel button does.
  auto* props = FindObj(kUseProps);
  // The overlay's own state is tested too, so the press also counts as a cancel when the overlay
  // is up but the power manager reports no current or arming booster.
  if (board->PWMng().CurPower() || board->PWMng().IsArming() || (props && props->activeSelf())) {
    OnClickCancel();
    return true;
  }
  Click();
  UIManager::Instance()->OpenWindow(UINameConst::UIQuitGame);
  return true;
}

void UIMatchGameMainController::OnGiftClicked() {
  HapticService::Vibrate();
  OnSetClicked();
  auto* board = MatchGameMain::Instance();
  if (board) board->Pause(true, Holder);
  auto* offers = StrategySubSystem::Instance();
  // Asked for again instead of using m_InGameBundle, which was stored at the level's start and may
  // be out of date by now.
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

// Reads all three settings anew each time, so the marks follow SetModel and not the taps.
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
  // Called after the setting has changed, so the call is made under the new value; Click() would
  // have come before it.
  HapticService::Vibrate();
}

// ---- boosters

PowerButtonWrapper* UIMatchGameMainController::PowerButton(ResourceId id) {
  // Uses find and not the index operator: OnResourceChange passes in the id of whatever resource
  // changed, and indexing would create an empty button for it. Callers must expect null.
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
  // A running guide skips these checks, so its steps can have a booster tapped while the board is
  // locked or still moving. Otherwise the board must be at rest, unlocked and not yet won.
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
  // Comes last, so that the overlay and the camera depths are in place when the booster starts. An
  // EventPowerEnd raised during this call would then still find them and take them down.
  board->PWMng().UsePower(bt);
}

void UIMatchGameMainController::SetWindowCameraDepth(float depth) {
  if (auto* root = UIRoot::Instance(); root && root->mUICamera) root->mUICamera->depth = depth;
}

// While a booster is aimed, the top bar's camera goes to -3 and the window's to -2, so cameras at
// 0 and above draw over both. The window stays above the top bar either way: -2 over -3, and 2
// over 0.
void UIMatchGameMainController::ShowPropMask(bool show) {
  if (auto* board = MatchGameMain::Instance(); board && board->TopUICamera) board->TopUICamera->depth = show ? -3.f : 0.f;
  SetWindowCameraDepth(show ? -2.f : 2.f);
}

void UIMatchGameMainController::OnClickCancel() {
  Click();
  // Only asks for the cancel. The overlay and the camera depths are put back in OnPowerEnd, when
  // EventPowerEnd arrives.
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
  // The button is redrawn only if the booster was really taken from the stock; a refused one
  // leaves the count as it is.
  if (!MatchGame::LevelOutcome::ConsumeBooster(bt)) return;
  // Block types 236 to 239 become the resource ids 1 to 4 by taking away 235: the hammer's 236
  // gives 1.
  if (auto* button = PowerButton(static_cast<ResourceId>(static_cast<int32_t>(bt) - 235))) button->Update();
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

void UIMatchGameMainController::OnLevelWin() {
  // The flag lets the win sequence start once, and it also blocks the settings, the boosters and
  // the purchase button from here on.
  if (m_IsWin) return;
  m_IsWin = true;
  CloseSetGroup();
  Quenlow::AudioManager::PauseAllMusic();
  UpdateNPCFace(EmojiType::Succeed);
  auto* board = MatchGameMain::Instance();
  Play(m_TopAni, "Open");
  // Puts the window's camera behind those at 0 while the win animation plays. Both ways out of it,
  // OnVictoryAniFinished and OnVictoryInput, must set it back to 2.
  SetWindowCameraDepth(-1);
  engine::Ref<UIMatchGameMainController> self(this);
  if (board)
    board->HookInput(MatchGame::InputType::Click, [self](const MatchGame::InputData& in) {
      if (self) self->OnVictoryInput(in);
    });
  Quenlow::AudioManager::PlaySound("Sfx_level_win_1");
  UIManager::Instance()->CloseWindow(UINameConst::UIPowerBuy, true);
  UIManager::Instance()->CloseWindow(UINameConst::UIPowerADS, true);
}

void UIMatchGameMainController::OnVictoryAniFinished() {
  // Leaves when the animation ends without a win, or when a tap has already brought up the success
  // window; the bonus must not start behind it.
  if (!m_IsWin || m_SucShown) return;
  Play(m_TopAni, "Non");
  SetWindowCameraDepth(2);
  auto* board = MatchGameMain::Instance();
  // One above the window camera's 2, so the bonus effects are drawn over the window.
  if (board && board->EffectCamera) board->EffectCamera->depth = 3;
  MatchGame::LevelOutcome::Instance()->StartBonus();
}

void UIMatchGameMainController::OnBonusPlayed() {
  engine::Ref<UIMatchGameMainController> self(this);
  if (!MatchGameMain::Instance()) {
    ShowSucPanel();
    return;
  }
  // Leaves a second between the bonus and the window. A tap in that time opens the window first,
  // and m_SucShown then turns this delayed call into nothing.
  engine::Tween::DelayedCall(1.0f, [self] {
    if (self) self->ShowSucPanel();
  }, true);
}

// The shortcut through the win. It ends the animation and restores the camera itself, because
// OnVictoryAniFinished returns early once the success window has been shown.
void UIMatchGameMainController::OnVictoryInput(const MatchGame::InputData&) {
  MatchGame::LevelOutcome::Instance()->BreakBonus();
  Play(m_TopAni, "Non");
  SetWindowCameraDepth(2);
  // One tap is enough, so the hook is taken off and later taps do not come back here.
  if (auto* board = MatchGameMain::Instance()) board->UnHookInput(MatchGame::InputType::Click);
  ShowSucPanel();
}

void UIMatchGameMainController::ShowSucPanel() {
  if (m_SucShown) return;  // a tap and the bonus's end both lead here
  m_SucShown = true;
  if (auto* board = MatchGameMain::Instance()) board->PauseInput(true);
  UIManager::Instance()->OpenWindow(UINameConst::UIGameSuccess);
  // The delay may end after the player has left the level. The window is then closed again right
  // away, so it does not stay up over another scene.
  if (Framework::SceneNavigator::Running() && Framework::SceneNavigator::CurrentScene() != SceneType::MatchGame)
    UIManager::Instance()->CloseWindow(UINameConst::UIGameSuccess, false);
}

void UIMatchGameMainController::OnLevelLose() {
  // Closed as its button closes it, so that its input hold does not outlive the loss.
  CloseSetGroup();
  // Held while the continue window is up.
  if (auto* board = MatchGameMain::Instance()) board->PauseInput(true);
  // Unlike Succeed this face is not final: if the player continues, the worried face can return at
  // three moves left.
  UpdateNPCFace(EmojiType::Fail);
  UIManager::Instance()->OpenWindow(UINameConst::UIAddFiveStep);
  // A booster purchase may still be open when the last move ends, so both of its windows are
  // closed, as they are after a win.
  UIManager::Instance()->CloseWindow(UINameConst::UIPowerBuy, true);
  UIManager::Instance()->CloseWindow(UINameConst::UIPowerADS, true);
}

ENGINE_REGISTER_COMPONENT(UIMatchGameMainController, UIWindow);
