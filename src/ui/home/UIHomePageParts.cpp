// The home screen's side pages.
#include "ui/home/UIHomePageParts.h"

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/TextFormat.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "services/SetModel.h"
#include "sdk/account/AccountManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/UIMainSlideBottom.h"
#include "ui/home/UISetController.h"
#include "ui/windows/UIWaitingController.h"
#include "ui/windows/NoticeController.h"
#include "ui/widgets/helpers/NodeViews.h"

// Runs the home screen's two side pages, a list of rooms and a list of settings. Room rows are
// built from the room data shortly after the page starts, and each row draws itself from
// RoomManager's state. A tap on a row goes back to the page, which fetches the room's resources if
// needed, prepares the room, and then unlocks itself and refreshes the home screen. The settings
// page keeps its switches in SetModel and leaves account binding to AccountManager. Both pages
// pair the waiting overlay with an asynchronous call, and the callbacks check that the page still
// exists before touching it.
engine::ScrollRect* UIHomeScrollPage::Scroll() const {
  engine::Transform* t = transform()->Find(ScrollPath());
  return t ? t->gameObject()->GetComponent<engine::ScrollRect>().get() : nullptr;
}

// The flag is stored even when the scroll view is not found, so ScrollPaused() reports the last
// request and not the state of the view.
void UIHomeScrollPage::PauseScroll(bool p) {
  paused_ = p;
  if (auto* scroll = Scroll()) scroll->SetEnabled(!p);
}

// Two cases count: the special room id, and any id the configuration marks as to be continued.
// Init gives such a row no icon, name or click listener, and Refresh shows its own group for it.
bool RoomUIItem::IsComingSoon() const {
  return _data.roomID == Room::COMING_SOON_ROOM || HomeDataConfigManager::Instance()->IsToBeContinuedRoom(_data.roomID);
}

// _data has to be stored before the IsComingSoon() test, which reads the room id from it. The
// click listener keeps a raw pointer to this row, so the row must not move in memory; the page
// holds its rows through unique_ptr for that, and a growing vector leaves them in place.
void RoomUIItem::Init(engine::GameObject* go, const RoomDataJson& data, UIChooseRoomPart* parent) {
  _go = engine::Ref<engine::GameObject>(go);
  _data = data;
  _parent = parent;
  if (!IsComingSoon()) {
    // Icon and name go into both the normal and the unlock group here, so Refresh only has to
    // switch groups when the room's state changes.
    auto sprite = QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant("UIRoomIconAtlas", _data.pic, false, true);
    for (const char* path : {"NormalGroup/Mask/Icon", "UnlockGroup/Mask/Icon"})
      if (auto* icon = NodeViews::ComponentAt<engine::Image>(go, path).get(); icon && sprite) icon->SetSprite(sprite);
    const std::string name = LocalizationManager::Instance()->GetLocalizedString(_data.picDescTitle);
    for (const char* path : {"NormalGroup/NameGroup/Text", "UnlockGroup/NameGroup/Text"})
      if (auto* text = NodeViews::ComponentAt<engine::Text>(go, path).get()) text->SetText(name);
    if (auto* button = NodeViews::ComponentAt<engine::Button>(go, "NormalGroup/ButtonView/Root").get())
      button->onClick.AddListener([this] { OnEnterClick(); });
  }
  NodeViews::Show(go, "UILine", _data.roomID != 1);
  Refresh();
}

