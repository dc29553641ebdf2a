// Particle systems as timed data (the settings groups, play/stop/pause/clear, an estimated particle count) and,
// while something draws them, the particles as they look.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/assets/Serialization.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/MediaCommon.h"
#include "engine/ui/UISystem.h"

namespace engine {

enum class ParticleSystemCurveMode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };
enum class ParticleSystemGradientMode { Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3, RandomColor = 4 };
enum class ParticleSystemSimulationSpace { Local = 0, World = 1, Custom = 2 };
enum class ParticleSystemScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleSystemCullingMode { Automatic = 0, PauseAndCatchup = 1, Pause = 2, AlwaysSimulate = 3 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemShapeType {
  Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5, Mesh = 6, ConeVolume = 8, Circle = 10,
  SingleSidedEdge = 12, MeshRenderer = 13, SkinnedMeshRenderer = 14, BoxShell = 15, BoxEdge = 16,
  Donut = 17, Rectangle = 18, Sprite = 19, SpriteRenderer = 20
};
enum class ParticleSystemRenderMode { Billboard = 0, Stretch = 1, HorizontalBillboard = 2, VerticalBillboard = 3, Mesh = 4, None = 5 };
enum class ParticleSystemEmitterVelocityMode { Transform = 0, Rigidbody = 1 };
enum class ParticleSystemRingBufferMode { Disabled = 0, PauseUntilReplaced = 1, LoopUntilReplaced = 2 };
enum class ParticleSystemShapeMultiModeValue { Random = 0, Loop = 1, PingPong = 2, BurstSpread = 3 };
enum class ParticleSystemAnimationMode { Grid = 0, Sprites = 1 };
enum class ParticleSystemAnimationType { WholeSheet = 0, SingleRow = 1 };
enum class ParticleSystemAnimationRowMode { Custom = 0, Random = 1, MeshIndex = 2 };
enum class ParticleSystemAnimationTimeMode { Lifetime = 0, Speed = 1, FPS = 2 };
enum class UVChannelFlags { UV0 = 1, UV1 = 2, UV2 = 4, UV3 = 8 };
enum class ParticleSystemSortMode { None = 0, Distance = 1, OldestInFront = 2, YoungestInFront = 3, Depth = 4 };
enum class ParticleSystemRenderSpace { View = 0, World = 1, Local = 2, Facing = 3, Velocity = 4 };
enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class MotionVectorGenerationMode { Camera = 0, Object = 1, ForceNoMotion = 2 };
enum class LightProbeUsage { Off = 0, BlendProbes = 1, UseProxyVolume = 2, CustomProvided = 4 };
enum class ReflectionProbeUsage { Off = 0, BlendProbes = 1, BlendProbesAndSkybox = 2, Simple = 3 };

// A number setting: a constant or a range (curves are kept as their multiplier here). Over a lifetime
// (sizeOverLifetime), TwoConstants reads as a straight line from constantMin at birth to constantMax at death.
struct MinMaxCurve {
  ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
  float constant = 0.0f;
  float constantMin = 0.0f;
  float constantMax = 0.0f;
  float curveMultiplier = 1.0f;

  MinMaxCurve() = default;
  MinMaxCurve(float value) : constant(value), constantMax(value), curveMultiplier(value) {}
  MinMaxCurve(float min, float max)
      : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
  // The largest value the setting can take (what lifetimes and counts are estimated with).
  float Max() const;
  friend bool operator==(const MinMaxCurve&, const MinMaxCurve&) = default;
};

struct MinMaxGradient {
  ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
  Color color = Color::white();
  Color colorMin = Color::white();
  Color colorMax = Color::white();

  MinMaxGradient() = default;
  MinMaxGradient(Color c) : color(c), colorMin(c), colorMax(c) {}
  MinMaxGradient(Color min, Color max)
      : mode(ParticleSystemGradientMode::TwoColors), color(max), colorMin(min), colorMax(max) {}
};

struct Burst {
  float time = 0.0f;
  MinMaxCurve count = MinMaxCurve(30.0f);
  int32_t cycleCount = 1;  // 0: repeats for the whole cycle of the system
  float repeatInterval = 0.01f;
  float probability = 1.0f;

