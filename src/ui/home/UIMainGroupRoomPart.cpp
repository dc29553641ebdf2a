// The home screen's room controls and its way into an activity's room and back.
#include "ui/home/UIMainGroupRoomPart.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/media/Animator.h"
#include "framework/core/UINameConst.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/story/StorySubSystem.h"
#include "progress/ActivitySubSystem.h"
#include "progress/guide/GuideSubSystem.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/windows/UITouchMaskController.h"
#include "ui/windows/UITransitionController.h"

namespace {

// Null when there is no UI manager or the window is not open, so callers test the result.
// HasInstance is asked first, and Instance is not touched without a manager.
UIDecorationMainController* Decoration() {
  if (!Framework::Manager<UIManager>::HasInstance()) return nullptr;
  return UIManager::Instance()->GetOpenedWindowByPath<UIDecorationMainController>(UINameConst::UIDecorationMain);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// The home screen as an activity room shows it: no bottom buttons, the activity's counters on the bar.
void ShowActivityLook(UIMainGroupController* owner) {
  if (owner) owner->ShowBottomButtons(false);
  int32_t set = 0;
  // The type is taken only when the activity answers true; otherwise the bar keeps its current
  // one. It is set before TryAnimShow, as in Back2NormalRoom.
  if (ActivitySubSystem::Instance()->ChangeCurrencyShow(set))
    UIMainGroupController::sCurCurrencyType = static_cast<TopCurrencyType>(set);
  UIMainGroupController::TryAnimShow(false, true);
}

void HideBubbles() {
  if (auto* deco = Decoration()) deco->showAllBubbles(false);
}

}  // namespace

// Looks up the room nodes by path under the home screen and ties the taps to this part's handlers.
// Missing nodes leave empty references and their handlers unbound.
void UIMainGroupRoomPart::Bind(UIMainGroupController& owner) {
  m_Owner = engine::Ref<UIMainGroupController>(&owner);
  engine::Ref<UIMainGroupRoomPart> self(this);
  // The handler holds a reference to the part and tests it on each tap, since the button belongs
  // to the home screen and not to this part.
  auto bind = [&owner, self](engine::GameObject* go, void (UIMainGroupRoomPart::*handler)()) {
    if (!go) return;
    owner.BindEvent(go->GetComponent<engine::Button>().get(), [self, handler] {
      if (self) (self.get()->*handler)();
    }, false);
  };
  const std::string area = "Root/BottomButtonGroup/ButtonArea";
  _roomNodeBtn = engine::Ref<engine::GameObject>(owner.Child(area));
  _roomReturnBtn = engine::Ref<engine::GameObject>(owner.Child("Root/BottomButtonGroup/ButtonReturn"));
  m_ExitHomeLayer = engine::Ref<engine::GameObject>(owner.Child("Root/EnterGroup"));
  if (auto* t = owner.Child(area + "/Root/TextArea")) _txtArea = t->GetComponent<engine::Text>();
  if (auto* t = owner.Child(area + "/Root/Slider")) _slider = t->GetComponent<engine::Slider>();
  if (auto* t = owner.Child(area + "/Root/Slider/Text")) _txtSlider = t->GetComponent<engine::Text>();
  _objCountGroup = engine::Ref<engine::GameObject>(owner.Child(area + "/CountGroup"));
  if (_roomNodeBtn) _aniRoomBtn = _roomNodeBtn->GetComponent<engine::Animator>();
  _objRoomBtnRoot = engine::Ref<engine::GameObject>(owner.Child(area + "/Root"));
  _objRoomUnLock = engine::Ref<engine::GameObject>(owner.Child(area + "/RootUnlock"));
  bind(_objRoomBtnRoot.get(), &UIMainGroupRoomPart::OnClickNodePanel);
  bind(_objRoomUnLock.get(), &UIMainGroupRoomPart::OnUnLockNextRoom);
  if (_roomReturnBtn)
    if (auto* t = _roomReturnBtn->transform()->Find("Root")) bind(t->gameObject(), &UIMainGroupRoomPart::ReturnRoomClicked);
  if (m_ExitHomeLayer) {
    if (auto* t = m_ExitHomeLayer->transform()->Find("PlaceBg")) bind(t->gameObject(), &UIMainGroupRoomPart::ResetHomeLayer);
    // Starts hidden; ShowExit2Room brings it up.
    m_ExitHomeLayer->SetActive(false);
  }
}

// Chooses between progress, unlock, return and nothing by comparing the shown room with the newest
// unlocked one. If room 3 is shown while 5 is unlocked, only the return button appears. In room 5
// the area button shows progress or the unlock look, or goes away when no room follows.
void UIMainGroupRoomPart::UpdateAreaButton() {
  auto* rooms = RoomManager::Instance();
  Room* room = rooms->CurrentInRoom();
  Room* max = rooms->MaxUnlockedRoom();
  // With no room entered the newest unlocked one stands in, so room stays null only when both are
  // missing.
  if (!room) room = max;
  if (room && max && room->Id() == max->Id()) {
    SetActive(_roomNodeBtn, true);
    SetActive(_roomReturnBtn, false);
    const bool toDo = room->HasDecor2Do();
    // Open decoration work keeps the progress look even when all main nodes are finished, so the
    // unlock look waits for both.
    if (toDo || !room->IsAllMainNodesFinished()) {
      SetActive(_objRoomBtnRoot, true);
      SetActive(_objRoomUnLock, false);
      if (_txtArea)
        _txtArea->SetText(LocalizationManager::Instance()->GetLocalizedString("UI_room_num") + std::to_string(room->Id()));
      if (_slider) _slider->SetValue(room->GetMainNodesFinishPercent());
      if (_txtSlider) _txtSlider->SetText(room->GetMainNodesFinishString());
      // In the progress look the count marker depends on open work; in the unlock look it is
      // always on.
      SetActive(_objCountGroup, toDo);
      if (_aniRoomBtn) _aniRoomBtn->Play("Non");
    } else if (HomeDataConfigManager::Instance()->GetNextRoomID(room->Id()) == -1) {
      SetActive(_roomNodeBtn, false);
    } else {
      SetActive(_objRoomBtnRoot, false);
      SetActive(_objRoomUnLock, true);
      SetActive(_objCountGroup, true);
      if (_aniRoomBtn) _aniRoomBtn->Play("Available");
    }
  } else {
    // No room built or an older room shown.
    SetActive(_roomNodeBtn, false);
    // An older room gets the way back; with no room at all both buttons are off.
    SetActive(_roomReturnBtn, room != nullptr);
  }
  if (auto* deco = Decoration()) deco->UpdateBubbles();
}

void UIMainGroupRoomPart::OnClickNodePanel() {
  UIMainGroupController::Click();
  if (m_Owner && m_Owner->IfCanClickButton()) UIMainGroupController::OpenEntranceWindow("Home/UIRoomDecor");
}

// Asks for the next room again at the tap instead of relying on the button's look. Without a room
// or a following one (-1) no window opens; otherwise the next id is passed as the window's
// argument.
void UIMainGroupRoomPart::OnUnLockNextRoom() {
  UIMainGroupController::Click();
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  if (!room) return;
  const int32_t next = HomeDataConfigManager::Instance()->GetNextRoomID(room->Id());
  if (next == -1) return;
  UIMainGroupController::OpenEntranceWindow("Home/UINewArea", false, WindowArgs{next});
}

// Does not change rooms itself: it has the room chooser locate the newest room and then slides to
// it.
void UIMainGroupRoomPart::ReturnRoomClicked() {
  UIMainGroupController::Vibrate();
  if (!m_Owner) return;
  if (auto* choose = m_Owner->ChooseRoomPart()) choose->LocateMax();
  if (auto* slide = m_Owner->BottomSlider()) slide->SlideToRoomChoose();
}

// Resets the room's layer before the bubbles are updated, then hides the exit layer that held the
// tapped button.
void UIMainGroupRoomPart::ResetHomeLayer() {
  UIMainGroupController::Vibrate();
  if (Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom()) room->ResetHostLayer();
  if (auto* deco = Decoration()) deco->UpdateBubbles();
  SetActive(m_ExitHomeLayer, false);
}

void UIMainGroupRoomPart::ShowExit2Room(bool show) {
  if (!m_ExitHomeLayer) return;
  m_ExitHomeLayer->SetActive(show);
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  if (auto* hint = m_ExitHomeLayer->transform()->Find("PlaceBg/UIHint"))
    hint->gameObject()->SetActive(room && room->HasUnlockedNodesAtLayer(0));
}

// Enters an activity's room under a transition: the home screen changes its look, the room is
// prepared, the transition closes, and only then do bubbles, story or activity start. If the part
// is gone when the transition calls back, none of this happens.
void UIMainGroupRoomPart::Switch2ActivityRoom(int32_t room_id, std::function<void(std::any, std::any, std::any)> btn_update,
                                              const std::string& transition_path) {
  // Kept so that Back2NormalRoom leaves with the same transition.
  m_LastActivityTransition = transition_path;
  engine::Ref<UIMainGroupRoomPart> self(this);
  UITransitionController::Show(
      [self, room_id, btn_update] {
        if (!self) return;
        ShowActivityLook(self->m_Owner.get());
        self->ResetActivityBtn(btn_update);
        // Under the transition the bubbles of the room left behind go; the new room's come once it shows.
        HideBubbles();
        // The inner callbacks capture only room_id and not the part, so once preparation has
        // begun, the transition is closed and the mask removed even if the part goes away.
        RoomManager::Instance()->PrepareRoom(room_id, [room_id] {
          // Holds off taps from the moment the room is ready until the transition has closed and
          // the follow-ups have been started.
          UITouchMaskController::ShowMask(20);
          auto* transition = UITransitionController::CurInstance();
          auto closed = [room_id] {
            if (auto* deco = Decoration()) deco->UpdateBubbles();
            auto* rooms = RoomManager::Instance();
            Room* room = rooms->CurrentInOrMaxUnLockedRoom();
            const bool story = room && StorySubSystem::Instance()->TriggerStory(StoryTriggerType::EnterRoom, room->ResId());
            // A story that starts on entering takes precedence, and a running guide also holds the
            // activity's own entry back, so they do not start on top of each other. Without a room
            // no story is tried.
            if (!story && !GuideSubSystem::Instance()->IsRunning()) ActivitySubSystem::Instance()->ActivityRoomEnter(room_id);
            UITouchMaskController::HideMask();
          };
          // With no transition left to close, the closing steps run directly; otherwise the mask
          // would stay up.
          if (transition)
            transition->TryClose(closed);
          else
            closed();
        });
      },
      transition_path);
}

// Changes only the look and the activity button, with no transition and no room preparation. The
// stored transition path is not touched, so a later Back2NormalRoom uses the one stored before.
void UIMainGroupRoomPart::Change2ActivityDirectly(std::function<void(std::any, std::any, std::any)> btn_update) {
  ShowActivityLook(m_Owner.get());
  ResetActivityBtn(btn_update);
  if (auto* deco = Decoration()) deco->UpdateBubbles();
}

// The way back from Switch2ActivityRoom: buttons, activity state and currency bar return to normal
// under the transition, then the newest unlocked room is prepared. No story or activity entry is
// started here.
void UIMainGroupRoomPart::Back2NormalRoom() {
  engine::Ref<UIMainGroupRoomPart> self(this);
  UITransitionController::Show(
      [self] {
        if (!self) return;
        if (self->m_Owner) self->m_Owner->ShowBottomButtons(true);
        HideBubbles();
        ActivitySubSystem::Instance()->ExitActivityRoom();
        SetActive(self->m_ExitHomeLayer, false);
        UIMainGroupController::sCurCurrencyType = UIMainGroupController::sDefaultCurrencyType;
        UIMainGroupController::TryAnimShow(false, true);
        auto* rooms = RoomManager::Instance();
        Room* max = rooms->MaxUnlockedRoom();
        // Music changes only when the room has a data row that names a sound; otherwise whatever
        // is playing goes on.
        if (max)
          if (const auto* row = HomeDataConfigManager::Instance()->GetRoomData(max->Id(), max->ResId()))
            if (!row->sound_Id.empty()) Quenlow::AudioManager::PlayMusic(row->sound_Id, true);
        // When no newest room object exists, the manager's current unlocked id is used, so there
        // is still a room to prepare.
        const int32_t id = max ? max->Id() : rooms->GetCurrentUnlockedRoomId();
        rooms->PrepareRoom(id, [] {
          UITouchMaskController::ShowMask(20);
          auto closed = [] {
            if (auto* deco = Decoration()) deco->UpdateBubbles();
            UITouchMaskController::HideMask();
          };
          if (auto* transition = UITransitionController::CurInstance())
            transition->TryClose(closed);
          else
            closed();
        });
      },
      m_LastActivityTransition);
}

ENGINE_REGISTER_COMPONENT(UIMainGroupRoomPart, engine::Behaviour);
