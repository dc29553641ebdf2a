// Serialised fields by component class, and the JSON readers of field values.
#include "engine/assets/Serialization.h"

#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/ColorUtility.h"
#include "engine/math/WholeNumber.h"

namespace engine {

namespace {
// Keeps the serialised fields of component classes and reads JSON values into the types those
// fields use. Registrations go into one process-wide registry, from which two lookups, by live
// type and by class name, are filled on first request and cleared by each addition. The value
// readers take a SerialReader, whose pointer is lengthened by nested Scope objects so that a fault
// names the exact element. They report bad input through Fail, which does not return, so the code
// after a check can rely on it.
struct TypeFields {
  std::type_index type;
  bool (*matches)(const Component&);
  std::deque<SerializedField> fields;
};
struct FieldRegistry {
  // Deques keep existing elements in place when more are appended at the end, so the
  // SerializedField pointers handed out stay valid as registrations arrive.
  std::deque<TypeFields> types;
  // Lookups derived from the registrations; dropped whenever one is added.
  std::unordered_map<std::type_index, std::vector<const SerializedField*>> byLiveType;
  // The transparent comparator lets a string_view be looked up without building a std::string.
  std::map<std::string, std::vector<const SerializedField*>, std::less<>> byName;
  uint64_t generation = 0;
};
// A function-local static is constructed on first use, so registrations run by static initialisers
// in other source files find it ready whatever their order.
FieldRegistry& registry() {
  static FieldRegistry r;
  return r;
}
}  // namespace

// Repeated calls for one type append to its entry and keep the first `matches`, which is how
// single properties can join fields registered earlier.
void Serialization::AddFields(std::type_index type, bool (*matches)(const Component&),
                              std::vector<SerializedField> fields) {
  auto& r = registry();
  TypeFields* entry = nullptr;
  for (auto& t : r.types)
    if (t.type == type) entry = &t;
  if (!entry) entry = &r.types.emplace_back(TypeFields{type, matches, {}});
  for (auto& f : fields) entry->fields.push_back(std::move(f));
  // Both caches may lack the new fields. Clearing them destroys the lists, so references returned
  // earlier by FieldsOf end here, and the new generation tells holders to fetch again.
  r.byLiveType.clear();
  r.byName.clear();
  ++r.generation;
}

uint64_t Serialization::Generation() { return registry().generation; }

const std::vector<const SerializedField*>& Serialization::FieldsOf(const Component& component) {
  auto& r = registry();
  std::type_index live = typeid(component);
  auto it = r.byLiveType.find(live);
  if (it != r.byLiveType.end()) return it->second;
  std::vector<const SerializedField*> out;
  // Asks each entry's predicate, so base class fields are included. They come in the order the
  // types were first registered, not bases first as in the lookup by name.
  for (auto& t : r.types)
    if (t.matches(component))
      for (auto& f : t.fields) out.push_back(&f);
  return r.byLiveType.emplace(live, std::move(out)).first->second;
}

const std::vector<const SerializedField*>& Serialization::FieldsOf(std::string_view typeName) {
  auto& r = registry();
  if (auto it = r.byName.find(typeName); it != r.byName.end()) return it->second;
  std::vector<std::type_index> chain;  // the class, then its bases
  for (auto type = ComponentRegistry::TypeOf(typeName); type; type = ComponentRegistry::BaseOf(*type))
    chain.push_back(*type);
  std::vector<const SerializedField*> out;
  // The chain was gathered from the class upwards, so walking it backwards puts base fields first:
  // for C derived from B derived from A, the order is A, B, C.
  for (auto type = chain.rbegin(); type != chain.rend(); ++type)
    for (auto& t : r.types)
      if (t.type == *type)
        for (auto& f : t.fields) out.push_back(&f);
  return r.byName.emplace(std::string(typeName), std::move(out)).first->second;
}

std::string Serialization::MemberName(std::string_view member) {
  // Only one underscore is dropped, so "speed__" becomes "speed_", and the size test keeps a lone
  // "_" from becoming empty.
  if (member.size() > 1 && member.back() == '_') member.remove_suffix(1);
  return std::string(member);
}

namespace {
// RFC 6901 escaping of a member name inside a pointer.
std::string EscapePointerToken(std::string_view token) {
  std::string out;
  for (char c : token) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}
}  // namespace

SerialReader::Scope::Scope(SerialReader& reader, std::string_view member) : reader_(reader) {
  // The length before the append is all the destructor needs: with "/points" it is 7, index 2
  // makes "/points/2", and the resize restores "/points". Scopes must therefore end in reverse
  // order of their creation.
  length_ = reader.pointer_.size();
  reader.pointer_ += '/';
  if (member.find_first_of("~/") == std::string_view::npos)
    reader.pointer_ += member;
  else
    reader.pointer_ += EscapePointerToken(member);
}
SerialReader::Scope::Scope(SerialReader& reader, size_t index) : reader_(reader) {
  length_ = reader.pointer_.size();
  reader.pointer_ += '/';
  reader.pointer_ += std::to_string(index);
}
SerialReader::Scope::~Scope() { reader_.pointer_.resize(length_); }

namespace serial {

namespace {
// An integer written as 3 or 3.0; 3.5 is not one.
bool IntegralNumber(const nlohmann::json& j, double& value) {
  if (!j.is_number_float()) return false;
  value = j.get<double>();
  // Infinity equals its own floor, so it has to be ruled out separately.
  return std::isfinite(value) && std::floor(value) == value;
}
}  // namespace

int64_t ReadSigned(const nlohmann::json& j, SerialReader& r, int64_t min, int64_t max) {
  double d = 0;
  // Tested first because is_number_integer is also true for unsigned values, and those above the
  // int64_t range must be compared before they are converted.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(max)) r.Fail("integer out of range");
    return static_cast<int64_t>(u);
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < min || v > max) r.Fail("integer out of range");
    return v;
  }
  if (IntegralNumber(j, d)) {
    auto v = WholeNumber<int64_t>(d);
    // The empty result is tested before it is dereferenced. For an int8_t field, 300.0 is whole
    // but above 127, so it fails just as 300 does.
    if (!v || *v < min || *v > max) r.Fail("integer out of range");
    return *v;
  }
  r.Fail("expected an integer");
}