  Burst() = default;
  Burst(float time_, float count_) : time(time_), count(count_) {}
  Burst(float time_, float count_, int32_t cycles, float interval)
      : time(time_), count(count_), cycleCount(cycles), repeatInterval(interval) {}
};

struct MainModule {
  float duration = 5.0f;
  bool loop = true;
  bool prewarm = false;
  MinMaxCurve startDelay = MinMaxCurve(0.0f);
  MinMaxCurve startLifetime = MinMaxCurve(5.0f);
  MinMaxCurve startSpeed = MinMaxCurve(5.0f);
  bool startSize3D = false;
  MinMaxCurve startSize = MinMaxCurve(1.0f);
  MinMaxCurve startSizeX = MinMaxCurve(1.0f), startSizeY = MinMaxCurve(1.0f), startSizeZ = MinMaxCurve(1.0f);
  bool startRotation3D = false;
  MinMaxCurve startRotation = MinMaxCurve(0.0f);
  MinMaxCurve startRotationX, startRotationY, startRotationZ;
  float flipRotation = 0.0f;
  MinMaxGradient startColor;
  MinMaxCurve gravityModifier = MinMaxCurve(0.0f);
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
  bool playOnAwake = true;
  int32_t maxParticles = 1000;
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  ParticleSystemCullingMode cullingMode = ParticleSystemCullingMode::Automatic;
  ParticleSystemEmitterVelocityMode emitterVelocityMode = ParticleSystemEmitterVelocityMode::Rigidbody;
  ParticleSystemRingBufferMode ringBufferMode = ParticleSystemRingBufferMode::Disabled;
  Vector2 ringBufferLoopRange = Vector2(0.0f, 1.0f);
};

struct EmissionModule {
  bool enabled = true;
  MinMaxCurve rateOverTime = MinMaxCurve(10.0f);
  MinMaxCurve rateOverDistance = MinMaxCurve(0.0f);
  std::vector<Burst> bursts;

