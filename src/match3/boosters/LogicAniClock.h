// Raises the animation events of a board object's controller on logic frames, so that a flow waiting on them
// runs the same at any frame rate and also without scene objects.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/media/RuntimeAnimatorController.h"

namespace MatchGame {

class LogicAniClock {
 public:
  // The controller of go's animator, else the one at controller_path; its first layer's default state starts.
  void Load(engine::GameObject* go, const std::string& controller_path);
  void Hook(const std::string& event, std::function<void()> cb) { m_Hooks.emplace_back(event, std::move(cb)); }
  // Restarts the state (also on the drawn animator); an unknown state raises nothing.
  void Play(const std::string& state);
  // One logic frame: the hooks of the events passed meanwhile run in clip order.
  void Step();
  bool HasController() const { return m_Ctrl != nullptr; }

 private:
  void Start(int32_t state);

  std::shared_ptr<engine::RuntimeAnimatorController> m_Ctrl;
  engine::Ref<engine::Animator> m_Ani;
  std::shared_ptr<engine::AnimationClip> m_Clip;
  double m_Time = 0;
  bool m_Fresh = true;
  uint32_t m_Generation = 0;  // raised by every start, so that a hook which plays another state ends the old one
  std::vector<std::pair<std::string, std::function<void()>>> m_Hooks;
};

}  // namespace MatchGame
