// JSON forms of variant values.
#include "home/view/VariantJson.h"

#include <stdexcept>

#include "engine/assets/JsonText.h"

namespace Home::Core::VariantJson {

namespace {

// A missing key leaves out at its present value, so callers set the default beforehand. A key that
// is present but null is not a number and throws. Whole numbers are accepted as well.
void Number(const Json& j, const char* name, float& out) {
  auto it = j.find(name);
  if (it == j.end()) return;
  if (!it->is_number()) throw std::invalid_argument(std::string("\"") + name + "\" must be a number");
  out = it->get<float>();
}

// Stricter than Number: 2 passes but 2.0 is refused. Reading into 64 bits lets the caller check
// the range before narrowing.
void Whole(const Json& j, const char* name, int64_t& out) {
  auto it = j.find(name);
  if (it == j.end()) return;
  if (!it->is_number_integer()) throw std::invalid_argument(std::string("\"") + name + "\" must be a whole number");
  out = it->get<int64_t>();
}

// Must come before the lookups: find on a JSON value that is not an object just reports nothing
// found, so wrong input would pass as an object with all keys missing.
void Object(const Json& j, const char* what) {
  if (!j.is_object()) throw std::invalid_argument(std::string(what) + " must be an object, not " + j.type_name());
}

// The engine keeps curves as their multiplier; a curve is written as an empty key list.
Json EmptyCurve() { return Json{{"m_Curve", Json::array()}}; }
// Keys are not kept, so both lists are always empty, and the gradient reader does not look at
// them.
Json EmptyGradient() { return Json{{"m_ColorKeys", Json::array()}, {"m_AlphaKeys", Json::array()}}; }

}  // namespace

// The depth is checked on the raw text before any JSON is built. Both kinds of failure leave as
// std::invalid_argument, so callers need to handle just one exception type.
Json ParseOrdered(const std::string& text) {
  if (auto at = engine::JsonTooDeepAt(text))
    throw std::invalid_argument("the variant text is nested too deeply at offset " + std::to_string(*at));
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("the variant text is not JSON: ") + e.what());
  }
}

// Flags have an overload of their own so that they are written as true or false, which readers
// such as FromJsonText insist on.
Json Write(bool v) { return v; }
Json Write(int32_t v) { return v; }
Json Write(uint32_t v) { return v; }
Json Write(float v) { return v; }
Json Write(const engine::Vector2& v) { return Json{{"x", v.x}, {"y", v.y}}; }
Json Write(const engine::Vector3& v) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
Json Write(const engine::Color& v) { return Json{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}}; }

// In Constant mode the value lives in constant but is written as m_ConstantMax, and Read copies it
// back. A constant of 5 is written as m_ConstantMax 5, then read into both constantMax and
// constant.
Json Write(const engine::MinMaxCurve& v) {
  bool constant = v.mode == engine::ParticleSystemCurveMode::Constant;
  return Json{{"m_Mode", static_cast<int32_t>(v.mode)},
              {"m_CurveMultiplier", v.curveMultiplier},
              {"m_CurveMin", EmptyCurve()},
              {"m_CurveMax", EmptyCurve()},
              {"m_ConstantMin", v.constantMin},
              {"m_ConstantMax", constant ? v.constant : v.constantMax}};
}

// Uses the same arrangement as the curve: in Color mode the single colour travels as m_ColorMax.
Json Write(const engine::MinMaxGradient& v) {
  bool single = v.mode == engine::ParticleSystemGradientMode::Color;
  return Json{{"m_Mode", static_cast<int32_t>(v.mode)},
              {"m_GradientMin", EmptyGradient()},
              {"m_GradientMax", EmptyGradient()},
              {"m_ColorMin", Write(v.colorMin)},
              {"m_ColorMax", Write(single ? v.color : v.colorMax)}};
}

// The keys must match those in the burst reader below, which treats an unmatched key as absent and
// keeps the old value.
Json Write(const engine::Burst& v) {
  return Json{{"time", v.time},
              {"count", Write(v.count)},
              {"cycleCount", v.cycleCount},
              {"repeatInterval", v.repeatInterval},
              {"probability", v.probability}};
}

// Components may be missing; {"x": 3} changes x and leaves y as it was.
void Read(const Json& j, engine::Vector2& out) {
  Object(j, "a 2D vector");
  Number(j, "x", out.x);
  Number(j, "y", out.y);
}

void Read(const Json& j, engine::Vector3& out) {
  Object(j, "a 3D vector");
  Number(j, "x", out.x);
  Number(j, "y", out.y);
  Number(j, "z", out.z);
}

void Read(const Json& j, engine::Color& out) {
  Object(j, "a colour");
  Number(j, "r", out.r);
  Number(j, "g", out.g);
  Number(j, "b", out.b);
  Number(j, "a", out.a);
}