  int32_t burstCount() const { return static_cast<int32_t>(bursts.size()); }
  void SetBursts(std::vector<Burst> value) { bursts = std::move(value); }
  Burst GetBurst(int32_t index) const { return bursts.at(index); }
  void SetBurst(int32_t index, Burst burst) { bursts.at(index) = burst; }
};

struct ShapeModule {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float angle = 25.0f;
  float radius = 1.0f;
  float donutRadius = 0.2f;
  float radiusThickness = 1.0f;
  float arc = 360.0f;
  float length = 5.0f;
  Vector3 position;
  Vector3 rotation;
  Vector3 scale = Vector3(1.0f, 1.0f, 1.0f);
  bool alignToDirection = false;
  float randomDirectionAmount = 0.0f;
  float sphericalDirectionAmount = 0.0f;
  float randomPositionAmount = 0.0f;
  ParticleSystemShapeMultiModeValue arcMode = ParticleSystemShapeMultiModeValue::Random;
  float arcSpread = 0.0f;
  MinMaxCurve arcSpeed = MinMaxCurve(1.0f);
};

// The settings groups below are kept as data; the timing model does not read them.
struct VelocityOverLifetimeModule {
  bool enabled = false;
  MinMaxCurve x, y, z;
  ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
  MinMaxCurve orbitalX, orbitalY, orbitalZ;
  MinMaxCurve orbitalOffsetX, orbitalOffsetY, orbitalOffsetZ;
  MinMaxCurve radial;
  MinMaxCurve speedModifier = MinMaxCurve(1.0f);
};

struct LimitVelocityOverLifetimeModule {
  bool enabled = false;
  bool separateAxes = false;
  MinMaxCurve limit = MinMaxCurve(1.0f);
  MinMaxCurve limitX = MinMaxCurve(1.0f), limitY = MinMaxCurve(1.0f), limitZ = MinMaxCurve(1.0f);
  ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
  float dampen = 0.0f;
  MinMaxCurve drag;
  bool multiplyDragByParticleSize = true;
  bool multiplyDragByParticleVelocity = true;
};

struct ForceOverLifetimeModule {
  bool enabled = false;
  MinMaxCurve x, y, z;
  ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
  bool randomized = false;
};

struct SizeBySpeedModule {
  bool enabled = false;
  bool separateAxes = false;
  MinMaxCurve size = MinMaxCurve(1.0f);
  MinMaxCurve x = MinMaxCurve(1.0f), y = MinMaxCurve(1.0f), z = MinMaxCurve(1.0f);
  Vector2 range = Vector2(0.0f, 1.0f);
};

struct RotationOverLifetimeModule {
  bool enabled = false;
  bool separateAxes = false;
  MinMaxCurve x, y, z = MinMaxCurve(0.7853982f);
};

struct TextureSheetAnimationModule {
  bool enabled = false;
  ParticleSystemAnimationMode mode = ParticleSystemAnimationMode::Grid;
  int32_t numTilesX = 1;
  int32_t numTilesY = 1;
  ParticleSystemAnimationType animation = ParticleSystemAnimationType::WholeSheet;
  ParticleSystemAnimationRowMode rowMode = ParticleSystemAnimationRowMode::Custom;
  ParticleSystemAnimationTimeMode timeMode = ParticleSystemAnimationTimeMode::Lifetime;
  Vector2 speedRange = Vector2(0.0f, 1.0f);
  MinMaxCurve frameOverTime = MinMaxCurve(1.0f);
  float fps = 30.0f;
  MinMaxCurve startFrame;
  int32_t cycleCount = 1;
  UVChannelFlags uvChannelMask = static_cast<UVChannelFlags>(15);
};

// Gradient mode reads as a straight line from colorMin at birth to colorMax at death; the other modes tint.
struct ColorOverLifetimeModule {
  bool enabled = false;
  MinMaxGradient color;
};

struct SizeOverLifetimeModule {
  bool enabled = false;
  bool separateAxes = false;
  MinMaxCurve size = MinMaxCurve(1.0f);
  MinMaxCurve x = MinMaxCurve(1.0f), y = MinMaxCurve(1.0f), z = MinMaxCurve(1.0f);
};

// How a particle system is drawn: data only (the headless back end draws nothing).
class ParticleSystemRenderer : public Component {
 public:
  bool enabled = true;
  ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
  int32_t sortingLayerID = 0;
  std::string sortingLayerName = "Default";
  int32_t sortingOrder = 0;
  std::string sharedMaterial;  // material names
  std::string trailMaterial;
  float sortingFudge = 0.0f;
  float minParticleSize = 0.0f;
  float maxParticleSize = 0.5f;
  Vector3 pivot;
  Vector3 flip;
  float cameraVelocityScale = 0.0f;
  float velocityScale = 0.0f;
  float lengthScale = 2.0f;
  float normalDirection = 1.0f;
  ParticleSystemSortMode sortMode = ParticleSystemSortMode::None;
  ParticleSystemRenderSpace alignment = ParticleSystemRenderSpace::View;
  bool allowRoll = true;
  uint32_t renderingLayerMask = 1;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::Off;
  bool receiveShadows = false;
  float shadowBias = 0.0f;
  MotionVectorGenerationMode motionVectorGenerationMode = MotionVectorGenerationMode::Object;
  LightProbeUsage lightProbeUsage = LightProbeUsage::Off;
  ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::Off;
  // What each particle is drawn as: the sprite's art, or its placeholder shape in the particle's colour;
  // without one, a plain square.
  std::shared_ptr<Sprite> sprite;

