// The fourteen particle-system variants: thirteen member-based groups (each member named after the setting it
// carries) and the special group of bursts and materials, with the codec of a whole particle system.
#pragma once
#include <string>
#include <vector>

#include "engine/media/ParticleSystem.h"
#include "home/view/VariantUtils.h"

namespace Home::Core {

// X(type, name) per member, in declaration order.
#define HV_PS_COMMON(X) X(bool, useAutoRandomSeed) X(uint32_t, randomSeed)
// Each name must be a member of engine::MainModule of the given type, since the list yields both
// the variant's fields and the bindings to the module. PSMainVariant::Members() looks up
// maxParticles by its name to give it a lower limit of zero.
#define HV_PS_MAIN(X)                                                                                       \
  X(float, duration) X(bool, loop) X(bool, prewarm) X(engine::MinMaxCurve, startDelay)                      \
  X(engine::MinMaxCurve, startLifetime) X(engine::MinMaxCurve, startSpeed) X(bool, startSize3D)             \
  X(engine::MinMaxCurve, startSize) X(engine::MinMaxCurve, startSizeX) X(engine::MinMaxCurve, startSizeY)   \
  X(engine::MinMaxCurve, startSizeZ) X(bool, startRotation3D) X(engine::MinMaxCurve, startRotation)         \
  X(engine::MinMaxCurve, startRotationX) X(engine::MinMaxCurve, startRotationY)                             \
  X(engine::MinMaxCurve, startRotationZ) X(float, flipRotation) X(engine::MinMaxGradient, startColor)       \
  X(engine::MinMaxCurve, gravityModifier) X(engine::ParticleSystemSimulationSpace, simulationSpace)         \
  X(float, simulationSpeed) X(bool, useUnscaledTime) X(engine::ParticleSystemScalingMode, scalingMode)      \
  X(bool, playOnAwake) X(engine::ParticleSystemEmitterVelocityMode, emitterVelocityMode)                    \
  X(int32_t, maxParticles) X(engine::ParticleSystemStopAction, stopAction)                                  \
  X(engine::ParticleSystemCullingMode, cullingMode) X(engine::ParticleSystemRingBufferMode, ringBufferMode) \
  X(engine::Vector2, ringBufferLoopRange)
// The bursts also belong to the emission module but are missing here, because PSSpecialVariant
// carries them as a whole list.
#define HV_PS_EMISSION(X) X(bool, enabled) X(engine::MinMaxCurve, rateOverTime) X(engine::MinMaxCurve, rateOverDistance)
// An entry added to a list like this one reaches both the class and its table, because the header
// and the source expand the same list.
#define HV_PS_SHAPE(X)                                                                                        \
  X(bool, enabled) X(engine::ParticleSystemShapeType, shapeType) X(float, angle) X(float, radius)             \
  X(float, donutRadius) X(float, radiusThickness) X(float, arc) X(engine::ParticleSystemShapeMultiModeValue, arcMode) \
  X(float, arcSpread) X(engine::MinMaxCurve, arcSpeed) X(float, length) X(engine::Vector3, position)          \
  X(engine::Vector3, rotation) X(engine::Vector3, scale) X(bool, alignToDirection)                            \
  X(float, randomDirectionAmount) X(float, sphericalDirectionAmount) X(float, randomPositionAmount)
// The entry names become field names and binding names alike, so short ones such as x must be
// spelled exactly as in the module.
#define HV_PS_VELOCITY(X)                                                                                    \
  X(bool, enabled) X(engine::MinMaxCurve, x) X(engine::MinMaxCurve, y) X(engine::MinMaxCurve, z)             \
  X(engine::ParticleSystemSimulationSpace, space) X(engine::MinMaxCurve, orbitalX)                           \
  X(engine::MinMaxCurve, orbitalY) X(engine::MinMaxCurve, orbitalZ) X(engine::MinMaxCurve, orbitalOffsetX)   \
  X(engine::MinMaxCurve, orbitalOffsetY) X(engine::MinMaxCurve, orbitalOffsetZ) X(engine::MinMaxCurve, radial) \
  X(engine::MinMaxCurve, speedModifier)
#define HV_PS_LIMIT_VELOCITY(X)                                                                               \
  X(bool, enabled) X(bool, separateAxes) X(engine::MinMaxCurve, limit) X(engine::MinMaxCurve, limitX)         \
  X(engine::MinMaxCurve, limitY) X(engine::MinMaxCurve, limitZ) X(engine::ParticleSystemSimulationSpace, space) \
  X(float, dampen) X(engine::MinMaxCurve, drag) X(bool, multiplyDragByParticleSize)                           \
  X(bool, multiplyDragByParticleVelocity)
#define HV_PS_FORCE(X)                                                                        \
  X(bool, enabled) X(engine::MinMaxCurve, x) X(engine::MinMaxCurve, y) X(engine::MinMaxCurve, z) \
  X(engine::ParticleSystemSimulationSpace, space) X(bool, randomized)
#define HV_PS_COLOR(X) X(bool, enabled) X(engine::MinMaxGradient, color)
#define HV_PS_SIZE(X)                                                                                  \
  X(bool, enabled) X(bool, separateAxes) X(engine::MinMaxCurve, size) X(engine::MinMaxCurve, x)        \
  X(engine::MinMaxCurve, y) X(engine::MinMaxCurve, z)
// Expands the size list with the same X and then adds range, giving seven members. A change to
// HV_PS_SIZE therefore changes both size variants, and both target modules must have the member.
#define HV_PS_SIZE_BY_SPEED(X) HV_PS_SIZE(X) X(engine::Vector2, range)
#define HV_PS_ROTATION(X)                                                                                     \
  X(bool, enabled) X(bool, separateAxes) X(engine::MinMaxCurve, x) X(engine::MinMaxCurve, y) X(engine::MinMaxCurve, z)
// numTilesX and numTilesY are found by name in Members() and rebound with a minimum of 1, so
// renaming either means changing that function too.
#define HV_PS_TEXTURE_SHEET(X)                                                                                   \
  X(bool, enabled) X(engine::ParticleSystemAnimationMode, mode) X(int32_t, numTilesX) X(int32_t, numTilesY)      \
  X(engine::ParticleSystemAnimationType, animation) X(engine::ParticleSystemAnimationRowMode, rowMode)          \
  X(engine::ParticleSystemAnimationTimeMode, timeMode) X(engine::Vector2, speedRange)                          \
  X(engine::MinMaxCurve, frameOverTime) X(float, fps) X(engine::MinMaxCurve, startFrame) X(int32_t, cycleCount) \
  X(engine::UVChannelFlags, uvChannelMask)
// The two material slots of the renderer are not listed, because PSSpecialVariant handles them by
// name and may have to load them.
#define HV_PS_RENDERER(X)                                                                                      \
  X(engine::ParticleSystemRenderMode, renderMode) X(float, cameraVelocityScale) X(float, velocityScale)        \
  X(float, lengthScale) X(float, normalDirection) X(engine::ParticleSystemSortMode, sortMode)                  \
  X(float, sortingFudge) X(float, minParticleSize) X(float, maxParticleSize)                                   \
  X(engine::ParticleSystemRenderSpace, alignment) X(engine::Vector3, flip) X(bool, allowRoll)                 \
  X(engine::Vector3, pivot) X(uint32_t, renderingLayerMask) X(engine::ShadowCastingMode, shadowCastingMode)     \
  X(bool, receiveShadows) X(float, shadowBias) X(engine::MotionVectorGenerationMode, motionVectorGenerationMode) \
  X(int32_t, sortingLayerID) X(int32_t, sortingOrder) X(engine::LightProbeUsage, lightProbeUsage)             \
  X(engine::ReflectionProbeUsage, reflectionProbeUsage)

// Wraps the value in a VariantMember, whose use flag can be set apart from the value; Serialize
// clears it to drop the random seed from a record.
#define HV_VARIANT_FIELD(type, name) VariantMember<type> name;
// Declares one variant class from its list. kName comes from the class name itself, so
// PSMainVariant gives "Home.Core.PSMainVariant". Renaming a class thus changes its key in the
// JSON, and text saved under the old key would be skipped as unknown. Members() is only declared
// here and needs a definition in the source file.
#define HV_VARIANT_CLASS(Class, TargetType, LIST)                                           \
  class Class {                                                                             \
   public:                                                                                  \
    using Target = TargetType;                                                              \
    static constexpr const char* kName = "Home.Core." #Class;                               \
    LIST(HV_VARIANT_FIELD)                                                                  \
    static const std::vector<VariantMemberBinding<Class, Target>>& Members();              \
  };

// Its target is the particle system itself and not one of its modules, so it is applied directly
// to dest. Each class declared below also needs its Members() definition, and must be handled in
// both Serialize and Deserialize to take part in the codec.
HV_VARIANT_CLASS(PSCommonVariant, engine::ParticleSystem, HV_PS_COMMON)
HV_VARIANT_CLASS(PSMainVariant, engine::MainModule, HV_PS_MAIN)
HV_VARIANT_CLASS(PSEmissionVariant, engine::EmissionModule, HV_PS_EMISSION)
HV_VARIANT_CLASS(PSShapeVariant, engine::ShapeModule, HV_PS_SHAPE)
HV_VARIANT_CLASS(PSVelocityOverLifetimeVariant, engine::VelocityOverLifetimeModule, HV_PS_VELOCITY)
HV_VARIANT_CLASS(PSLimitVelocityOverLifetimeVariant, engine::LimitVelocityOverLifetimeModule, HV_PS_LIMIT_VELOCITY)
HV_VARIANT_CLASS(PSForceOverLifetimeVariant, engine::ForceOverLifetimeModule, HV_PS_FORCE)
HV_VARIANT_CLASS(PSColorOverLifetimeVariant, engine::ColorOverLifetimeModule, HV_PS_COLOR)
HV_VARIANT_CLASS(PSSizeOverLifetimeVariant, engine::SizeOverLifetimeModule, HV_PS_SIZE)
HV_VARIANT_CLASS(PSSizeBySpeedVariant, engine::SizeBySpeedModule, HV_PS_SIZE_BY_SPEED)
HV_VARIANT_CLASS(PSRotationOverLifetimeVariant, engine::RotationOverLifetimeModule, HV_PS_ROTATION)
HV_VARIANT_CLASS(PSTextureSheetAnimationVariant, engine::TextureSheetAnimationModule, HV_PS_TEXTURE_SHEET)
HV_VARIANT_CLASS(PSRendererVariant, engine::ParticleSystemRenderer, HV_PS_RENDERER)

// One burst of the emission settings.
struct PSBurst {
  // The zeros here are only placeholders until Parse fills the record; they are not the defaults
  // used for keys missing from JSON.
  float time = 0.0f;
  // A whole curve and not a plain number, so it is written as a nested object.
  engine::MinMaxCurve count;
  // Text with a negative value, or one above the 32-bit range, is refused by VariantJson::Read
  // before it gets here.
  int32_t cycleCount = 0;
  float repeatInterval = 0.0f;
  float probability = 0.0f;