// Exactly one of the three groups is left visible. The call can be repeated at any time after
// Init, and a row whose object is gone is skipped.
void RoomUIItem::Refresh() {
  engine::GameObject* go = _go.get();
  if (!go) return;
  if (IsComingSoon()) {
    NodeViews::Show(go, "ComingSoonGroup", true);
    NodeViews::Show(go, "NormalGroup", false);
    NodeViews::Show(go, "UnlockGroup", false);
    return;
  }
  NodeViews::Show(go, "ComingSoonGroup", false);
  auto* rooms = RoomManager::Instance();
  // A room that counts as unlocked but has no Room object is drawn as locked, because only the
  // pointer is tested from here on.
  Room* room = rooms->IsRoomUnlocked(_data.roomID) ? rooms->GetRoom(_data.roomID) : nullptr;
  NodeViews::Show(go, "NormalGroup", room != nullptr);
  NodeViews::Show(go, "UnlockGroup", room == nullptr);
  if (!room) return;
  engine::GameObject* view = NodeViews::Node(go, "NormalGroup/ButtonView");
  CommonUtils::LogError(TextFormat::Format("[UIChooseRoomPart] {0} ---- {1} ---- {2} --- RoomManager.Instance.CurrentInRoom",
                                           go->name, view ? view->name : std::string("null"), "RoomManager"));
  const bool current = rooms->CurrentInRoom() == room;
  // A row without its enter button still shows the room's progress, then the caller hears of it.
  std::string failure;
  if (view)
    view->SetActive(!current);
  else
    failure = "RoomUIItem.Refresh: " + go->name + " has no NormalGroup/ButtonView";
  // The room the player is in never shows as completed. With all main nodes finished it shows the
  // completed group while the player is elsewhere, and the slider with its progress while it is
  // the current room.
  const bool completed = room->IsAllMainNodesFinished() && !current;
  NodeViews::Show(go, "NormalGroup/CompletedGroup", completed);
  NodeViews::Show(go, "NormalGroup/Slider", !completed);
  if (!completed) {
    if (auto* fill = NodeViews::ComponentAt<engine::Image>(go, "NormalGroup/Slider/Fill").get()) fill->SetFillAmount(room->GetMainNodesFinishPercent());
    if (auto* text = NodeViews::ComponentAt<engine::Text>(go, "NormalGroup/Slider/Text").get()) text->SetText(room->GetMainNodesFinishString());
  }
  if (!failure.empty()) throw std::runtime_error(failure);
}

void RoomUIItem::OnEnterClick() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  if (_parent) _parent->ChangeRoom(_data.roomID);
}

void UIChooseRoomPart::Awake() {
  Instance = engine::Ref<UIChooseRoomPart>(this);
  if (auto* root = dynamic_cast<engine::RectTransform*>(transform()->Find("Root"))) CommonUtils::AlignWithNotch(root);
}

void UIChooseRoomPart::Start() {
  CommonUtils::LogWarning("[UIChooseRoomPart] 房间列表初始化");
  StartCoroutine(LocateLater());
  StartCoroutine(InitLater());
}

// The callbacks of a running room change do nothing once the page is gone, so the overlay they
// would have closed is closed here.
void UIChooseRoomPart::OnDestroy() {
  if (m_Changing) WaitingManager::Instance()->CloseWindow();
  // Cleared only when it still points here, since a page made later may have taken the place
  // already.
  if (Instance.get() == this) Instance = {};
}

engine::Routine UIChooseRoomPart::LocateLater() {
  for (int i = 0; i < 3; ++i) co_await engine::WaitForEndOfFrame{};
  LocateMax();
}

engine::Routine UIChooseRoomPart::InitLater() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  InitRoom();
}

// Can be called again to rebuild the list. A missing template returns before anything is
// destroyed, so the old rows then stay.
void UIChooseRoomPart::InitRoom() {
  engine::Transform* tmpl = transform()->Find(kRowTemplate);
  if (!tmpl) {
    CommonUtils::LogWarning(std::string("UIChooseRoomPart: no row template at ") + kRowTemplate);
    return;
  }
  for (auto& row : m_Rooms)
    if (row->gameObject()) engine::Destroy(row->gameObject());
  m_Rooms.clear();
  const std::vector<RoomDataJson> rooms = HomeDataConfigManager::Instance()->GetAllRoomData();
  // Walks the data backwards: entries 1, 2, 3 become rows 3, 2, 1. LocateMax relies on the index
  // in m_Rooms being the position from the top of the list.
  for (auto it = rooms.rbegin(); it != rooms.rend(); ++it) {
    auto go = engine::Instantiate(tmpl->gameObject(), tmpl->parent(), false);
    if (!go) continue;
    go->name = "Room" + std::to_string(it->roomID);
    // The template is switched off at the end of the first build and a clone takes over that
    // state, so on a rebuild the rows would stay hidden without this.
    go->SetActive(true);
    auto row = std::make_unique<RoomUIItem>();
    row->Init(go.get(), *it, this);
    m_Rooms.push_back(std::move(row));
  }
  tmpl->gameObject()->SetActive(false);
}