  ENGINE_SERIALIZE(ParticleSystemRenderer, enabled, sortingLayerName, sortingOrder, sprite);
};

// One particle as it is drawn. Positions are local to the system's transform in Local simulation space,
// else in the world; size is in the same units, rotation in radians.
struct ParticleLook {
  Vector3 position;
  Vector3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  float rotation = 0.0f;
  Color color;
};

// Timing: advances in LateUpdate ahead of game behaviours by Time::deltaTime (the unscaled
// delta with main.useUnscaledTime) × main.simulationSpeed. Emission runs from
// main.startDelay for main.duration (each cycle again when main.loop); particles are kept
// as emission batches that each expire after main.startLifetime's largest value, so the
// count is an estimate without per-particle work. A system that is not looping keeps
// playing until its emission is over and its last particle has expired (about duration +
// startLifetime), then stops and runs main.stopAction. Stop(StopEmitting) ends emission at
// once (isPlaying reads false) and the particles out live on (IsAlive stays true).
//
// Looks: while looks are simulated (a back end draws), every particle the timing adds is also given a
// place, speed, size and colour from the settings and moved each step. They come from the system's own
// random stream and nothing in the timing above reads them, so drawing never changes what plays. At most
// kMaxLooks are kept per system, in storage reserved once.
class ParticleSystem : public Behaviour, public MediaRequestLog, public ui_detail::Registered<ParticleSystem> {
 public:
  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  VelocityOverLifetimeModule velocityOverLifetime;
  LimitVelocityOverLifetimeModule limitVelocityOverLifetime;
  ForceOverLifetimeModule forceOverLifetime;
  SizeBySpeedModule sizeBySpeed;
  RotationOverLifetimeModule rotationOverLifetime;
  TextureSheetAnimationModule textureSheetAnimation;
  bool useAutoRandomSeed = true;
  uint32_t randomSeed = 0;

  // The object's particle renderer, added when it has none.
  ParticleSystemRenderer* renderer();

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Runs t seconds of simulation at once and leaves the system paused.
  void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
  void Emit(int32_t count);
  bool IsAlive(bool withChildren = true) const;

