// The animator: pending plays and cross-fades, per-layer state time, transitions, parameters and clip events.
#include "engine/media/Animator.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Requests and stepping are kept apart: Play and CrossFade leave one pending entry on a layer, and
// Update, run from LateUpdate or by hand, applies it, moves the state clocks on, raises clip
// events and then tries the controller's transitions. layers_ and values_ run parallel to the
// controller's layers and parameters, so an index found in one is used in the other.
// ResetToDefaults rebuilds both together and raises generation_, which is how an Update in
// progress learns that an event receiver has replaced what it was walking through. States and
// parameters are looked up by name hash; text names serve for the request log and warnings.
ENGINE_REGISTER_COMPONENT(Animator);
ENGINE_EXECUTION_ORDER(Animator, kMediaUpdateOrder);

// Hashes the argument once and accepts either form, so "Idle" and "Base.Idle" both match a state
// Idle on a layer Base.
bool AnimatorStateInfo::IsName(const std::string& name) const {
  int32_t h = AnimatorStringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(const std::string& tag) const { return AnimatorStringToHash(tag) == tagHash; }

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
  // The name is read here because the next line moves the pointer away. A null controller is
  // allowed and is logged with an empty name.
  Record("SetController", controller ? controller->name : std::string());
  controller_ = std::move(controller);
  ResetToDefaults();
}

