// Animation-event receiver.
#include "framework/core/CommonMessageReceiver.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/media/SendMessage.h"
#include "framework/utils/CommonUtilsLog.h"

ENGINE_REGISTER_COMPONENT(CommonMessageReceiver);
ENGINE_MESSAGE_RECEIVER(CommonMessageReceiver, OnAnimationEvent);

CommonMessageReceiver* CommonMessageReceiver::GetReceiver(engine::GameObject* go) {
  if (!go) return nullptr;
  // One receiver serves the whole object, so hooks made by different callers share one table and
  // ClearAll drops them together.
  if (auto found = go->GetComponent<CommonMessageReceiver>()) return found.get();
  return go->AddComponent<CommonMessageReceiver>().get();
}

void CommonMessageReceiver::HookAniCB(const std::string& param, std::function<void()> cb) {
  if (!cb) {
    CommonUtils::LogError("hook a null callback for " + param);
    return;
  }
  // Hooks of one text add up and run in hooking order. Delivery does not use them up: two hooks on
  // the same text both run at each such event until ClearAll.
  m_AniCB[param].push_back(std::move(cb));
}

void CommonMessageReceiver::OnAnimationEvent(const std::string& param) {
  CommonUtils::Log("OnAnimationEvent " + param, ColorOfLog::lightblue);
  // A lookup with find leaves no empty entry behind for a text nobody hooked.
  auto it = m_AniCB.find(param);
  if (it == m_AniCB.end()) return;
  // Over a copy: a callback may hook or clear callbacks while the event is delivered.
  auto callbacks = it->second;
  for (auto& cb : callbacks)
    if (cb) cb();
}