  bool isPlaying() const { return state_ == State::Playing; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isEmitting() const;
  float time() const;       // position within the current cycle, seconds
  void SetTime(float value);
  float totalTime() const { return static_cast<float>(elapsed_); }  // since Play, over every cycle
  int32_t particleCount() const;

  static constexpr int32_t kMaxLooks = 256;
  // Switched on by a back end that draws (the draw list), off headless.
  static void SetLooksSimulated(bool on);
  static bool looksSimulated();
  // The particles as they look now (empty while looks are not simulated).
  const std::vector<ParticleLook>& looks() const { return looks_; }
  // Copies up to `size` live particles into `out`; returns how many were copied.
  int32_t GetParticles(ParticleLook* out, int32_t size) const;
  // The live particles become the first `count` of `in` (at most kMaxLooks); no allocation once reserved.
  void SetParticles(const ParticleLook* in, int32_t count);
  // The colour and size of a particle at its age, after the over-lifetime settings.
  Color LookColor(const ParticleLook& p) const;
  float LookSize(const ParticleLook& p) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  enum class State { Stopped, Playing, Paused };
  struct Batch {
    double diesAt;  // in elapsed_ time
    int32_t count;
  };
  std::vector<ParticleSystem*> Family(bool withChildren) const;
  void PlaySelf();
  void Restart();
  void StopSelf(ParticleSystemStopBehavior behavior);
  void Step(double delta);
  void EmitBetween(double fromLocal, double toLocal);
  void AddParticles(double count);
  void Expire();
  void Finish();
  void SpawnLooks(int32_t count);
  void MoveLooks(double delta);
  float NextLookRandom();  // in [0, 1)
  float LookValue(const MinMaxCurve& curve);

  // Flat settings as prefabs write them: ranges as [min, max], bursts as [[time, count], ...].
  Vector2 range_(const MinMaxCurve& c) const;
  static MinMaxCurve fromRange_(Vector2 v);
  float duration_() const { return main.duration; }
  void SetDuration_(float v) { main.duration = v; }
  bool loop_() const { return main.loop; }
  void SetLoop_(bool v) { main.loop = v; }
  bool playOnAwake_() const { return main.playOnAwake; }
  void SetPlayOnAwake_(bool v) { main.playOnAwake = v; }
  Vector2 startLifetime_() const { return range_(main.startLifetime); }
  void SetStartLifetime_(Vector2 v) { main.startLifetime = fromRange_(v); }
  Vector2 startSpeed_() const { return range_(main.startSpeed); }
  void SetStartSpeed_(Vector2 v) { main.startSpeed = fromRange_(v); }
  Vector2 startSize_() const { return range_(main.startSize); }
  void SetStartSize_(Vector2 v) { main.startSize = fromRange_(v); }
  Vector2 startRotation_() const { return range_(main.startRotation); }
  void SetStartRotation_(Vector2 v) { main.startRotation = fromRange_(v); }
  std::vector<Color> startColor_() const;
  void SetStartColor_(const std::vector<Color>& v);
  float gravityModifier_() const { return main.gravityModifier.Max(); }
  void SetGravityModifier_(float v) { main.gravityModifier = MinMaxCurve(v); }
  int32_t simulationSpace_() const { return static_cast<int32_t>(main.simulationSpace); }
  void SetSimulationSpace_(int32_t v) { main.simulationSpace = static_cast<ParticleSystemSimulationSpace>(v); }
  int32_t maxParticles_() const { return main.maxParticles; }
  void SetMaxParticles_(int32_t v) { main.maxParticles = v; }
  int32_t stopAction_() const { return static_cast<int32_t>(main.stopAction); }
  void SetStopAction_(int32_t v) { main.stopAction = static_cast<ParticleSystemStopAction>(v); }
  float rateOverTime_() const { return emission.rateOverTime.Max(); }
  void SetRateOverTime_(float v) { emission.rateOverTime = MinMaxCurve(v); }
  std::vector<Vector2> bursts_() const;
  void SetBursts_(const std::vector<Vector2>& v);
  int32_t shapeType_() const { return static_cast<int32_t>(shape.shapeType); }
  void SetShapeType_(int32_t v) { shape.shapeType = static_cast<ParticleSystemShapeType>(v); }
  float shapeRadius_() const { return shape.radius; }
  void SetShapeRadius_(float v) { shape.radius = v; }
  float shapeAngle_() const { return shape.angle; }
  void SetShapeAngle_(float v) { shape.angle = v; }
  std::vector<Color> colorOverLifetime_() const;
  void SetColorOverLifetime_(const std::vector<Color>& v);
  Vector2 sizeOverLifetime_() const;
  void SetSizeOverLifetime_(Vector2 v);

 public:
  ENGINE_SERIALIZE(ParticleSystem, (duration_, SetDuration_), (loop_, SetLoop_), (playOnAwake_, SetPlayOnAwake_),
                   (startLifetime_, SetStartLifetime_), (startSpeed_, SetStartSpeed_), (startSize_, SetStartSize_),
                   (startRotation_, SetStartRotation_), (startColor_, SetStartColor_),
                   (gravityModifier_, SetGravityModifier_), (simulationSpace_, SetSimulationSpace_),
                   (maxParticles_, SetMaxParticles_), (stopAction_, SetStopAction_),
                   (rateOverTime_, SetRateOverTime_), (bursts_, SetBursts_), (shapeType_, SetShapeType_),
                   (shapeRadius_, SetShapeRadius_), (shapeAngle_, SetShapeAngle_),
                   (colorOverLifetime_, SetColorOverLifetime_), (sizeOverLifetime_, SetSizeOverLifetime_),
                   useAutoRandomSeed, randomSeed);

 private:

  State state_ = State::Stopped;
  bool emitting_ = false;
  bool running_ = false;        // from Play until the last particle has expired
  double elapsed_ = 0.0;        // seconds since Play
  double emitRemainder_ = 0.0;  // fractional particles of the rate
  double burstChance_ = 0.0;    // summed probabilities of unlikely bursts
  double startDelay_ = 0.0;     // main.startDelay taken at Play (its largest value)
  std::deque<Batch> batches_;
  std::vector<ParticleLook> looks_;
  uint64_t lookRandom_ = 0;  // 0: not seeded yet
};

}  // namespace engine
