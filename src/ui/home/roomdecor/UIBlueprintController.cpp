// The blueprint window.
#include "ui/home/roomdecor/UIBlueprintController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/story/StorySubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "ui/WindowAnimation.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/widgets/helpers/NodeViews.h"

// Shows a room's blueprint and steers the window through appearing, waiting for a tap and
// disappearing. Opening picks and scales the picture, starts the first animation and hides the
// main interface; a coroutine then turns the skip button on. That button's active state doubles as
// the flag that a tap or the back key may close the window. Closing plays the second animation,
// and the same coroutine ends it by closing the window, which brings the interface back and fires
// the story trigger.
ENGINE_REGISTER_COMPONENT(UIBlueprintController, UIWindow);

namespace {
// The constant exists for its initializer, which registers the hook at program start. sRoomID is
// static and outlives the window, so a room left set would otherwise survive a reset.
[[maybe_unused]] const bool kResetHooked = [] {
  engine::Application::AddResetHook([] { UIBlueprintController::sRoomID = 0; });
  return true;
}();
}  // namespace

std::shared_ptr<engine::Sprite> UIBlueprintController::GetBlueprint() {
  Room* room = nullptr;
  if (sRoomID <= 0) {
    room = RoomManager::Instance()->CurrentInRoom();
  } else {
    room = RoomManager::Instance()->GetRoom(sRoomID);
    // Cleared before the room is checked, so an id without a room is used up too. After a request
    // for room 5, the first call looks up room 5 and the next one the room the player is in.
    sRoomID = 0;
  }
  if (!room) return nullptr;
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(room->Data()->UIAtlasName(), "Blueprint");
}

void UIBlueprintController::PrivateAwake() {
  m_BG = NodeViews::ComponentAt<engine::Image>(gameObject(), "BluePrint/BG");
  m_Ani = NodeViews::ComponentAt<engine::Animator>(gameObject(), "BluePrint");
  if (engine::GameObject* skip = GetItem("SkipButton")) {
    m_SkipBtn = engine::Ref<engine::GameObject>(skip);
    skip->SetActive(false);
  }
}

void UIBlueprintController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  if (m_BG)
    if (auto sprite = GetBlueprint()) m_BG->SetSprite(sprite);
  if (engine::GameObject* picture = NodeViews::Node(gameObject(), "BluePrint")) {
    Room* room = RoomManager::Instance()->CurrentInRoom();
    const float ratio = room ? room->GetVerticalRatio() : 0.0f;
    if (ratio > 0.0f) {
      // A ratio of 0.5 gives 768 / 0.5 / 1022, about 1.5, and a ratio of 1 gives about 0.75. The
      // check above keeps a zero ratio from dividing and leaves the scale as it was.
      const float s = CanvasHeight / ratio / ImageFullHeight;
      picture->transform()->SetLocalScale(engine::Vector3(s, s, 1.0f));
    }
  }
  // Hidden again on each opening, since a button left active would let a tap close the window
  // before the picture has appeared.
  if (m_SkipBtn) m_SkipBtn->SetActive(false);
  if (m_Ani) m_Ani->Play(kAppear);
  StartCoroutine(AfterState(m_Ani.get(), kAppear, true));
  Quenlow::AudioManager::PlaySound("sfx_blueprint_open");
  UIMainGroupController::AnimHide(false);
  if (auto* deco = UIDecorationMainController::Instance.get()) deco->showAllBubbles(false);
}

bool UIBlueprintController::CanSkip() const { return m_SkipBtn && m_SkipBtn->activeSelf(); }

// Hiding the button first makes CanSkip false, so more taps during the disappearing animation
// cannot start a second close.
void UIBlueprintController::OnClose(engine::PointerEventData*) {
  if (!CanSkip()) return;
  m_SkipBtn->SetActive(false);
  Quenlow::AudioManager::PlaySound("sfx_blueprint_close");
  if (m_Ani) m_Ani->Play(kDisappear);
  StartCoroutine(AfterState(m_Ani.get(), kDisappear, false));
}

// Returns true even when nothing closes, so the key press is consumed while the picture is still
// coming in.
bool UIBlueprintController::OnBack() {
  OnClose(nullptr);
  return true;
}

// Without an animator, or with a length of zero or less, there is no wait and the next step
// follows at once. A missing animation therefore cannot leave the window stuck without a skip
// button or unable to close.
engine::Routine UIBlueprintController::AfterState(engine::Animator* animator, const char* state, bool appear) {
  const float length = animator ? std::max(0.0f, WindowAnimation::StateLength(*animator, state)) : 0.0f;
  if (length > 0.0f) co_await engine::WaitForSeconds{length};
  if (appear) {
    if (m_SkipBtn) m_SkipBtn->SetActive(true);
  } else {
    CloseWindowWithinUIMgr(true);
  }
}

void UIBlueprintController::OnCloseWindow(bool destroy) {
  UIWindowController::OnCloseWindow(destroy);
  // Undoes what OnOpenWindow hid, the main group and the decoration bubbles, before the story
  // trigger runs.
  UIMainGroupController::TryAnimShow(false, true);
  if (auto* deco = UIDecorationMainController::Instance.get()) deco->UpdateBubbles();
  StorySubSystem::Instance()->TriggerStory(StoryTriggerType::CloseBluePrintUI, NextStoryID);
}
