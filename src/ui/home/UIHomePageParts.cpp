// The home screen's side pages.
#include "ui/home/UIHomePageParts.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "home/Room.h"
#include "home/RoomManager.h"

engine::ScrollRect* UIHomeScrollPage::Scroll() const {
  engine::Transform* t = transform()->Find(ScrollPath());
  return t ? t->gameObject()->GetComponent<engine::ScrollRect>().get() : nullptr;
}

void UIHomeScrollPage::PauseScroll(bool p) {
  paused_ = p;
  if (auto* scroll = Scroll()) scroll->SetEnabled(!p);
}

void UIChooseRoomPart::Awake() { Instance = engine::Ref<UIChooseRoomPart>(this); }

void UIChooseRoomPart::OnDestroy() {
  if (Instance.get() == this) Instance = {};
}

void UIChooseRoomPart::LocateMax() {
  auto* scroll = Scroll();
  Room* max = RoomManager::HasInstance() ? RoomManager::Instance()->MaxUnlockedRoom() : nullptr;
  if (!scroll || !scroll->content || !max) return;
  // Rows are named by their room id; the content moves that row to the top of the view.
  auto* content = scroll->content.get();
  engine::Transform* row = content->Find("Room" + std::to_string(max->Id()));
  auto* rect = row ? dynamic_cast<engine::RectTransform*>(row) : nullptr;
  if (!rect) return;
  content->SetAnchoredPosition(engine::Vector2(0.0f, -rect->anchoredPosition().y));
}

ENGINE_REGISTER_COMPONENT(UIChooseRoomPart, engine::Behaviour);
ENGINE_REGISTER_COMPONENT(UISetPart, engine::Behaviour);
