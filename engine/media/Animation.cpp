// Legacy animation playback: clip states, wrap modes and clip events.
#include "engine/media/Animation.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Plays named clips by keeping one state per clip and advancing the enabled ones each LateUpdate.
// Play finds or creates the state, disables the others and restarts it; Step then moves its time,
// applies the wrap mode and passes the covered time span to the clip, which raises its events.
// Event receivers can change the set of states during that call, so the update looks states up by
// name and does not touch a state after raising its events.
ENGINE_REGISTER_COMPONENT(Animation);
ENGINE_EXECUTION_ORDER(Animation, kMediaUpdateOrder);

AnimationState* Animation::operator[](const std::string& name) {
  for (auto& s : states_)
    if (s->name == name) return s.get();
  return nullptr;
}

AnimationState* Animation::Ensure(const std::string& name) {
  // The lookup comes first, so a clip added under this name takes precedence over the default
  // clip.
  if (auto* s = (*this)[name]) return s;
  // The default clip is reachable by its own name without AddClip.
  if (clip && clip->name == name) {
    AddClip(clip, name);
    return (*this)[name];
  }
  return nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, const std::string& newName) {
  if (!newClip) {
    Debug::LogError("Animation.AddClip: the clip is null");
    return;
  }
  // Removing the old state first keeps names unique; the replacement starts disabled at time 0,
  // even if the old one was playing.
  RemoveClip(newName);
  auto state = std::make_unique<AnimationState>();
  state->name = newName;
  state->clip = std::move(newClip);
  state->wrapMode = state->clip->wrapMode;
  states_.push_back(std::move(state));
}

void Animation::RemoveClip(const std::string& name) {
  for (auto it = states_.begin(); it != states_.end(); ++it)
    if ((*it)->name == name) {
      states_.erase(it);
      return;
    }
}

std::shared_ptr<AnimationClip> Animation::GetClip(const std::string& name) const {
  for (auto& s : states_)
    if (s->name == name) return s->clip;
  return nullptr;
}

bool Animation::Play() {
  if (!clip) {
    Record("Play");
    return false;
  }
  return Play(clip->name);
}

bool Animation::Play(const std::string& animation) {
  // Recorded before any check, so requests that fail are logged too.
  Record("Play", animation);
  AnimationState* state = Ensure(animation);
  if (!state) {
    Debug::LogWarning("The animation state " + animation + " could not be played because it couldn't be found!");
    return false;
  }
  // Tested after Ensure, so the default clip gains its state even when the object is inactive and
  // nothing starts.
  if (!gameObject()->activeInHierarchy()) return false;
  for (auto& s : states_)  // one clip at a time
    if (s.get() != state) s->enabled = false;
  state->enabled = true;
  state->time = 0.0f;
  // Makes the next Step include events exactly at the start time, which it would otherwise take as
  // already raised.
  state->fresh_ = true;
  return true;
}

void Animation::CrossFade(const std::string& animation, float fadeLength) {
  Record("CrossFade", animation, fadeLength);
  Play(animation);
}

void Animation::Stop() {
  Record("Stop");
  for (auto& s : states_) {
    s->enabled = false;
    s->time = 0.0f;
  }
}

void Animation::Stop(const std::string& animation) {
  Record("Stop", animation);
  if (auto* s = (*this)[animation]) {
    s->enabled = false;
    s->time = 0.0f;
  }
}

void Animation::Rewind(const std::string& animation) {
  if (auto* s = (*this)[animation]) {
    s->time = 0.0f;
    s->fresh_ = true;
  }
}

bool Animation::isPlaying() const {
  for (auto& s : states_)
    if (s->enabled) return true;
  return false;
}

bool Animation::IsPlaying(const std::string& animation) const {
  for (auto& s : states_)
    if (s->name == animation) return s->enabled;
  return false;
}

void Animation::OnEnable() {
  if (playAutomatically && clip) Play(clip->name);
}

void Animation::LateUpdate() {
  float delta = MediaDeltaTime(useUnscaledTime);
  // A receiver may destroy this component, and the loop below must notice before it touches any
  // member.
  Ref<Animation> self(this);
  // Receivers may add or remove clips: walk over the names of this frame's playing states.
  std::vector<std::string> playing;
  for (auto& s : states_)
    if (s->enabled) playing.push_back(s->name);
  for (const auto& name : playing) {
    if (!self) return;
    // Looked up again, since an earlier clip's events may have removed or stopped this state.
    if (auto* s = (*this)[name]; s && s->enabled) Step(*s, delta);
  }
}

void Animation::Step(AnimationState& state, float delta) {
  // The state's own mode wins; the component's mode applies when the state is left at Default.
  WrapMode mode = state.wrapMode == WrapMode::Default ? wrapMode : state.wrapMode;
  bool wraps = mode == WrapMode::Loop || mode == WrapMode::PingPong;
  double from = state.time;
  double to = from + static_cast<double>(delta) * state.speed;
  bool fresh = state.fresh_;
  state.fresh_ = false;
  float len = state.length();
  // Keeps the clip alive while its events run, even if a receiver removes the state that owns it.
  std::shared_ptr<AnimationClip> clipHeld = state.clip;
  // The small margin lets summed float deltas that fall just short of the end still finish the
  // clip.
  bool ended = !wraps && to + 1e-6 >= len;
  if (ended && mode != WrapMode::ClampForever) {
    // Once / Default: the clip stops at its end and rewinds.
    state.enabled = false;
    state.time = 0.0f;
  } else {
    // ClampForever lets time run on past the length; RaiseEvents limits the span to the length, so
    // end events do not repeat.
    state.time = static_cast<float>(ended ? std::max<double>(to, len) : to);
  }
  // Comes last, because a receiver may delete `state`. It uses the local from and to, as
  // state.time may already have been rewound to 0.
  if (clipHeld) clipHeld->RaiseEvents(gameObject(), from, to, fresh, wraps);
}

}  // namespace engine