void UIChooseRoomPart::Refresh() {
  CommonUtils::Log(" Refresh Room ------0");
  for (auto& row : m_Rooms) row->Refresh();
}

// Works only on rows that exist at the time of the call; with an empty list, no unlocked room or
// no content node the scroll position is left alone.
void UIChooseRoomPart::LocateMax() {
  auto* content = dynamic_cast<engine::RectTransform*>(transform()->Find(kContent));
  Room* max = RoomManager::HasInstance() ? RoomManager::Instance()->MaxUnlockedRoom() : nullptr;
  if (!content || !max) return;
  for (size_t i = 0; i < m_Rooms.size(); ++i) {
    if (m_Rooms[i]->RoomID() != max->Id()) continue;
    engine::RectTransform* rt = m_Rooms[i]->RT();
    if (!rt) return;
    // The offset is the row's index times the pitch, less the row's own anchored y. For index 2
    // and an anchored y of -90 it is 180 * 2 + 90 = 450.
    content->SetAnchoredPosition(engine::Vector2(0.0f, kRowPitch * static_cast<float>(i) - rt->anchoredPosition().y));
    return;
  }
}

// The lock is taken only after both early returns. From then on each outcome has to release it and
// close the overlay: OnRoomReady on success, the failure branch of the resource check otherwise.
void UIChooseRoomPart::ChangeRoom(int32_t room_id) {
  // One room change at a time: the waiting overlay is up until it ends.
  if (m_Changing) return;
  // A room whose view files do not read stays closed, and the player is told so.
  if (HomeDataConfigManager::Instance()->IsRoomViewUnreadable(RoomManager::Instance()->GetRoomResID(room_id))) {
    CommonUtils::OpenUnreadableDataNotice();
    return;
  }
  m_Changing = true;
  WaitingManager::Instance()->OpenWindow(30.0f);
  engine::Ref<UIChooseRoomPart> self(this);
  // Shared by the direct and the download path. The flag it passes on says whether a download came
  // first, and OnRoomReady uses it only to choose a log text.
  auto prepare = [self, room_id](bool downloaded) {
    RoomManager::Instance()->PrepareRoom(room_id, [self, downloaded] {
      if (self) self->OnRoomReady(downloaded);
    });
  };
  auto* res = ResourceUpdateSubSystem::Instance();
  if (res->IsResReady4Room(room_id)) {
    prepare(false);
    return;
  }
  // This check takes the room's resource id, while IsResReady4Room above takes the room id itself;
  // the two are not interchangeable.
  res->Check4RoomRes(RoomManager::Instance()->GetRoomResID(room_id), [self, prepare](bool ok) {
    if (!self) return;
    if (ok) {
      prepare(true);
      return;
    }
    // The lock is released before the hint opens, so the player can tap the same room again after
    // a failed fetch.
    self->m_Changing = false;
    WaitingManager::Instance()->CloseWindow();
    UIManager::Instance()->OpenWindow(UINameConst::UINoInternetHint);
  });
}

void UIChooseRoomPart::OnRoomReady(bool downloaded) {
  m_Changing = false;
  WaitingManager::Instance()->CloseWindow();
  // RefreshUI on the home screen also refreshes these rows through its area button update. The
  // Refresh at the end covers the case where there is no home screen.
  if (auto* home = UIMainGroupController::Instance.get()) {
    if (auto* bar = home->BottomSlider()) bar->Reset2Center();
    home->RefreshUI();
  }
  CommonUtils::Log(downloaded ? " ChangeRoom  Refresh Room ------2" : " ChangeRoom Refresh Room ------1");
  Refresh();
}

