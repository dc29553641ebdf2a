// Turns the animation events of an object's animations into callbacks hooked by the event's text.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class CommonMessageReceiver : public engine::Behaviour {
 public:
  // The object's receiver, added when it has none.
  static CommonMessageReceiver* GetReceiver(engine::GameObject* go);
  void HookAniCB(const std::string& param, std::function<void()> cb);
  // Named by the animation clips' events.
  void OnAnimationEvent(const std::string& param);
  void ClearAll() { m_AniCB.clear(); }

 private:
  std::unordered_map<std::string, std::vector<std::function<void()>>> m_AniCB;
};
