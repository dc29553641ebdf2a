// A red-point badge that follows its node through the "REDPOINT" events.
#include "ui/widgets/RedPointController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/core/Events.h"
#include "ui/widgets/RedPointCenter.h"

// Binds one badge object to one node of the tree. Start resolves RedPointKey once, so the key must
// be set and the centre initialised by then; with no node it never subscribes. After that, events
// carrying the node's index refresh the badge until OnDestroy unsubscribes.
void RedPointController::Start() {
  auto* center = RedPointCenter::Instance();
  Cfg = center->FindKey(RedPointKey);
  if (!Cfg) return;
  Index = Cfg->Index;
  if (engine::Transform* child = transform()->Find("NumTxt")) numLabel = child->gameObject()->GetComponent<engine::Text>();
  _listener = Framework::EventListener([this](Framework::BaseEvent& e) { OnRedPoint(e); });
  Framework::EventDispatcher::Instance()->AddEventListener(Framework::RedPointEvent::Type, _listener);
  const int32_t value = center->Get(RedPointKey);
  gameObject()->SetActive(value > 0);
  if (numLabel) numLabel->SetText(std::to_string(value));
}

void RedPointController::OnRedPoint(Framework::BaseEvent& e) {
  auto* evt = dynamic_cast<Framework::RedPointEvent*>(&e);
  if (!evt || evt->Index != Index || !Cfg) return;
  // Reads the node rather than the event, which may be older: after 2 and then 0 in one frame,
  // both leaf events find 0.
  const bool show = Cfg->Value > 0;
  gameObject()->SetActive(show);
  if (!show) return;
  if (NumText) NumText->SetText(std::to_string(Cfg->Value));
  if (numLabel) numLabel->SetText(std::to_string(Cfg->Value));
}

void RedPointController::OnDestroy() {
  if (_listener && Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(Framework::RedPointEvent::Type, _listener);
}

ENGINE_REGISTER_COMPONENT(RedPointController);