void UISetPart::Awake() {
  auto at = [this](const std::string& path) { return transform()->Find(path); };
  // Returns the transform even when it carries no button, and null when the path is missing, so
  // the result can go straight into the animator lookup below.
  auto bind = [&](const std::string& path, void (UISetPart::*handler)()) {
    engine::Transform* t = at(path);
    auto button = t ? t->gameObject()->GetComponent<engine::Button>() : engine::Ref<engine::Button>();
    if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    return t;
  };
  auto animator = [&](engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<engine::Animator>() : engine::Ref<engine::Animator>();
  };
  // This path ends in a slash, so control names are appended to it directly.
  const std::string content = kContent;
  // The settings window's own controls share the layout; the page shows its own only.
  for (const char* window : {"Root/CloseButton", "Root/ButtonGroupTop", "Root/ButtonGroupBottom", "Root/Text"})
    if (auto* t = at(window)) t->gameObject()->SetActive(false);
  m_MusicAni = animator(bind(content + "TopGroup/ToggleMusic", &UISetPart::OnMusicClicked));
  m_SoundAni = animator(bind(content + "TopGroup/ToggleSound", &UISetPart::OnSoundClicked));
  if (auto* vibrate = bind(content + "TopGroup/ToggleVibrate", &UISetPart::OnVibrateClicked)) {
    tfVibrateBtn = engine::Ref<engine::Transform>(vibrate);
    m_VibrateAni = animator(vibrate);
    if (auto* text = vibrate->Find("Background/Text")) txtVibrateState = text->gameObject()->GetComponent<engine::Text>();
  }
  if (auto* restore = at(content + "ButtonRestorePurchase")) restore->gameObject()->SetActive(false);
  bind(content + "ButtonLanguage/Root", &UISetPart::OnChooseLanguageClicked);
  // Two objects are involved: the outer one is kept for Refresh to show or hide, and its Root
  // child takes the click.
  if (auto* fb = at(content + "ButtonSignInFaceBook")) m_FaceBook = engine::Ref<engine::GameObject>(fb->gameObject());
  bind(content + "ButtonSignInFaceBook/Root", &UISetPart::OnFaceBookClicked);
  if (auto* apple = at(content + "ButtonSignInApple")) m_Apple = engine::Ref<engine::GameObject>(apple->gameObject());
  bind(content + "ButtonSignInApple/Root", &UISetPart::OnAppleClicked);
  bind(content + "ButtonContactUs/Root", &UISetPart::OnContactClicked);

  UpdateVirbrateState();
  // The first display plays the states "CloseState" and "OpenState"; a later click plays "Close"
  // and "Open" on the same animator.
  ShowToggle(m_MusicAni.get(), SetModel::Instance()->MusicClose() ? "CloseState" : "OpenState", SetModel::Instance()->MusicClose());
  ShowToggle(m_SoundAni.get(), SetModel::Instance()->SoundClose() ? "CloseState" : "OpenState", SetModel::Instance()->SoundClose());
  const std::string platform = QuenlowSDK::DeviceHelper::GetPlatformString();
  // On this platform the vibration toggle is hidden and its animator is left untouched; the music
  // and sound toggles work as elsewhere.
  if (platform == "Ipad") {
    if (tfVibrateBtn) tfVibrateBtn->gameObject()->SetActive(false);
  } else {
    UpdateVibrateAni();
  }
  Refresh();
  // The asset check's hidden entrance on the id and the version, in a game that has the check (a Debug build).
  if (auto* bottom = at("BottomGroup"); bottom && engine::ComponentRegistry::Has("EnterAssetCheck"))
    engine::ComponentRegistry::Create("EnterAssetCheck", *bottom->gameObject());
  if (auto* root = dynamic_cast<engine::RectTransform*>(at("Root"))) CommonUtils::AlignWithNotch(root);
  if (platform == "Iphone")
    if (auto* bottom = dynamic_cast<engine::RectTransform*>(at("BottomGroup")))
      bottom->SetAnchoredPosition(engine::Vector2(0.0f, 280.0f));
}

// A null animator is accepted, so callers need not check whether the toggle was found in the
// layout.
void UISetPart::ShowToggle(engine::Animator* ani, const char* state, bool off) {
  if (!ani) return;
  ani->Play(state);
  if (auto* mark = ani->transform()->Find("Background/UIClose")) mark->gameObject()->SetActive(off);
}

void UISetPart::Refresh() {
  using QuenlowSDK::Account::AccountManager;
  if (m_FaceBook) m_FaceBook->SetActive(!AccountManager::Instance()->HasBindFacebook());
  if (m_Apple) m_Apple->SetActive(false);
  if (auto* t = transform()->Find("BottomGroup/UserID"))
    if (auto text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(UISetController::PlayerIdText());
  if (auto* t = transform()->Find("BottomGroup/Version"))
    if (auto text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(UISetController::VersionText());
}

namespace {
void PageClick() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click, 1.0f);
}
}  // namespace

