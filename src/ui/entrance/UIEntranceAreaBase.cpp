// An entrance column: a scroll view of the registry's entrances for its area.
#include "ui/entrance/UIEntranceAreaBase.h"

#include <algorithm>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Layout.h"
#include "progress/entrances/ControlCenterModel.h"
#include "ui/entrance/UIEntranceArea.h"

namespace {
// Gives an empty reference when the path finds nothing, which SetShown accepts, so a layout may
// leave out any of these parts.
engine::Ref<engine::GameObject> Child(engine::Transform* t, const char* path) {
  engine::Transform* c = t->Find(path);
  return c ? engine::Ref<engine::GameObject>(c->gameObject()) : engine::Ref<engine::GameObject>();
}
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// The comparison is strict: four active children keep the arrows hidden, a fifth allows them.
constexpr int kArrowsPast = 4;
}  // namespace

UIEntranceAreaBase::UIEntranceAreaBase() { mainControlType = "Event"; }

void UIEntranceAreaBase::Awake() {
  UIMainControlBase::Awake();
  _btUp = Child(transform(), "ButtonGroup/Up");
  _btDown = Child(transform(), "ButtonGroup/Down");
  _btUpRed = Child(transform(), "ButtonGroup/Up/Reminder");
  _btDownRed = Child(transform(), "ButtonGroup/Down/Reminder");
  for (auto* go : {&_btUp, &_btDown, &_btUpRed, &_btDownRed}) SetShown(*go, false);
  _scrollRect = GetComponent<engine::ScrollRect>();
  if (_scrollRect) {
    engine::Ref<UIEntranceAreaBase> self(this);
    // The listener tests its reference before use, so a call after this component is gone does
    // nothing. The token is kept because OnDestroy needs it to remove the listener.
    scrollToken = _scrollRect->onValueChanged.AddListener([self](engine::Vector2 v) {
      if (self) self->OnEventsValueChanged(v);
    });
    listensToScroll = true;
    content = _scrollRect->content;
  }
  engine::Ref<UIEntranceAreaBase> self(this);
  updateListener = Framework::EventListener([self](Framework::BaseEvent& e) {
    if (self) self->OnEntranceUpdate(e);
  });
  Framework::EventDispatcher::Instance()->AddEventListener(ControlCenterModel::EntranceUpdateEvent, updateListener);
}

void UIEntranceAreaBase::OnDestroy() {
  // A running scroll is stopped first, since it moves the content and its callbacks reach back
  // into this object.
  if (tween) tween->Kill();
  tween.reset();
  if (_scrollRect && listensToScroll) _scrollRect->onValueChanged.RemoveListener(scrollToken);
  listensToScroll = false;
  _scrollRect = engine::Ref<engine::ScrollRect>();
  if (Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(ControlCenterModel::EntranceUpdateEvent, updateListener);
}

// Counts only active children, so hidden entrances do not bring the arrows up. It runs on
// scrolling and also from UpdateEntrance, which passes the current position.
void UIEntranceAreaBase::OnEventsValueChanged(engine::Vector2 v) {
  int active = 0;
  if (content)
    for (engine::Transform* child : content->children())
      if (child && child->gameObject()->activeSelf()) ++active;
  if (active > kArrowsPast) {
    // Vertical position 1 is the top and 0 the bottom. With ShowArrow on, 1 shows only the down
    // arrow, 0.5 shows both and 0 only the up arrow.
    SetShown(_btUp, ShowArrow && v.y < 1.0f);
    SetShown(_btDown, ShowArrow && v.y > 0.0f);
  } else if (ShowArrow) {
    SetShown(_btUp, false);
    SetShown(_btDown, false);
  }
}

void UIEntranceAreaBase::OnEntranceUpdate(Framework::BaseEvent& evt) {
  // The event carries a list of area ids; an event of another type, or a list without this area,
  // is ignored.
  auto* e = dynamic_cast<Framework::CommonEvent1<std::vector<std::string>>*>(&evt);
  if (!e || std::find(e->Data.begin(), e->Data.end(), _areaId) == e->Data.end()) return;
  UpdateEntrance();
}

void UIEntranceAreaBase::UpdateEntrance() {
  if (!content) return;
  for (const auto& entity : ControlCenterModel::Instance()->GetEntrances(_areaId)) {
    if (!entity || !entity->trans) continue;
    entity->trans->SetParent(content.get(), false);
    // Sending each view to the end in turn leaves them in the registry's order after the loop, and
    // moves views that are already here instead of adding them twice.
    entity->trans->SetAsLastSibling();
  }
  // The arrows follow the new children at once, not only at the next scroll.
  if (_scrollRect) OnEventsValueChanged(_scrollRect->normalizedPosition());
}

void UIEntranceAreaBase::ScrollTo(const std::string& entityType, float timer, std::function<void()> action) {
  std::shared_ptr<EntranceEntity> target;
  for (const auto& e : ControlCenterModel::Instance()->GetEntrances(_areaId))
    if (e && e->t == entityType) {
      target = e;
      break;
    }
  // An entrance that is not found, or has no view, returns before the action is wrapped: the
  // action is not called and a scroll already running goes on.
  if (!target || !target->trans) return;
  if (tween) tween->Kill();
  tween.reset();
  // Whatever ends the scroll, the caller hears of it once.
  auto finish = OnceAction(std::move(action));
  engine::RectTransform* view = _scrollRect ? _scrollRect->viewRect() : nullptr;
  // Content that fits the view, give or take half a unit, has nowhere to scroll, so the action
  // runs at once.
  if (!content || !view || content->rect().height <= view->rect().height + 0.5f) {
    finish();
    return;
  }
  // In a view 400 high, a target at local y -500 gives -200 + 500 = 300, and one at -100 gives
  // -100.
  const float targetY = -0.5f * view->rect().height - target->trans->localPosition().y;
  const float y = _scrollRect->verticalNormalizedPosition();
  // Already at the end the move would head for: the bottom for a positive target, the top for a
  // negative one. No tween is started then.
  if ((targetY > 0.0f && y <= 0.0f) || (targetY < 0.0f && y >= 1.0f)) {
    finish();
    return;
  }
  engine::Ref<UIEntranceAreaBase> self(this);
  engine::TweenPtr started = engine::tween::DOLocalMoveY(content.get(), targetY, timer);
  tween = started;
  // The callbacks are stored in the tween itself, so a strong pointer in them would make it keep
  // itself alive.
  std::weak_ptr<engine::Tween> weak = started;
  started->OnUpdate([self, weak, finish] {
    if (!self || !self->_scrollRect) return;
    const float now = self->_scrollRect->verticalNormalizedPosition();
    // Strictly between the two ends the scroll goes on; touching either end stops it early, so the
    // content is not pulled past its edge.
    if (now > 0.0f && now < 1.0f) return;
    if (auto t = weak.lock()) t->Kill();
    // The field is cleared only while it still holds this tween, because a later ScrollTo may have
    // put a new one there.
    if (self->tween == weak.lock()) self->tween.reset();
    finish();
  });
  started->OnComplete([self, weak, finish] {
    if (self && self->tween == weak.lock()) self->tween.reset();
    finish();
  });
}

ENGINE_REGISTER_COMPONENT(UIEntranceAreaBase, UIMainControlBase);
ENGINE_REGISTER_COMPONENT(UIEntranceArea, UIEntranceAreaBase);
