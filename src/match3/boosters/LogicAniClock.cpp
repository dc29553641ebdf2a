// Raises a board object's animation events on logic frames, the same at any frame rate.
#include "match3/boosters/LogicAniClock.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "match3/ConstData.h"

namespace MatchGame {

// Turns a clip's events into callbacks by counting logic frames. Load or Play picks a state and
// Start rewinds to its clip; each Step then moves the time on by one frame and runs the hooks
// whose events fall inside it. The time is not wrapped at the clip's end, so an event is raised at
// most once per start. Hooks stay registered across starts.
void LogicAniClock::Load(engine::GameObject* go, const std::string& controller_path) {
  m_Ani = go ? go->GetComponentInChildren<engine::Animator>(true) : engine::Ref<engine::Animator>();
  m_Ctrl = m_Ani ? m_Ani->runtimeAnimatorController() : nullptr;
  if (!m_Ctrl && !controller_path.empty()) m_Ctrl = engine::Resources::Load<engine::RuntimeAnimatorController>(controller_path);
  if (!m_Ctrl) {
    engine::Debug::LogError("No animator controller for " + (go ? go->name : controller_path));
    return;
  }
  if (!m_Ctrl->layers.empty()) Start(m_Ctrl->layers[0].defaultState);
}

void LogicAniClock::Play(const std::string& state) {
  if (auto* ani = m_Ani.get()) ani->Play(state);
  if (!m_Ctrl || m_Ctrl->layers.empty()) return;
  Start(m_Ctrl->layers[0].FindState(engine::AnimatorStringToHash(state)));
}

void LogicAniClock::Start(int32_t state) {
  ++m_Generation;
  m_Time = 0;
  m_Fresh = true;
  const auto& states = m_Ctrl->layers[0].states;
  m_Clip = state >= 0 && state < static_cast<int32_t>(states.size()) ? states[static_cast<size_t>(state)].motion : nullptr;
}

void LogicAniClock::Step() {
  if (!m_Clip) return;
  constexpr double kSlack = 1e-6;
  const double from = m_Time, to = m_Time + ConstData::LogicFrameTime();
  const bool fresh = m_Fresh;
  // Stored before the hooks run: a hook that plays another state resets the time to 0, and that
  // must not be overwritten.
  m_Time = to;
  m_Fresh = false;
  const uint32_t generation = m_Generation;
  // A copy: a hook may play another state, which swaps the clip.
  std::shared_ptr<engine::AnimationClip> clip = m_Clip;
  for (const auto& ev : clip->events) {
    const double at = ev.time;
    // Leaving the loop here counts on the events being sorted by time.
    if (at > to + kSlack) break;
    // Only a start's first step includes its lower bound, so an event at 0 is raised. If a frame
    // lasted 0.1, an event at 0.1 would run in the first step and be skipped by the second.
    if (fresh ? at < from - kSlack : at <= from + kSlack) continue;
    for (size_t i = 0; i < m_Hooks.size(); ++i)
      if (m_Hooks[i].first == ev.stringParameter) {
        // Copied because a hook may add hooks, which can reallocate the list under the running
        // callback.
        auto cb = m_Hooks[i].second;
        if (cb) cb();
        if (m_Generation != generation) return;
      }
  }
}

}  // namespace MatchGame