// The new value is the stored one inverted. If the music was on, MusicClose() is false, so off
// becomes true, is saved, plays "Close" and shows the mark.
void UISetPart::OnMusicClicked() {
  PageClick();
  const bool off = !SetModel::Instance()->MusicClose();
  SetModel::Instance()->SetMusicClose(off);
  ShowToggle(m_MusicAni.get(), off ? "Close" : "Open", off);
}

void UISetPart::OnSoundClicked() {
  PageClick();
  const bool off = !SetModel::Instance()->SoundClose();
  SetModel::Instance()->SetSoundClose(off);
  ShowToggle(m_SoundAni.get(), off ? "Close" : "Open", off);
}

// The tick is judged by the old switch: switching vibration on does not vibrate on that click.
void UISetPart::OnVibrateClicked() {
  PageClick();
  SetModel::Instance()->SetVibrateClose(!SetModel::Instance()->VibrateClose());
  UpdateVirbrateState();
  UpdateVibrateAni();
}

void UISetPart::UpdateVirbrateState() {
  if (!txtVibrateState) return;
  const bool off = SetModel::Instance()->VibrateClose();
  txtVibrateState->SetText(
      LocalizationManager::Instance()->GetLocalizedString(off ? "UI_setting_vibrate_close" : "UI_setting_vibrate_on"));
  // The knob covers one end of the track (the right one when on): the word takes the other half.
  if (auto* rect = txtVibrateState->rectTransform()) {
    rect->SetAnchorMin({off ? 0.5f : 0.0f, 0.0f});
    rect->SetAnchorMax({off ? 1.0f : 0.5f, 1.0f});
  }
}

void UISetPart::UpdateVibrateAni() {
  const bool off = SetModel::Instance()->VibrateClose();
  ShowToggle(m_VibrateAni.get(), off ? "Close" : "Open", off);
}

void UISetPart::OnChooseLanguageClicked() {
  PageClick();
  UIManager::Instance()->OpenWindow(UINameConst::UILanguage);
}

void UISetPart::OnFaceBookClicked() {
  using QuenlowSDK::Account::AccountManager;
  PageClick();
  // The test has to come before the overlay opens, because only the result handler closes it and
  // an early return never reaches that.
  if (AccountManager::Instance()->HasBindFacebook()) return;
  WaitingManager::Instance()->OpenWindow(30.0f);
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip", 1.0f);
  engine::Ref<UISetPart> self(this);
  AccountManager::Instance()->BindFacebook([self](bool success) {
    if (self) self->OnBindFacebookResult(success);
  });
}

void UISetPart::OnAppleClicked() {
  using QuenlowSDK::Account::AccountManager;
  PageClick();
  if (AccountManager::Instance()->HasBindApple()) return;
  WaitingManager::Instance()->OpenWindow(30.0f);
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip", 1.0f);
  engine::Ref<UISetPart> self(this);
  AccountManager::Instance()->BindApple([self](bool success) {
    if (self) self->OnBindAppleResult(success);
  });
}

// The overlay is closed first, on success and on failure alike, so neither the failure message nor
// the refreshed page sits behind it. On success Refresh then hides the button that was just used.
void UISetPart::OnBindFacebookResult(bool success) {
  WaitingManager::Instance()->CloseWindow();
  if (!success) {
    UISetController::ShowBindFailed(false);
    return;
  }
  // The hook is optional and is skipped when nothing has been assigned to it.
  if (UISetController::SendLoginEvent) UISetController::SendLoginEvent();
  Refresh();
}

void UISetPart::OnBindAppleResult(bool success) {
  WaitingManager::Instance()->CloseWindow();
  if (!success) {
    // The argument tells the shared failure message which account it concerns: true here, false in
    // the Facebook handler.
    UISetController::ShowBindFailed(true);
    return;
  }
  if (UISetController::SendLoginEvent) UISetController::SendLoginEvent();
  Refresh();
}

void UISetPart::OnContactClicked() {
  PageClick();
  UIManager::Instance()->OpenHomeWindow(UINameConst::UIContactUs);
}

// Only the two concrete pages are registered; UIHomeScrollPage is abstract because of ScrollPath.
ENGINE_REGISTER_COMPONENT(UIChooseRoomPart, engine::Behaviour);
ENGINE_REGISTER_COMPONENT(UISetPart, engine::Behaviour);
