// The JSON forms of the values that variants carry (numbers, flags, enumerations by number, vectors,
// min-max curves and gradients, bursts), written and read as the effect tools write them.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/ParticleSystem.h"

namespace Home::Core::VariantJson {

using Json = nlohmann::ordered_json;

// Parses a variant text keeping its member order; throws std::invalid_argument for bad or too deep text.
Json ParseOrdered(const std::string& text);

Json Write(bool v);
Json Write(int32_t v);
Json Write(uint32_t v);
Json Write(float v);
Json Write(const engine::Vector2& v);
Json Write(const engine::Vector3& v);
Json Write(const engine::Color& v);
Json Write(const engine::MinMaxCurve& v);
Json Write(const engine::MinMaxGradient& v);
Json Write(const engine::Burst& v);
template <typename E>
  requires std::is_enum_v<E>
Json Write(E v) {
  return static_cast<std::underlying_type_t<E>>(v);
}

// Object forms, members absent keep their value; throw std::invalid_argument for a value of the wrong kind.
void Read(const Json& j, engine::Vector2& out);
void Read(const Json& j, engine::Vector3& out);
void Read(const Json& j, engine::Color& out);
void Read(const Json& j, engine::MinMaxCurve& out);
void Read(const Json& j, engine::MinMaxGradient& out);
void Read(const Json& j, engine::Burst& out);

// Whether the number names a value of the enumeration (the effect tools write nothing else).
bool IsKnown(engine::ParticleSystemSimulationSpace, int64_t n);
bool IsKnown(engine::ParticleSystemScalingMode, int64_t n);
bool IsKnown(engine::ParticleSystemEmitterVelocityMode, int64_t n);
bool IsKnown(engine::ParticleSystemStopAction, int64_t n);
bool IsKnown(engine::ParticleSystemCullingMode, int64_t n);
bool IsKnown(engine::ParticleSystemRingBufferMode, int64_t n);
bool IsKnown(engine::ParticleSystemShapeType, int64_t n);
bool IsKnown(engine::ParticleSystemShapeMultiModeValue, int64_t n);
bool IsKnown(engine::ParticleSystemAnimationMode, int64_t n);
bool IsKnown(engine::ParticleSystemAnimationType, int64_t n);
bool IsKnown(engine::ParticleSystemAnimationRowMode, int64_t n);
bool IsKnown(engine::ParticleSystemAnimationTimeMode, int64_t n);
bool IsKnown(engine::UVChannelFlags, int64_t n);
bool IsKnown(engine::ParticleSystemRenderMode, int64_t n);
bool IsKnown(engine::ParticleSystemSortMode, int64_t n);
bool IsKnown(engine::ParticleSystemRenderSpace, int64_t n);
bool IsKnown(engine::ShadowCastingMode, int64_t n);
bool IsKnown(engine::MotionVectorGenerationMode, int64_t n);
bool IsKnown(engine::LightProbeUsage, int64_t n);
bool IsKnown(engine::ReflectionProbeUsage, int64_t n);

// An enumeration in its object form {"value__": n}.
template <typename E>
  requires std::is_enum_v<E>
void Read(const Json& j, E& out) {
  auto it = j.is_object() ? j.find("value__") : j.end();
  if (it == j.end() || !it->is_number_integer() || !IsKnown(E{}, it->get<int64_t>()))
    throw std::invalid_argument("not a value of the enumeration: " + j.dump());
  out = static_cast<E>(it->get<int64_t>());
}

// Type names in the "can not Deserialize" line.
inline const char* TypeName(bool) { return "Boolean"; }
inline const char* TypeName(int32_t) { return "Int32"; }
inline const char* TypeName(uint32_t) { return "UInt32"; }
inline const char* TypeName(float) { return "Single"; }
inline const char* TypeName(const engine::Vector2&) { return "Vector2"; }
inline const char* TypeName(const engine::Vector3&) { return "Vector3"; }
inline const char* TypeName(const engine::MinMaxCurve&) { return "MinMaxCurve"; }
inline const char* TypeName(const engine::MinMaxGradient&) { return "MinMaxGradient"; }
template <typename E>
  requires std::is_enum_v<E>
const char* TypeName(E) {
  return "Enum";
}

}  // namespace Home::Core::VariantJson