void Read(const Json& j, engine::MinMaxCurve& out) {
  Object(j, "a min-max curve");
  // Works on a copy so that a throw halfway leaves out untouched.
  engine::MinMaxCurve read = out;
  // Starts from the present mode, so text without m_Mode keeps it.
  int64_t mode = static_cast<int64_t>(read.mode);
  Whole(j, "m_Mode", mode);
  // Checked before the cast, so no number outside 0 to 3 becomes a curve mode.
  if (mode < 0 || mode > 3) throw std::invalid_argument("m_Mode " + std::to_string(mode) + " is not a curve mode");
  read.mode = static_cast<engine::ParticleSystemCurveMode>(mode);
  Number(j, "m_CurveMultiplier", read.curveMultiplier);
  Number(j, "m_ConstantMin", read.constantMin);
  Number(j, "m_ConstantMax", read.constantMax);
  // Undoes the folding done by Write. In the other modes constant keeps its earlier value.
  if (read.mode == engine::ParticleSystemCurveMode::Constant) read.constant = read.constantMax;
  out = read;
}

void Read(const Json& j, engine::MinMaxGradient& out) {
  Object(j, "a min-max gradient");
  // A copy again, so an unreadable second colour does not leave the first one already changed.
  engine::MinMaxGradient read = out;
  int64_t mode = static_cast<int64_t>(read.mode);
  Whole(j, "m_Mode", mode);
  if (mode < 0 || mode > 4) throw std::invalid_argument("m_Mode " + std::to_string(mode) + " is not a gradient mode");
  read.mode = static_cast<engine::ParticleSystemGradientMode>(mode);
  if (auto it = j.find("m_ColorMin"); it != j.end()) Read(*it, read.colorMin);
  if (auto it = j.find("m_ColorMax"); it != j.end()) Read(*it, read.colorMax);
  // Done in every mode, unlike the curve, where only Constant mode takes the value over.
  read.color = read.colorMax;
  out = read;
}

void Read(const Json& j, engine::Burst& out) {
  Object(j, "a burst");
  engine::Burst read = out;
  Number(j, "time", read.time);
  if (auto it = j.find("count"); it != j.end()) Read(*it, read.count);
  int64_t cycles = read.cycleCount;
  Whole(j, "cycleCount", cycles);
  // Tested while still 64 bits wide: 3000000000 is refused here, where a direct cast would
  // typically wrap to -1294967296. Zero is allowed.
  if (cycles < 0 || cycles > INT32_MAX) throw std::invalid_argument("cycleCount is out of range");
  read.cycleCount = static_cast<int32_t>(cycles);
  Number(j, "repeatInterval", read.repeatInterval);
  Number(j, "probability", read.probability);
  out = read;
}

namespace {
// Both ends are included.
bool Between(int64_t n, int64_t lo, int64_t hi) { return n >= lo && n <= hi; }
}  // namespace

// The enum argument is unnamed because only its type matters: it selects the overload that knows
// the range. An enum that gains a value needs its upper bound raised here.
bool IsKnown(engine::ParticleSystemSimulationSpace, int64_t n) { return Between(n, 0, 2); }
bool IsKnown(engine::ParticleSystemScalingMode, int64_t n) { return Between(n, 0, 2); }
bool IsKnown(engine::ParticleSystemEmitterVelocityMode, int64_t n) { return Between(n, 0, 1); }
bool IsKnown(engine::ParticleSystemStopAction, int64_t n) { return Between(n, 0, 3); }
bool IsKnown(engine::ParticleSystemCullingMode, int64_t n) { return Between(n, 0, 3); }
bool IsKnown(engine::ParticleSystemRingBufferMode, int64_t n) { return Between(n, 0, 2); }
bool IsKnown(engine::ParticleSystemShapeType, int64_t n) { return Between(n, 0, 20); }
bool IsKnown(engine::ParticleSystemShapeMultiModeValue, int64_t n) { return Between(n, 0, 3); }
bool IsKnown(engine::ParticleSystemAnimationMode, int64_t n) { return Between(n, 0, 1); }
bool IsKnown(engine::ParticleSystemAnimationType, int64_t n) { return Between(n, 0, 1); }
bool IsKnown(engine::ParticleSystemAnimationRowMode, int64_t n) { return Between(n, 0, 2); }
bool IsKnown(engine::ParticleSystemAnimationTimeMode, int64_t n) { return Between(n, 0, 2); }
// These are flags, so 0 to 15 covers every combination of the four lowest bits, including none.
bool IsKnown(engine::UVChannelFlags, int64_t n) { return Between(n, 0, 15); }
bool IsKnown(engine::ParticleSystemRenderMode, int64_t n) { return Between(n, 0, 5); }
bool IsKnown(engine::ParticleSystemSortMode, int64_t n) { return Between(n, 0, 4); }
bool IsKnown(engine::ParticleSystemRenderSpace, int64_t n) { return Between(n, 0, 4); }
bool IsKnown(engine::ShadowCastingMode, int64_t n) { return Between(n, 0, 3); }
bool IsKnown(engine::MotionVectorGenerationMode, int64_t n) { return Between(n, 0, 2); }
// The accepted numbers have a gap: 0, 1, 2 and 4 pass, while 3 does not.
bool IsKnown(engine::LightProbeUsage, int64_t n) { return Between(n, 0, 2) || n == 4; }
bool IsKnown(engine::ReflectionProbeUsage, int64_t n) { return Between(n, 0, 3); }

}  // namespace Home::Core::VariantJson
