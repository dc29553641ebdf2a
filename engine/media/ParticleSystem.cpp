// Particle systems: emission by rate and bursts per cycle, batches that expire, the end of a system and its stop action.
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/media/SendMessage.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);
ENGINE_EXECUTION_ORDER(ParticleSystem, kMediaUpdateOrder);
ENGINE_REGISTER_COMPONENT(ParticleSystemRenderer);

float MinMaxCurve::Max() const {
  switch (mode) {
    case ParticleSystemCurveMode::Constant: return constant;
    case ParticleSystemCurveMode::TwoConstants: return std::max(constantMin, constantMax);
    case ParticleSystemCurveMode::Curve:
    case ParticleSystemCurveMode::TwoCurves: return curveMultiplier;
  }
  return constant;
}

ParticleSystemRenderer* ParticleSystem::renderer() {
  if (auto r = GetComponent<ParticleSystemRenderer>()) return r.get();
  return gameObject()->AddComponent<ParticleSystemRenderer>().get();
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
  std::vector<ParticleSystem*> out;
  out.push_back(const_cast<ParticleSystem*>(this));
  if (!withChildren) return out;
  for (auto& ref : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    if (ref.get() != this) out.push_back(ref.get());
  return out;
}

void ParticleSystem::Play(bool withChildren) {
  for (auto* ps : Family(withChildren)) ps->PlaySelf();
}

void ParticleSystem::PlaySelf() {
  Record("Play");
  if (!gameObject()->activeInHierarchy() || state_ == State::Playing) return;
  if (state_ == State::Paused && running_) {  // resumes where it paused
    state_ = State::Playing;
    return;
  }
  Restart();
}

void ParticleSystem::Restart() {
  // Particles still out from an earlier run keep the rest of their lives.
  for (auto& b : batches_) b.diesAt -= elapsed_;
  state_ = State::Playing;
  emitting_ = true;
  running_ = true;
  elapsed_ = 0.0;
  emitRemainder_ = 0.0;
  burstChance_ = 0.0;
  startDelay_ = std::max(0.0f, main.startDelay.Max());
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
  for (auto* ps : Family(withChildren)) ps->StopSelf(stopBehavior);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
  Record("Stop", {}, static_cast<float>(behavior));
  emitting_ = false;
  state_ = State::Stopped;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) batches_.clear();
}

void ParticleSystem::Pause(bool withChildren) {
  for (auto* ps : Family(withChildren)) {
    ps->Record("Pause");
    if (ps->running_) ps->state_ = State::Paused;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (auto* ps : Family(withChildren)) {
    ps->Record("Clear");
    ps->batches_.clear();
  }
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool /*fixedTimeStep*/) {
  for (auto* ps : Family(withChildren)) {
    ps->Record("Simulate", {}, t);
    if (restart || !ps->running_) {
      ps->batches_.clear();
      ps->Restart();
    }
    ps->state_ = State::Playing;
    ps->Step(std::max(0.0f, t));
    if (ps->running_) ps->state_ = State::Paused;
  }
}

void ParticleSystem::Emit(int32_t count) {
  Record("Emit", {}, static_cast<float>(count));
  if (count <= 0) return;
  running_ = true;
  AddParticles(count);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (auto* ps : Family(withChildren))
    if (ps->running_ && (ps->emitting_ || !ps->batches_.empty())) return true;
  return false;
}

bool ParticleSystem::isEmitting() const { return emitting_ && state_ == State::Playing; }

float ParticleSystem::time() const {
  double local = std::max(0.0, elapsed_ - startDelay_);
  if (main.duration <= 0.0f) return 0.0f;
  if (main.loop) return static_cast<float>(std::fmod(local, main.duration));
  return static_cast<float>(std::min<double>(local, main.duration));
}

void ParticleSystem::SetTime(float value) { elapsed_ = startDelay_ + std::max(0.0f, value); }

int32_t ParticleSystem::particleCount() const {
  int32_t n = 0;
  for (const auto& b : batches_) n += b.count;
  return n;
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  state_ = State::Stopped;
  emitting_ = false;
  running_ = false;
  batches_.clear();
}

void ParticleSystem::LateUpdate() {
  if (!running_ || state_ == State::Paused) return;
  Step(static_cast<double>(MediaDeltaTime(main.useUnscaledTime)) * main.simulationSpeed);
}

void ParticleSystem::AddParticles(double count) {
  int32_t room = std::max(0, main.maxParticles - particleCount());
  int32_t n = std::min<int32_t>(room, static_cast<int32_t>(count));
  if (n <= 0) return;
  double lifetime = std::max(0.0f, main.startLifetime.Max());
  batches_.push_back({elapsed_ + lifetime, n});
}

void ParticleSystem::EmitBetween(double from, double to) {
  // from/to are seconds since the end of the start delay; split at cycle boundaries.
  double duration = main.duration;
  if (duration <= 0.0 || to <= from) return;
  double emitted = 0.0;
  double a = std::max(0.0, from);
  while (a < to) {
    double cycleStart = std::floor(a / duration) * duration;
    if (!main.loop && cycleStart > 0.0) break;
    double b = std::min(to, cycleStart + duration);
    double la = a - cycleStart, lb = b - cycleStart;
    if (emission.enabled) {
      emitRemainder_ += std::max(0.0f, emission.rateOverTime.Max()) * (lb - la);
      double whole = std::floor(emitRemainder_);
      emitRemainder_ -= whole;
      emitted += whole;
      for (const auto& burst : emission.bursts) {
        double interval = std::max(1e-4f, burst.repeatInterval);
        for (int32_t n = 0; burst.cycleCount == 0 || n < burst.cycleCount; ++n) {
          double at = burst.time + n * interval;
          if (at >= duration || at >= lb) break;
          if (at < la) continue;
          // Unlikely bursts are counted by their summed chance, so runs stay reproducible.
          if (burst.probability >= 1.0f) {
            emitted += std::max(0.0f, burst.count.Max());
          } else {
            burstChance_ += std::max(0.0f, burst.probability);
            if (burstChance_ >= 1.0) {
              burstChance_ -= 1.0;
              emitted += std::max(0.0f, burst.count.Max());
            }
          }
        }
      }
    }
    a = b;
  }
  AddParticles(emitted);
}

void ParticleSystem::Expire() {
  batches_.erase(std::remove_if(batches_.begin(), batches_.end(),
                                [this](const Batch& b) { return b.diesAt <= elapsed_ + 1e-6; }),
                 batches_.end());
}

void ParticleSystem::Step(double delta) {
  if (delta < 0.0) delta = 0.0;
  double before = elapsed_;
  elapsed_ += delta;
  if (emitting_) {
    EmitBetween(before - startDelay_, elapsed_ - startDelay_);
    if (!main.loop && elapsed_ - startDelay_ + 1e-6 >= main.duration) emitting_ = false;
  }
  Expire();
  if (!emitting_ && batches_.empty()) Finish();
}

void ParticleSystem::Finish() {
  if (!running_) return;
  running_ = false;
  state_ = State::Stopped;
  switch (main.stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: gameObject()->SetActive(false); break;
    case ParticleSystemStopAction::Destroy: Destroy(gameObject()); break;
    case ParticleSystemStopAction::Callback:
      SendMessage(gameObject(), "OnParticleSystemStopped", SendMessageOptions::DontRequireReceiver);
      break;
  }
}

}  // namespace engine