uint64_t ReadUnsigned(const nlohmann::json& j, SerialReader& r, uint64_t max) {
  double d = 0;
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v > max) r.Fail("integer out of range");
    return v;
  }
  if (j.is_number_integer()) r.Fail("integer out of range");  // negative
  if (IntegralNumber(j, d)) {
    auto v = WholeNumber<uint64_t>(d);
    if (!v || *v > max) r.Fail("integer out of range");
    return *v;
  }
  r.Fail("expected an integer");
}

double ReadNumber(const nlohmann::json& j, SerialReader& r) {
  if (!j.is_number()) r.Fail("expected a number");
  return j.get<double>();
}

std::string ReadString(const nlohmann::json& j, SerialReader& r) {
  if (!j.is_string()) r.Fail("expected a string");
  return j.get<std::string>();
}

void ReadFloats(const nlohmann::json& j, SerialReader& r, float* out, size_t count) {
  // The exact size is required before the loop, which keeps both j[i] and out[i] within bounds.
  if (!j.is_array() || j.size() != count) r.Fail("expected an array of " + std::to_string(count) + " numbers");
  for (size_t i = 0; i < count; ++i) {
    SerialReader::Scope element(r, i);
    out[i] = static_cast<float>(ReadNumber(j[i], r));
  }
}

Quaternion ReadQuaternion(const nlohmann::json& j, SerialReader& r) {
  // The element count alone picks the form: three numbers are Euler angles, four are quaternion
  // components.
  if (j.is_array() && j.size() == 3) {
    float e[3];
    ReadFloats(j, r, e, 3);
    return Quaternion::Euler(e[0], e[1], e[2]);
  }
  if (!j.is_array() || j.size() != 4) r.Fail("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  float q[4];
  ReadFloats(j, r, q, 4);
  Quaternion rotation(q[0], q[1], q[2], q[3]);
  // The dot product with itself is the squared length, so values very near zero are refused as
  // well as exact zeros.
  if (Quaternion::Dot(rotation, rotation) < Quaternion::kEpsilon) r.Fail("a rotation quaternion cannot be zero");
  return rotation;
}

Color ReadColor(const nlohmann::json& j, SerialReader& r) {
  Color c;
  if (j.is_string()) {
    if (!ColorUtility::TryParseHtmlString(j.get<std::string>(), c)) r.Fail("expected a colour \"#RRGGBB\"");
    return c;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) r.Fail("expected a colour [r, g, b, a] or \"#RRGGBB\"");
  // Alpha starts at 1 and is overwritten only by a fourth element, so [1, 0, 0] gives opaque red.
  float v[4] = {0, 0, 0, 1};
  ReadFloats(j, r, v, j.size());
  return Color(v[0], v[1], v[2], v[3]);
}

}  // namespace serial

}  // namespace engine