  // Parse and Coverto must list the same fields: one missing from either would be lost on the way
  // from one system to the other, and also from ToJson, which uses Coverto.
  void Parse(const engine::Burst& burst);
  engine::Burst Coverto() const;
  VariantJson::Json ToJson() const;
};

// Bursts and materials, kept apart from the member-based groups.
class PSSpecialVariant {
 public:
  // Kept apart from the list because an empty list is a valid change: flag set and no bursts means
  // remove them all, flag clear means leave them alone.
  bool use_bursts = false;
  // The complete replacement list, not just the bursts that differ.
  std::vector<PSBurst> bursts;
  // With the flag set and an empty name, Cover clears the renderer's slot; without the flag the
  // name is ignored.
  bool use_shareMaterial = false;
  std::string shareMaterial;
  // Works like use_shareMaterial, for the renderer's trail slot.
  bool use_trailMaterial = false;
  std::string trailMaterial;

  // Fills the burst part only and leaves the material fields alone. A null argument makes the call
  // do nothing.
  void Variants(const engine::ParticleSystem* source, const engine::ParticleSystem* change);
  // Looks at the flags alone: bursts or names stored without their flag do not count, and
  // Serialize then leaves the record out.
  bool HasChange() const { return use_bursts || use_shareMaterial || use_trailMaterial; }
  // Applies only the parts whose flag is set and ignores a null dest. Material names are resolved
  // only in play, so the result can differ between play and an authoring tool.
  void Cover(engine::ParticleSystem* dest) const;

  // Round trip with FromJsonText: each of the six entries is written, and each may be absent when
  // read.
  std::string ToJsonText() const;
  // Throws std::invalid_argument for text that is not this record.
  static PSSpecialVariant FromJsonText(const std::string& text);
};

// Holds no state; both directions are static. Serialize returns text while Deserialize takes
// parsed JSON, so the text has to be parsed in between. Only differences are stored, so the result
// matches change only when dest starts out with the settings of source.
class ParticleSystemVariantUtils {
 public:
  // The differences of `change` against `source` as one JSON text ("{}" when there are none).
  static std::string Serialize(engine::ParticleSystem& source, engine::ParticleSystem& change);
  // Applies the groups in the text's order; unknown class names are skipped. Throws std::invalid_argument
  // when a group's value is not an object or the special entry cannot be read (groups before it stay).
  static void Deserialize(engine::ParticleSystem& dest, const VariantJson::Json& json);
};

}  // namespace Home::Core
