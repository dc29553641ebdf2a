// Particle systems: emission by rate and bursts per cycle, batches that expire, the end of a system and its stop
// action; the particles' looks from the system's own random stream, and the flat settings prefabs write.
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/SendMessage.h"

namespace engine {

namespace {
// Runs particle systems on a clock of their own, elapsed_, which Step moves forward from
// LateUpdate or Simulate. A step emits what falls in its time span, drops batches whose time is
// up, moves the drawn particles if looks are on, and calls Finish once emission is over and no
// batch is left. state_ is what callers see, while running_ says whether there is still work to
// do, so a stopped system keeps stepping until its last particles are gone. Looks follow the
// batches and never feed back into them.
constexpr float kTwoPi = 6.28318530718f;
constexpr float kGravity = 9.81f;
bool looksOn = false;
// Streams of systems with an automatic seed: apart from the engine's random source, so looks never
// take a value from it.
uint64_t lookStreams = 0x9E3779B97F4A7C15ull;
}  // namespace

void ParticleSystem::SetLooksSimulated(bool on) { looksOn = on; }
bool ParticleSystem::looksSimulated() { return looksOn; }

ENGINE_REGISTER_COMPONENT(ParticleSystem);
ENGINE_EXECUTION_ORDER(ParticleSystem, kMediaUpdateOrder);
ENGINE_REGISTER_COMPONENT(ParticleSystemRenderer);

// Swapped bounds still give the larger one. Both curve modes answer with their multiplier, as no
// curve points are kept.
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

// This system comes first, and the child search may return it again, hence the check that keeps it
// from being handled twice.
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

// The request is recorded even when the call then does nothing, because the object is inactive or
// already playing. A paused system carries on with its clock and batches untouched; any other
// start goes through Restart.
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
  // A fixed seed replays the same particles from each start, so a system and its copy run alike.
  if (!useAutoRandomSeed) lookRandom_ = 0;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
  for (auto* ps : Family(withChildren)) ps->StopSelf(stopBehavior);
}

// running_ stays true, so Step goes on ageing the particles left and Finish still runs the stop
// action. After a clear there are no batches, and the next step finishes the system.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
  Record("Stop", {}, static_cast<float>(behavior));
  emitting_ = false;
  state_ = State::Stopped;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
    batches_.clear();
    looks_.clear();
  }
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
    ps->looks_.clear();
  }
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
  for (auto* ps : Family(withChildren)) {
    ps->Record("Simulate", {}, t);
    // A system that is not running has no clock to continue, so it starts afresh even when restart
    // is false.
    if (restart || !ps->running_) {
      ps->batches_.clear();
      if (restart) ps->looks_.clear();  // a start from the beginning leaves none of the old particles
      ps->Restart();
    }
    ps->state_ = State::Playing;
    const double total = std::max(0.0f, t);
    if (fixedTimeStep && looksOn && total > 0.0) {
      // Drawn particles move in fixed steps, as they would frame by frame, not all born at once.
      const double step = std::max(1e-3f, Time::fixedDeltaTime());
      // With t = 0.05 and a fixed step of 0.02 the steps are 0.02, 0.02 and 0.01. The 1e-9 margin
      // keeps rounding from adding a sliver of a step, the lower bound on step keeps a zero fixed
      // delta from looping forever, and the loop ends early if the system finishes.
      for (double done = 0.0; total - done > 1e-9 && ps->running_;) {
        const double d = std::min(step, total - done);
        ps->Step(d);
        done += d;
      }
    } else {
      ps->Step(total);
    }
    // A system that finished during the steps stays Stopped; only one with work left is paused.
    if (ps->running_) ps->state_ = State::Paused;
  }
}

int32_t ParticleSystem::GetParticles(ParticleLook* out, int32_t size) const {
  const int32_t n = std::clamp(static_cast<int32_t>(looks_.size()), 0, std::max(0, size));
  std::copy_n(looks_.begin(), n, out);
  return n;
}

// Replaces only the drawn particles. The batches are untouched, so particleCount and the end of
// the system do not change.
void ParticleSystem::SetParticles(const ParticleLook* in, int32_t count) {
  if (looks_.capacity() < static_cast<size_t>(kMaxLooks)) looks_.reserve(kMaxLooks);
  looks_.assign(in, in + std::clamp(count, 0, kMaxLooks));
}

// Works on a stopped system too: running_ makes LateUpdate step it until these particles expire,
// and then Finish runs the stop action. emitting_ is left alone, so the rate and bursts do not
// start.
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

// The start delay reads as 0. With a delay of 0.5, a duration of 5 and elapsed_ at 12.5, a looping
// system gives 2 and a single run stays at 5.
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