void Animator::ResetToDefaults() {
  // Raised before the early return, so that removing the controller also stops an Update that is
  // still on the call stack.
  ++generation_;
  layers_.clear();
  values_.clear();
  if (!controller_) return;
  // Each layer starts afresh in its default state, which also drops any pending play and any
  // running cross-fade.
  for (const auto& data : controller_->layers) {
    Layer layer;
    layer.current.state = data.defaultState;
    layer.weight = data.defaultWeight;
    layers_.push_back(layer);
  }
  // The order of this list must match the fields of Value (f, i, b), and one entry is pushed per
  // parameter because ParameterIndex results index straight into values_.
  for (const auto& p : controller_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

void Animator::Rebind() {
  Record("Rebind");
  ResetToDefaults();
}

void Animator::OnDisable() {
  // When the state is kept, a pending play is kept with it and takes effect at the next Update.
  if (!keepAnimatorStateOnDisable) ResetToDefaults();
}

// AnimatePhysics is treated like Normal here; UnscaledTime alone picks the other delta.
void Animator::LateUpdate() { Update(MediaDeltaTime(updateMode == AnimatorUpdateMode::UnscaledTime)); }

int32_t Animator::layerCount() const { return controller_ ? static_cast<int32_t>(controller_->layers.size()) : 0; }

std::string Animator::GetLayerName(int32_t layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return controller_->layers[layer].name;
}

int32_t Animator::GetLayerIndex(const std::string& name) const {
  for (int32_t i = 0; i < layerCount(); ++i)
    if (controller_->layers[i].name == name) return i;
  return -1;
}

float Animator::GetLayerWeight(int32_t layer) const {
  return layer >= 0 && layer < static_cast<int32_t>(layers_.size()) ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int32_t layer, float weight) {
  if (layer >= 0 && layer < static_cast<int32_t>(layers_.size())) layers_[layer].weight = weight;
}

// Turns a hash back into a label for the log and warnings. States are searched before parameters,
// so a name used by both resolves the same way, and an unknown hash such as 42 gives "#42". The
// lookup of the state or parameter itself still goes by the hash.
std::string Animator::NameOfHash(int32_t hash) const {
  if (controller_) {
    for (const auto& layer : controller_->layers)
      for (const auto& s : layer.states)
        if (s.nameHash == hash || s.fullPathHash == hash) return s.name;
    for (const auto& p : controller_->parameters)
      if (p.nameHash == hash) return p.name;
  }
  return "#" + std::to_string(hash);
}

// Common end of all Play and CrossFade variants: it resolves the state now but leaves the change
// to the next Update. A layer holds one pending entry, so of two requests made to the same layer
// before that Update the later one wins.
void Animator::Request(int32_t hash, int32_t layer, double start, bool startNormalized, double fade,
                       bool fadeNormalized, const char* action, const std::string& label, float value) {
  // Logged before any check, so requests that are dropped below appear in the log too.
  Record(action, label, value, layer);
  if (!controller_) {
    Debug::LogWarning("Animator is not playing an AnimatorController");
    return;
  }
  if (!gameObject()->activeInHierarchy()) return;  // an inactive animator drops the request, as the engine does
  int32_t target = layer;
  // A negative layer means a search, and the first layer that knows the hash is taken. If none
  // does, target stays negative and the range check below reports it.
  if (layer < 0) {
    for (int32_t i = 0; i < layerCount() && target < 0; ++i)
      if (controller_->layers[i].FindState(hash) >= 0) target = i;
  }
  if (target < 0 || target >= layerCount()) {
    Debug::LogWarning("Animator.GotoState: State could not be found");
    return;
  }
  // Needed for an explicitly given layer, which has passed the range check but may not contain the
  // state.
  int32_t state = controller_->layers[target].FindState(hash);
  if (state < 0) {
    Debug::LogWarning("Animator.GotoState: State could not be found");
    return;
  }
  Pending p;
  p.state = state;
  // Minus infinity is kKeepTime, a marker and not a time. It is turned into a flag and a start of
  // 0 so that the infinity never gets into the state's clock.
  p.keepIfPlaying = std::isinf(start) && start < 0;
  p.startTime = p.keepIfPlaying ? 0.0 : start;
  p.startNormalized = startNormalized;
  p.fade = fade;
  p.fadeNormalized = fadeNormalized;
  layers_[target].pending = p;
}

void Animator::Play(const std::string& stateName, int32_t layer, float normalizedTime) {
  Request(StringToHash(stateName), layer, normalizedTime, true, 0.0, false, "Play", stateName, normalizedTime);
}
void Animator::Play(int32_t hash, int32_t layer, float normalizedTime) {
  Request(hash, layer, normalizedTime, true, 0.0, false, "Play", NameOfHash(hash), normalizedTime);
}
void Animator::PlayInFixedTime(const std::string& stateName, int32_t layer, float fixedTime) {
  Request(StringToHash(stateName), layer, fixedTime, false, 0.0, false, "PlayInFixedTime", stateName, fixedTime);
}
void Animator::PlayInFixedTime(int32_t hash, int32_t layer, float fixedTime) {
  Request(hash, layer, fixedTime, false, 0.0, false, "PlayInFixedTime", NameOfHash(hash), fixedTime);
}
void Animator::CrossFade(const std::string& stateName, float duration, int32_t layer, float offset) {
  // The default offset is kKeepTime. Replacing it with 0 keeps Request from setting keepIfPlaying,
  // so a cross-fade to the state already playing starts it again from the beginning.
  Request(StringToHash(stateName), layer, std::isinf(offset) ? 0.0 : offset, true, duration, true, "CrossFade",
          stateName, duration);
}
void Animator::CrossFade(int32_t hash, float duration, int32_t layer, float offset) {
  Request(hash, layer, std::isinf(offset) ? 0.0 : offset, true, duration, true, "CrossFade", NameOfHash(hash),
          duration);
}
void Animator::CrossFadeInFixedTime(const std::string& stateName, float duration, int32_t layer, float offset) {
  // Both the offset and the duration are in seconds here, so neither is scaled by a state's length
  // when Update applies them.
  Request(StringToHash(stateName), layer, offset, false, duration, false, "CrossFadeInFixedTime", stateName,
          duration);
}
void Animator::CrossFadeInFixedTime(int32_t hash, float duration, int32_t layer, float offset) {
  Request(hash, layer, offset, false, duration, false, "CrossFadeInFixedTime", NameOfHash(hash), duration);
}

// The first parameter with the hash decides: if its type does not fit, the search ends with a
// warning and -1. A Bool request also accepts a Trigger, so GetBool can read a trigger that is
// still set, but a Trigger request does not accept a Bool.
int32_t Animator::ParameterIndex(int32_t id, const std::string& label, AnimatorControllerParameterType type) const {
  if (controller_) {
    for (size_t i = 0; i < controller_->parameters.size(); ++i) {
      const auto& p = controller_->parameters[i];
      if (p.nameHash != id) continue;
      bool fits = p.type == type || (type == AnimatorControllerParameterType::Bool &&
                                     p.type == AnimatorControllerParameterType::Trigger);
      if (!fits) {
        Debug::LogWarning("Parameter type '" + label + "' does not match.");
        return -1;
      }
      return static_cast<int32_t>(i);
    }
  }
  Debug::LogWarning("Parameter '" + label + "' does not exist.");
  return -1;
}

// The pointer leads into values_ and must not be kept, since ResetToDefaults clears that vector.
// Null means the parameter was missing or of another type, and the warning has already been
// logged.
Animator::Value* Animator::Param(int32_t id, const std::string& label, AnimatorControllerParameterType type) {
  int32_t i = ParameterIndex(id, label, type);
  return i >= 0 ? &values_[i] : nullptr;
}

const Animator::Value* Animator::Param(int32_t id, const std::string& label,
                                       AnimatorControllerParameterType type) const {
  int32_t i = ParameterIndex(id, label, type);
  return i >= 0 ? &values_[i] : nullptr;
}

namespace {
using PT = AnimatorControllerParameterType;
}  // namespace

void Animator::SetTrigger(const std::string& name) { SetTriggerValue(StringToHash(name), name, true); }
void Animator::SetTrigger(int32_t id) { SetTriggerValue(id, NameOfHash(id), true); }
void Animator::ResetTrigger(const std::string& name) { SetTriggerValue(StringToHash(name), name, false); }
void Animator::ResetTrigger(int32_t id) { SetTriggerValue(id, NameOfHash(id), false); }
// A set trigger stays set across frames until a transition that names it is taken, ResetTrigger
// clears it, or the animator is reset.
void Animator::SetTriggerValue(int32_t id, const std::string& label, bool value) {
  Record(value ? "SetTrigger" : "ResetTrigger", label);
  if (Value* v = Param(id, label, PT::Trigger)) v->b = value;
}

void Animator::SetBool(const std::string& name, bool value) { SetBoolValue(StringToHash(name), name, value); }
void Animator::SetBool(int32_t id, bool value) { SetBoolValue(id, NameOfHash(id), value); }
void Animator::SetBoolValue(int32_t id, const std::string& label, bool value) {
  Record("SetBool", label, value ? 1.0f : 0.0f);
  if (Value* v = Param(id, label, PT::Bool)) v->b = value;
}
// A missing or mismatched parameter reads as false after a warning, and the other getters return
// zero in the same way.
bool Animator::GetBool(const std::string& name) const {
  const Value* v = Param(StringToHash(name), name, PT::Bool);
  return v && v->b;
}
bool Animator::GetBool(int32_t id) const {
  const Value* v = Param(id, NameOfHash(id), PT::Bool);
  return v && v->b;
}

void Animator::SetInteger(const std::string& name, int32_t value) { SetIntegerValue(StringToHash(name), name, value); }
void Animator::SetInteger(int32_t id, int32_t value) { SetIntegerValue(id, NameOfHash(id), value); }
void Animator::SetIntegerValue(int32_t id, const std::string& label, int32_t value) {
  Record("SetInteger", label, static_cast<float>(value));
  if (Value* v = Param(id, label, PT::Int)) v->i = value;
}
int32_t Animator::GetInteger(const std::string& name) const {
  const Value* v = Param(StringToHash(name), name, PT::Int);
  return v ? v->i : 0;
}
int32_t Animator::GetInteger(int32_t id) const {
  const Value* v = Param(id, NameOfHash(id), PT::Int);
  return v ? v->i : 0;
}

void Animator::SetFloat(const std::string& name, float value) { SetFloatValue(StringToHash(name), name, value); }
void Animator::SetFloat(int32_t id, float value) { SetFloatValue(id, NameOfHash(id), value); }
void Animator::SetFloatValue(int32_t id, const std::string& label, float value) {
  Record("SetFloat", label, value);
  if (Value* v = Param(id, label, PT::Float)) v->f = value;
}
float Animator::GetFloat(const std::string& name) const {
  const Value* v = Param(StringToHash(name), name, PT::Float);
  return v ? v->f : 0.0f;
}
float Animator::GetFloat(int32_t id) const {
  const Value* v = Param(id, NameOfHash(id), PT::Float);
  return v ? v->f : 0.0f;
}

int32_t Animator::parameterCount() const {
  return controller_ ? static_cast<int32_t>(controller_->parameters.size()) : 0;
}
std::vector<AnimatorControllerParameter> Animator::parameters() const {
  return controller_ ? controller_->parameters : std::vector<AnimatorControllerParameter>{};
}

bool Animator::HasState(int32_t layer, int32_t stateID) const {
  if (layer < 0 || layer >= layerCount()) return false;
  return controller_->layers[layer].FindState(stateID) >= 0;
}

// Gives null for every bad index, including the -1 of a layer that has no state yet, so callers
// test the result and not the index. The pointer belongs to the controller's data.
const AnimatorStateData* Animator::StateOf(int32_t layer, int32_t state) const {
  if (!controller_ || layer < 0 || layer >= layerCount()) return nullptr;
  const auto& states = controller_->layers[layer].states;
  return state >= 0 && state < static_cast<int32_t>(states.size()) ? &states[state] : nullptr;
}

AnimatorStateInfo Animator::InfoOf(int32_t layer, const Playing& playing) const {
  AnimatorStateInfo info;
  const AnimatorStateData* s = StateOf(layer, playing.state);
  // Without a state the caller gets the default info, with all hashes 0.
  if (!s) return info;
  info.fullPathHash = info.nameHash = s->fullPathHash;
  info.shortNameHash = s->nameHash;
  info.tagHash = AnimatorStringToHash(s->tag);
  float clipLength = s->length();
  float rate = std::fabs(s->speed);
  // Speed counts by its size, and a speed of 0 leaves the length undivided. A 2 second clip at
  // speed 0.5 reports 4 seconds.
  info.length = rate > 0.0f ? clipLength / rate : clipLength;
  // An empty state counts as finished once it has run, so flows waiting for its end go on.
  info.normalizedTime = clipLength > 0.0f ? static_cast<float>(playing.time / clipLength) : (playing.fresh ? 0.0f : 1.0f);
  info.speed = s->speed;
  info.loop = s->loop();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
  if (layer < 0 || layer >= static_cast<int32_t>(layers_.size())) return {};
  return InfoOf(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) const {
  if (layer < 0 || layer >= static_cast<int32_t>(layers_.size()) || !layers_[layer].next) return {};
  return InfoOf(layer, *layers_[layer].next);
}

bool Animator::IsInTransition(int32_t layer) const {
  return layer >= 0 && layer < static_cast<int32_t>(layers_.size()) && layers_[layer].next.has_value();
}

// The weight covers the cross-fade alone; the layer's own weight is not multiplied in. With 0.1 s
// elapsed of a 0.4 s fade the current clip has weight 0.75, and GetNextAnimatorClipInfo reports
// the remaining 0.25.
std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int32_t layer) const {
  if (layer < 0 || layer >= static_cast<int32_t>(layers_.size())) return {};
  const Layer& l = layers_[layer];
  const AnimatorStateData* s = StateOf(layer, l.current.state);
  if (!s || !s->motion) return {};
  float weight = 1.0f;
  if (l.next && l.transitionDuration > 0.0)
    weight = static_cast<float>(1.0 - std::min(1.0, l.transitionElapsed / l.transitionDuration));
  return {{s->motion, weight}};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int32_t layer) const {
  if (layer < 0 || layer >= static_cast<int32_t>(layers_.size()) || !layers_[layer].next) return {};
  const Layer& l = layers_[layer];
  const AnimatorStateData* s = StateOf(layer, l.next->state);
  if (!s || !s->motion) return {};
  float weight = l.transitionDuration > 0.0 ? static_cast<float>(std::min(1.0, l.transitionElapsed / l.transitionDuration)) : 1.0f;
  return {{s->motion, weight}};
}

// Moves one state's clock and raises the events it passes. Update calls it for the current state
// and, during a cross-fade, for the next one too, with the same delta.
void Animator::Advance(int32_t layerIndex, Playing& playing, double delta) {
  const AnimatorStateData* s = StateOf(layerIndex, playing.state);
  if (!s) return;
  double from = playing.time;
  // delta already holds the animator's speed, and the state's own speed comes on top: 0.1 s at
  // state speed 2 moves the clock from 1.0 to 1.2. The clock is not wrapped at the clip's end, so
  // normalizedTime can count loops.
  double to = from + delta * s->speed;
  bool fresh = playing.fresh;
  // Clock and flag are stored before the events go out, so a receiver that asks for the state info
  // sees the new time. A state running backwards stops at 0.
  playing.time = std::max(0.0, to);
  playing.fresh = false;
  // Held here: a receiver may swap the controller that owns the clip.
  std::shared_ptr<AnimationClip> clip = s->motion;
  // A backward step raises no events. fresh is passed as includeStart, so an event exactly at the
  // start time fires on the first advance and not again on the next.
  if (clip && to >= from) clip->RaiseEvents(gameObject(), from, to, fresh, s->loop());
  if (clip && !clip->tracks.empty() && gameObject()) clip->Sample(gameObject(), playing.time, s->loop());
}

// All conditions must hold, so an empty list passes. A condition on a parameter the controller
// does not have fails, which blocks its transition.
bool Animator::ConditionsHold(const AnimatorTransitionData& transition) const {
  for (const auto& c : transition.conditions) {
    int32_t hash = AnimatorStringToHash(c.parameter);
    size_t i = 0;
    while (i < controller_->parameters.size() && controller_->parameters[i].nameHash != hash) ++i;
    if (i == controller_->parameters.size()) return false;
    const Value& v = values_[i];
    bool isFloat = controller_->parameters[i].type == AnimatorControllerParameterType::Float;
    switch (c.mode) {
      // Triggers and bools share the field b, so If works for both.
      case AnimatorConditionMode::If: if (!v.b) return false; break;
      case AnimatorConditionMode::IfNot: if (v.b) return false; break;
      case AnimatorConditionMode::Greater:
        // Strict comparison: a value equal to the threshold does not pass, and the same goes for
        // Less.
        if (!(isFloat ? v.f > c.threshold : v.i > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(isFloat ? v.f < c.threshold : v.i < c.threshold)) return false;
        break;
      case AnimatorConditionMode::Equals: if (v.i != static_cast<int32_t>(c.threshold)) return false; break;
      case AnimatorConditionMode::NotEqual: if (v.i == static_cast<int32_t>(c.threshold)) return false; break;
    }
  }
  return true;
}

// Takes at most one transition per call and returns whether it did. prevNormalized is the current
// state's time before this frame's advance; together with the time now it tells whether a loop's
// exit point was passed in this step.
bool Animator::TryTransitions(int32_t layerIndex, double prevNormalized) {
  Layer& layer = layers_[layerIndex];
  const AnimatorLayerData& data = controller_->layers[layerIndex];
  const AnimatorStateData* current = StateOf(layerIndex, layer.current.state);
  if (!current) return false;
  double nowNormalized = InfoOf(layerIndex, layer.current).normalizedTime;
  auto exitReached = [&](const AnimatorTransitionData& t) {
    if (!t.hasExitTime) return true;
    if (current->loop() && t.exitTime < 1.0f) {
      // Once per loop, at the exit point of that loop.
      double k = std::floor(nowNormalized - t.exitTime);
      double point = k + t.exitTime;
      return point > prevNormalized - 1e-6 && point <= nowNormalized + 1e-6 && !(point < 0);
    }
    // For clips that do not loop, and for exit times of 1 or more, the exit stays reached once
    // passed, so conditions that come true later can still take the transition.
    return nowNormalized + 1e-6 >= t.exitTime;
  };
  // Transitions from any state (negative from) go in the first pass and so win over the current
  // state's own. Within a pass the controller's order decides.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : data.transitions) {
      bool anyState = t.from < 0;
      if ((pass == 0) != anyState) continue;
      if (!anyState && t.from != layer.current.state) continue;
      // Without this test an any-state transition whose condition stays true would restart its own
      // target every frame.
      if (anyState && !t.canTransitionToSelf && t.to == layer.current.state) continue;
      if (!exitReached(t) || !ConditionsHold(t)) continue;
      // Triggers are used up here, once the transition is certain to be taken. One whose exit time
      // is not yet reached leaves its trigger set for a later frame.
      for (const auto& c : t.conditions) {
        int32_t hash = AnimatorStringToHash(c.parameter);
        for (size_t i = 0; i < controller_->parameters.size(); ++i)
          if (controller_->parameters[i].nameHash == hash &&
              controller_->parameters[i].type == AnimatorControllerParameterType::Trigger)
            values_[i].b = false;
      }
      const AnimatorStateData& to = data.states[t.to];
      Playing next{t.to, static_cast<double>(t.offset) * to.length(), true};
      // A fixed duration is in seconds; otherwise it is a share of the state being left, so 0.25
      // of a 2 second state fades for 0.5 s.
      double fade = t.hasFixedDuration ? t.duration : t.duration * current->length();
      if (fade <= 0.0) {
        layer.current = next;
        layer.next.reset();
      } else {
        layer.next = next;
        layer.transitionDuration = fade;
        layer.transitionElapsed = 0.0;
      }
      return true;
    }
  }
  return false;
}

void Animator::Update(float deltaTime) {
  // The sizes are compared because the loop below uses one index for both lists.
  if (!controller_ || layers_.size() != controller_->layers.size()) return;
  double delta = static_cast<double>(deltaTime) * speed;
  // A negative delta counts as 0, which still applies pending plays, raises events due at a fresh
  // state's start and tries the transitions.
  if (delta < 0.0) delta = 0.0;
  // The reference is tested before generation_ is read, because that field is gone once the
  // animator has been destroyed.
  Ref<Animator> self(this);
  const uint64_t generation = generation_;
  // An event receiver may destroy the animator, swap its controller or rebind it.
  auto stillOurs = [&] { return self && generation_ == generation; };
  for (int32_t i = 0; i < static_cast<int32_t>(layers_.size()); ++i) {
    Layer& layer = layers_[i];
    if (layer.pending) {
      // Copied and cleared before any event is raised, so a Play made by a receiver on this layer
      // waits for the next Update and is not wiped out here.
      Pending p = *layer.pending;
      layer.pending.reset();
      const AnimatorStateData& s = controller_->layers[i].states[p.state];
      // A state that is being faded out does not count as already playing, so a plain Play of it
      // ends the cross-fade and starts it from 0.
      bool alreadyPlaying = layer.current.state == p.state && !layer.next;
      if (!(p.keepIfPlaying && alreadyPlaying)) {
        Playing next{p.state, p.startNormalized ? p.startTime * s.length() : p.startTime, true};
        const AnimatorStateData* cur = StateOf(i, layer.current.state);
        // The share is taken of the current state's length, as for transitions; with no current
        // state the fade becomes 0 and the change is a cut.
        double fade = p.fadeNormalized ? p.fade * (cur ? cur->length() : 0.0) : p.fade;
        if (fade <= 0.0 || layer.current.state < 0) {
          layer.current = next;
          layer.next.reset();
        } else {
          // A cross-fade requested during another one replaces its target, while the current state
          // stays the one being faded out.
          layer.next = next;
          layer.transitionDuration = fade;
          layer.transitionElapsed = 0.0;
        }
      }
    }
    // Measured after the pending change, so a newly started state is compared with its own start
    // and not with the time of the state it replaced.
    double prevNormalized = InfoOf(i, layer.current).normalizedTime;
    Advance(i, layer.current, delta);
    if (!stillOurs()) return;
    if (layer.next) {
      Advance(i, *layer.next, delta);
      if (!stillOurs()) return;
      // Tested again because a receiver may have stepped the animator by hand and finished the
      // fade in the meantime.
      if (layer.next) {
        layer.transitionElapsed += delta;
        // Fades count the animator's delta, not the state's speed. The small margin ends a fade
        // whose sum falls just short through rounding in this frame, not the next.
        if (layer.transitionElapsed + 1e-9 >= layer.transitionDuration) {
          // The clock is copied along with the state, so the new state plays on from where the
          // fade brought it.
          layer.current = *layer.next;
          layer.next.reset();
        }
      }
      // No transitions are tried while a fade runs, nor in the frame that ends it; the new state
      // gets its first chance at the next Update.
      continue;
    }
    TryTransitions(i, prevNormalized);
  }
}

}  // namespace engine
