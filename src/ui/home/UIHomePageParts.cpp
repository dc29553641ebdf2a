// The home screen's side pages.
#include "ui/home/UIHomePageParts.h"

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
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/UIMainSlideBottom.h"
#include "ui/windows/UIWaitingController.h"
#include "ui/windows/NoticeController.h"
#include "ui/widgets/helpers/NodeViews.h"

engine::ScrollRect* UIHomeScrollPage::Scroll() const {
  engine::Transform* t = transform()->Find(ScrollPath());
  return t ? t->gameObject()->GetComponent<engine::ScrollRect>().get() : nullptr;
}

void UIHomeScrollPage::PauseScroll(bool p) {
  paused_ = p;
  if (auto* scroll = Scroll()) scroll->SetEnabled(!p);
}

bool RoomUIItem::IsComingSoon() const {
  return _data.roomID == Room::COMING_SOON_ROOM || HomeDataConfigManager::Instance()->IsToBeContinuedRoom(_data.roomID);
}

void RoomUIItem::Init(engine::GameObject* go, const RoomDataJson& data, UIChooseRoomPart* parent) {
  _go = engine::Ref<engine::GameObject>(go);
  _data = data;
  _parent = parent;
  if (!IsComingSoon()) {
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
  Room* room = rooms->IsRoomUnlocked(_data.roomID) ? rooms->GetRoom(_data.roomID) : nullptr;
  NodeViews::Show(go, "NormalGroup", room != nullptr);
  NodeViews::Show(go, "UnlockGroup", room == nullptr);
  if (!room) return;
  const bool current = rooms->CurrentInRoom() == room;
  NodeViews::Show(go, "NormalGroup/ButtonView", !current);
  const bool completed = room->IsAllMainNodesFinished() && !current;
  NodeViews::Show(go, "NormalGroup/CompletedGroup", completed);
  NodeViews::Show(go, "NormalGroup/Slider", !completed);
  if (completed) return;
  if (auto* fill = NodeViews::ComponentAt<engine::Image>(go, "NormalGroup/Slider/Fill").get()) fill->SetFillAmount(room->GetMainNodesFinishPercent());
  if (auto* text = NodeViews::ComponentAt<engine::Text>(go, "NormalGroup/Slider/Text").get()) text->SetText(room->GetMainNodesFinishString());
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

void UIChooseRoomPart::OnDestroy() {
  if (m_Changing) WaitingManager::Instance()->CloseWindow();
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
  for (auto it = rooms.rbegin(); it != rooms.rend(); ++it) {
    auto go = engine::Instantiate(tmpl->gameObject(), tmpl->parent(), false);
    if (!go) continue;
    go->name = "Room" + std::to_string(it->roomID);
    go->SetActive(true);
    auto row = std::make_unique<RoomUIItem>();
    row->Init(go.get(), *it, this);
    m_Rooms.push_back(std::move(row));
  }
  tmpl->gameObject()->SetActive(false);
}

void UIChooseRoomPart::Refresh() {
  for (auto& row : m_Rooms) row->Refresh();
}

void UIChooseRoomPart::LocateMax() {
  auto* content = dynamic_cast<engine::RectTransform*>(transform()->Find(kContent));
  Room* max = RoomManager::HasInstance() ? RoomManager::Instance()->MaxUnlockedRoom() : nullptr;
  if (!content || !max) return;
  for (size_t i = 0; i < m_Rooms.size(); ++i) {
    if (m_Rooms[i]->RoomID() != max->Id()) continue;
    engine::RectTransform* rt = m_Rooms[i]->RT();
    if (!rt) return;
    content->SetAnchoredPosition(engine::Vector2(0.0f, kRowPitch * static_cast<float>(i) - rt->anchoredPosition().y));
    return;
  }
}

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
  res->Check4RoomRes(RoomManager::Instance()->GetRoomResID(room_id), [self, prepare](bool ok) {
    if (!self) return;
    if (ok) {
      prepare(true);
      return;
    }
    self->m_Changing = false;
    WaitingManager::Instance()->CloseWindow();
    UIManager::Instance()->OpenWindow(UINameConst::UINoInternetHint);
  });
}

void UIChooseRoomPart::OnRoomReady(bool downloaded) {
  m_Changing = false;
  WaitingManager::Instance()->CloseWindow();
  if (auto* home = UIMainGroupController::Instance.get()) {
    if (auto* bar = home->BottomSlider()) bar->Reset2Center();
    home->RefreshUI();
  }
  CommonUtils::Log(downloaded ? " ChangeRoom  Refresh Room ------2" : " ChangeRoom Refresh Room ------1");
  Refresh();
}

ENGINE_REGISTER_COMPONENT(UIChooseRoomPart, engine::Behaviour);
ENGINE_REGISTER_COMPONENT(UISetPart, engine::Behaviour);