// Clearing running_ here means that disabling the object drops everything without running the stop
// action, since Finish returns at once when nothing is running.
void ParticleSystem::OnDisable() {
  state_ = State::Stopped;
  emitting_ = false;
  running_ = false;
  batches_.clear();
  looks_.clear();
}

void ParticleSystem::LateUpdate() {
  // Only Paused halts the clock. A Stopped system that is still running must step so its remaining
  // particles can expire.
  if (!running_ || state_ == State::Paused) return;
  Step(static_cast<double>(MediaDeltaTime(main.useUnscaledTime)) * main.simulationSpeed);
}

// Adds one batch for the whole count, cut to the room left under maxParticles: with 990 out of
// 1000 in use, a request for 30 adds 10. The batch lives for the longest start lifetime, counted
// from the current elapsed_.
void ParticleSystem::AddParticles(double count) {
  int32_t room = std::max(0, main.maxParticles - particleCount());
  int32_t n = std::min<int32_t>(room, static_cast<int32_t>(count));
  if (n <= 0) return;
  double lifetime = std::max(0.0f, main.startLifetime.Max());
  batches_.push_back({elapsed_ + lifetime, n});
  if (looksOn) SpawnLooks(n);
}

void ParticleSystem::EmitBetween(double from, double to) {
  // from/to are seconds since the end of the start delay; split at cycle boundaries.
  double duration = main.duration;
  if (duration <= 0.0 || to <= from) return;
  double emitted = 0.0;
  double a = std::max(0.0, from);
  while (a < to) {
    double cycleStart = std::floor(a / duration) * duration;
    // A system that does not loop emits in its first cycle only, even if the step reaches past it.
    if (!main.loop && cycleStart > 0.0) break;
    double b = std::min(to, cycleStart + duration);
    double la = a - cycleStart, lb = b - cycleStart;
    if (emission.enabled) {
      // The fraction is carried to the next step, so low rates are not lost. At 10 per second and
      // steps of 0.016 s each step adds 0.16; the seventh reaches 1.12, emits one particle and
      // keeps 0.12.
      emitRemainder_ += std::max(0.0f, emission.rateOverTime.Max()) * (lb - la);
      double whole = std::floor(emitRemainder_);
      emitRemainder_ -= whole;
      emitted += whole;
      for (const auto& burst : emission.bursts) {
        double interval = std::max(1e-4f, burst.repeatInterval);
        // A cycleCount of 0 has no limit of its own and relies on the break at the end of the
        // cycle. The 1e-4 floor on the interval keeps that loop advancing when repeatInterval is
        // 0.
        for (int32_t n = 0; burst.cycleCount == 0 || n < burst.cycleCount; ++n) {
          double at = burst.time + n * interval;
          if (at >= duration || at >= lb) break;
          // The span includes its start and excludes its end, so a burst lying on the border of
          // two steps fires once, in the later one.
          if (at < la) continue;
          // Unlikely bursts are counted by their summed chance, so runs stay reproducible.
          if (burst.probability >= 1.0f) {
            emitted += std::max(0.0f, burst.count.Max());
          } else {
            // A probability of 0.25 fires on every fourth chance. The sum is shared by all the
            // bursts of the system, so their chances add together.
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

// Emission comes before the finish check, so a single long step can still emit its particles
// before the system is judged empty. The 1e-6 margin ends a single run on time when summed deltas
// land just short of the duration.
void ParticleSystem::Step(double delta) {
  if (delta < 0.0) delta = 0.0;
  double before = elapsed_;
  elapsed_ += delta;
  if (emitting_) {
    EmitBetween(before - startDelay_, elapsed_ - startDelay_);
    if (!main.loop && elapsed_ - startDelay_ + 1e-6 >= main.duration) emitting_ = false;
  }
  Expire();
  if (looksOn) MoveLooks(delta);
  if (!emitting_ && batches_.empty()) Finish();
}

void ParticleSystem::Finish() {
  if (!running_) return;
  // The state is settled before the action runs, because disabling the object or calling its
  // receivers can come back into this system, and a Play from there must find it stopped.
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

// ---- Looks

float ParticleSystem::NextLookRandom() {
  // Zero means not seeded, so a seed that works out to zero is moved to 1. With a fixed seed the
  // first state depends on randomSeed alone, and Restart zeroes it to replay the sequence.
  if (lookRandom_ == 0) {
    lookRandom_ = useAutoRandomSeed ? (lookStreams += 0x9E3779B97F4A7C15ull) : (randomSeed * 0xD1B54A32D192ED03ull + 1);
    if (lookRandom_ == 0) lookRandom_ = 1;
  }
  // splitmix64
  uint64_t z = (lookRandom_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly, and scales them by 2^-24, so the result
  // never reaches 1.
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

float ParticleSystem::LookValue(const MinMaxCurve& c) {
  switch (c.mode) {
    case ParticleSystemCurveMode::Constant: return c.constant;
    // Only a range draws from the stream, so switching a setting between constant and range shifts
    // the values that later settings get.
    case ParticleSystemCurveMode::TwoConstants: return c.constantMin + (c.constantMax - c.constantMin) * NextLookRandom();
    default: return c.curveMultiplier;
  }
}

void ParticleSystem::SpawnLooks(int32_t count) {
  if (looks_.capacity() == 0) looks_.reserve(static_cast<size_t>(std::clamp(main.maxParticles, 1, kMaxLooks)));
  const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
  const Matrix4x4 toWorld = world ? transform()->localToWorldMatrix() : Matrix4x4::identity();
  const float radius = shape.enabled ? shape.radius : 0.0f;
  for (int32_t i = 0; i < count && static_cast<int32_t>(looks_.size()) < std::min(main.maxParticles, kMaxLooks); ++i) {
    ParticleLook p;
    // The board is seen along z: shapes spread in the x-y plane, a cone opens around +y.
    Vector3 at, dir(0.0f, 1.0f, 0.0f);
    // The angle and radius are drawn for every shape, including those that do not use them.
    float a = NextLookRandom() * kTwoPi * std::clamp(shape.arc, 0.0f, 360.0f) / 360.0f;
    float inner = 1.0f - std::clamp(shape.radiusThickness, 0.0f, 1.0f);
    // The square root spreads particles evenly over the area rather than crowding the centre. At
    // full thickness inner is 0 and a draw of 0.25 lands at half the radius; at thickness 0 inner
    // is 1 and every particle sits on the rim.
    float r = radius * std::sqrt(inner * inner + (1.0f - inner * inner) * NextLookRandom());
    switch (shape.enabled ? shape.shapeType : ParticleSystemShapeType::Sphere) {
      case ParticleSystemShapeType::Cone:
      case ParticleSystemShapeType::ConeVolume: {
        // An angle of 25 tilts the direction up to 25 degrees to either side of +y, here turned
        // into radians.
        float spread = (NextLookRandom() * 2.0f - 1.0f) * std::clamp(shape.angle, 0.0f, 90.0f) * kTwoPi / 360.0f;
        at = Vector3((NextLookRandom() * 2.0f - 1.0f) * radius, 0.0f, 0.0f);
        dir = Vector3(std::sin(spread), std::cos(spread), 0.0f);
        break;
      }
      case ParticleSystemShapeType::Box:
      case ParticleSystemShapeType::Rectangle:
      case ParticleSystemShapeType::BoxShell:
      case ParticleSystemShapeType::BoxEdge:
        at = Vector3((NextLookRandom() - 0.5f) * shape.scale.x, (NextLookRandom() - 0.5f) * shape.scale.y, 0.0f);
        break;
      case ParticleSystemShapeType::SingleSidedEdge:
        at = Vector3((NextLookRandom() * 2.0f - 1.0f) * radius, 0.0f, 0.0f);
        break;
      default:
        dir = Vector3(std::cos(a), std::sin(a), 0.0f);
        at = dir * r;
        break;
    }
    at = at + shape.position;
    p.lifetime = std::max(1e-3f, LookValue(main.startLifetime));
    p.size = std::max(0.0f, LookValue(main.startSize));
    p.rotation = LookValue(main.startRotation);
    p.velocity = dir * LookValue(main.startSpeed);
    p.position = at;
    // World particles are placed once at birth and do not follow the object afterwards. Any other
    // space keeps them in the object's own axes.
    if (world) {
      p.position = toWorld.MultiplyPoint3x4(at);
      p.velocity = toWorld.MultiplyVector(p.velocity);
    }
    const MinMaxGradient& g = main.startColor;
    switch (g.mode) {
      case ParticleSystemGradientMode::TwoColors:
      case ParticleSystemGradientMode::TwoGradients:
      case ParticleSystemGradientMode::RandomColor:
        p.color = Color::Lerp(g.colorMin, g.colorMax, NextLookRandom());
        break;
      default:
        p.color = g.color;
        break;
    }
    looks_.push_back(p);
  }
}

void ParticleSystem::MoveLooks(double delta) {
  const float dt = static_cast<float>(delta);
  const float fall = kGravity * main.gravityModifier.Max() * dt;
  Vector3 down(0.0f, -1.0f, 0.0f);
  if (main.simulationSpace != ParticleSystemSimulationSpace::World && fall != 0.0f) {
    // World gravity seen from the system's own axes.
    down = transform()->worldToLocalMatrix().MultiplyVector(down);
  }
  for (size_t i = 0; i < looks_.size();) {
    ParticleLook& p = looks_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still aged in this
      // pass. Removal is cheap, but the order of looks_ is not kept.
      p = looks_.back();
      looks_.pop_back();
      continue;
    }
    // Velocity changes first and the position then uses the new velocity, so gravity already shows
    // in the step it acts in.
    p.velocity = p.velocity + down * fall;
    p.position = p.position + p.velocity * dt;
    ++i;
  }
}

Color ParticleSystem::LookColor(const ParticleLook& p) const {
  if (!colorOverLifetime.enabled) return p.color;
  const MinMaxGradient& g = colorOverLifetime.color;
  float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  // The over-lifetime colour multiplies the particle's own colour, so white leaves it unchanged.
  if (g.mode == ParticleSystemGradientMode::Gradient) return p.color * Color::Lerp(g.colorMin, g.colorMax, t);
  return p.color * g.color;
}

float ParticleSystem::LookSize(const ParticleLook& p) const {
  if (!sizeOverLifetime.enabled) return p.size;
  const MinMaxCurve& c = sizeOverLifetime.size;
  float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  // A range of 1 to 0 shrinks the particle to nothing: halfway through its life it is drawn at
  // half its start size.
  if (c.mode == ParticleSystemCurveMode::TwoConstants) return p.size * (c.constantMin + (c.constantMax - c.constantMin) * t);
  return p.size * c.Max();
}

// ---- Flat settings

Vector2 ParticleSystem::range_(const MinMaxCurve& c) const {
  if (c.mode == ParticleSystemCurveMode::TwoConstants) return Vector2(c.constantMin, c.constantMax);
  return Vector2(c.Max(), c.Max());
}

// Equal ends become a constant, which undoes the doubled value range_ writes for one: 5 is written
// as (5, 5) and read back as the constant 5.
MinMaxCurve ParticleSystem::fromRange_(Vector2 v) { return v.x == v.y ? MinMaxCurve(v.x) : MinMaxCurve(v.x, v.y); }

std::vector<Color> ParticleSystem::startColor_() const {
  const MinMaxGradient& g = main.startColor;
  if (g.mode == ParticleSystemGradientMode::Color) return {g.color};
  return {g.colorMin, g.colorMax};
}

// An empty list leaves the start colour as it was, and colours past the second are ignored.
void ParticleSystem::SetStartColor_(const std::vector<Color>& v) {
  if (v.size() == 1) main.startColor = MinMaxGradient(v[0]);
  if (v.size() >= 2) main.startColor = MinMaxGradient(v[0], v[1]);
}

// Only the time and the largest count are written, so bursts read back have the default single
// cycle and full probability.
std::vector<Vector2> ParticleSystem::bursts_() const {
  std::vector<Vector2> out;
  for (const Burst& b : emission.bursts) out.push_back(Vector2(b.time, b.count.Max()));
  return out;
}

void ParticleSystem::SetBursts_(const std::vector<Vector2>& v) {
  emission.bursts.clear();
  for (Vector2 b : v) emission.bursts.push_back(Burst(b.x, b.y));
}

std::vector<Color> ParticleSystem::colorOverLifetime_() const {
  if (!colorOverLifetime.enabled) return {};
  return {colorOverLifetime.color.colorMin, colorOverLifetime.color.colorMax};
}

void ParticleSystem::SetColorOverLifetime_(const std::vector<Color>& v) {
  colorOverLifetime.enabled = !v.empty();
  if (v.empty()) return;
  colorOverLifetime.color = MinMaxGradient(v.front(), v.back());
  // The two-colour constructor picks TwoColors, which LookColor would read as a fixed tint;
  // Gradient makes it blend from the first colour to the last. A list of one gives the same tint
  // for the whole life.
  colorOverLifetime.color.mode = ParticleSystemGradientMode::Gradient;
}

Vector2 ParticleSystem::sizeOverLifetime_() const {
  if (!sizeOverLifetime.enabled) return Vector2(1.0f, 1.0f);
  return range_(sizeOverLifetime.size);
}

void ParticleSystem::SetSizeOverLifetime_(Vector2 v) {
  // (1, 1) stands for no change and switches the module off, matching what the getter returns for
  // a disabled one.
  sizeOverLifetime.enabled = v.x != 1.0f || v.y != 1.0f;
  sizeOverLifetime.size = MinMaxCurve(v.x, v.y);
}

}  // namespace engine
