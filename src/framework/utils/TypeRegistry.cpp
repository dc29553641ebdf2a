// The type registry by name and the descriptors of the built-in kinds.
#include "framework/utils/TypeRegistry.h"

#include <deque>
#include <sstream>

#include "engine/math/MathPrint.h"
#include "framework/utils/TextFormat.h"

namespace Reflection {

namespace {
// Holds the process-wide table of type descriptors, fills in those of the built-in kinds, and
// answers questions about types and values from them. A descriptor is created by NewType, which
// names it and indexes it through Add before its Fill function supplies the kind, operations and
// members. Lookups try the finished entries first and then the lazy ones, whose builder creates
// the descriptor on demand. Value's methods do no type switching of their own: they call the
// operations stored in the descriptor and fall back when one is unset.
struct Registry {
  // Appending to a deque never moves its elements, so the pointers in the maps and the references
  // handed out by NewType stay valid. A vector would break them as it grew.
  std::deque<TypeInfo> types;  // stable addresses
  std::unordered_map<std::string, const TypeInfo*> byName;
  std::unordered_map<std::type_index, const TypeInfo*> byId;
  std::unordered_map<std::string, const TypeInfo& (*)()> lazyByName;
  std::unordered_map<std::type_index, const TypeInfo& (*)()> lazyById;
};
// A local static is constructed on the first call, so types that register themselves during static
// initialisation find the tables ready, whatever the order of the translation units.
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view fullName) {
  auto& r = Reg();
  std::string key(fullName);
  if (auto it = r.byName.find(key); it != r.byName.end()) return it->second;
  // The builder registers the descriptor itself, so the next lookup ends at byName; the lazy entry
  // stays but is no longer reached.
  if (auto it = r.lazyByName.find(key); it != r.lazyByName.end()) return &it->second();
  return nullptr;
}

// The dynamicType functions call this with the typeid of a live object; on null they fall back to
// the declared type.
const TypeInfo* TypeRegistry::FindByTypeId(std::type_index id) {
  auto& r = Reg();
  if (auto it = r.byId.find(id); it != r.byId.end()) return it->second;
  if (auto it = r.lazyById.find(id); it != r.lazyById.end()) return &it->second();
  return nullptr;
}

// Stores only the address, so the descriptor must outlive the registry's use. emplace keeps the
// earlier entry when a name or id is already present.
void TypeRegistry::Add(const TypeInfo& t, std::type_index id) {
  auto& r = Reg();
  r.byName.emplace(t.fullName, &t);
  r.byId.emplace(id, &t);
}

// Builds nothing yet. The result tells whether the name was new; the id is entered independently
// of that.
bool TypeRegistry::AddLazy(std::string fullName, std::type_index id, const TypeInfo& (*build)()) {
  auto& r = Reg();
  r.lazyById.emplace(id, build);
  return r.lazyByName.emplace(std::move(fullName), build).second;
}

namespace detail {

TypeInfo& NewType(std::string fullName, std::type_index id) {
  auto& r = Reg();
  TypeInfo& t = r.types.emplace_back();
  auto dot = fullName.rfind('.');
  // Template arguments may hold dots of their own: the short name starts after the last dot before '<'.
  auto lt = fullName.find('<');
  // For "std.vector<A.B>" the search runs back from '<' and finds the dot after "std", giving
  // "vector<A.B>"; the plain last dot would give "B>".
  if (lt != std::string::npos) dot = fullName.rfind('.', lt);
  t.name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
  t.fullName = std::move(fullName);
  // Add uses t.fullName as the key, so it has to follow the move above, just as the short name had
  // to be cut before it.
  TypeRegistry::Add(t, id);
  return t;
}

template <typename T>
void FillNumber(TypeInfo& t) {
  FillValueOps<T>(t);
  t.toText = [](const void* p) {
    // char shows as its character, while int8_t and uint8_t are distinct types and show as digits:
    // 65 gives "A" for char and "65" for the others.
    if constexpr (std::is_same_v<T, char>)
      return std::string(1, *static_cast<const char*>(p));
    else
      return TextFormat::ToText(TextFormat::Arg(*static_cast<const T*>(p)));
  };
}

void FillPrimitive(TypeInfo& t, TypeKind kind) {
  t.kind = kind;
  t.isPrimitive = true;
  // Indexed by the value of TypeKind, so the order must match the enumeration from Object to
  // Double, and kind must not lie beyond Double. Only the short name is replaced; Find still goes
  // by the full C++ name.
  static const char* const names[] = {"Object", "Boolean", "Char", "SByte", "Byte", "Int16", "UInt16", "Int32",
                                      "UInt32", "Int64", "UInt64", "IntPtr", "UIntPtr", "Single", "Double"};
  t.name = names[static_cast<int>(kind)];
  switch (kind) {
    case TypeKind::Bool:
      FillValueOps<bool>(t);
      t.toText = [](const void* p) { return std::string(*static_cast<const bool*>(p) ? "True" : "False"); };
      break;
    case TypeKind::Char: FillNumber<char>(t); break;
    case TypeKind::Int8: FillNumber<int8_t>(t); break;
    case TypeKind::UInt8: FillNumber<uint8_t>(t); break;
    case TypeKind::Int16: FillNumber<int16_t>(t); break;
    case TypeKind::UInt16: FillNumber<uint16_t>(t); break;
    case TypeKind::Int32: FillNumber<int32_t>(t); break;
    case TypeKind::UInt32: FillNumber<uint32_t>(t); break;
    case TypeKind::Int64: FillNumber<int64_t>(t); break;
    case TypeKind::UInt64: FillNumber<uint64_t>(t); break;
    case TypeKind::IntPtr: FillNumber<intptr_t>(t); break;
    case TypeKind::UIntPtr: FillNumber<uintptr_t>(t); break;
    case TypeKind::Float: FillNumber<float>(t); break;
    case TypeKind::Double: FillNumber<double>(t); break;
    default: break;
  }
}

}  // namespace detail

// Compares addresses, which works because TypeOf keeps one descriptor per type. A type counts as
// being itself.
bool TypeInfo::IsA(const TypeInfo& t) const {
  for (const TypeInfo* p = this; p; p = p->base)
    if (p == &t) return true;
  return false;
}

// Checks the interfaces listed on this type and on its bases, but not any that those interfaces
// list in turn.
bool TypeInfo::Implements(const TypeInfo& t) const {
  for (const TypeInfo* p = this; p; p = p->base)
    for (auto* i : p->interfaces)
      if (i == &t) return true;
  return false;
}

// Returns the first match, so with a repeated name the member added earlier wins. The pointer goes
// stale if members are added afterwards.
const MemberInfo* TypeInfo::FindMember(std::string_view member) const {
  for (auto& m : members)
    if (m.name == member) return &m;
  return nullptr;
}

// The first listed name wins when several share a value. An unlisted value, including a
// combination of flags, becomes its number: for DateTimeKind, 2 gives "Local" and 7 gives "7".
std::string TypeInfo::EnumName(int64_t v) const {
  for (auto& [n, x] : enumNames)
    if (x == v) return n;
  return std::to_string(v);
}

bool Value::Equals(const Value& other) const {
  // Two nulls are equal even when their declared types differ.
  if (IsNull() || other.IsNull()) return IsNull() && other.IsNull();
  if (type_ != other.type_) return false;
  if (ptr_ == other.ptr_) return true;
  // References to class types skip the comparison and so are equal only at the same address; boxed
  // copies, such as two strings with the same text, compare by content.
  if (type_->equals && !(type_->isClass && !type_->IsValueType() && reference_)) return type_->equals(ptr_, other.ptr_);
  return false;
}

std::string Value::ToString() const {
  if (IsNull()) return "null";
  if (type_->toText) return type_->toText(ptr_);
  if (type_->objectName) return type_->objectName(ptr_) + " (" + type_->name + ")";
  return type_->fullName;
}

Value Value::Detached() const {
  // A handle that already has an owner is returned as it is and shares its data, so an edit
  // through one shows in the other. Only a borrowed plain value is copied.
  if (IsNull() || reference_ || owner_) return *this;
  if (type_->copy) return type_->copy(ptr_);
  return *this;
}

void Describe<std::string>::Fill(TypeInfo& t) {
  t.kind = TypeKind::String;
  t.name = "String";
  t.isClass = true;
  // Setting equals also matters to Slot::Get, which refers in place to classes without it; with
  // it, a string member is handed out as a copy.
  detail::FillValueOps<std::string>(t);
  t.toText = [](const void* p) { return *static_cast<const std::string*>(p); };
  t.create = [] { return Value::Box<std::string>(std::string()); };
}

void Describe<const TypeInfo*>::Fill(TypeInfo& t) {
  t.kind = TypeKind::Type;
  t.name = "Type";
  t.isClass = true;
  // The stored value is itself a pointer, so each argument is a pointer to a pointer, and equality
  // means the same descriptor.
  t.equals = [](const void* a, const void* b) {
    return *static_cast<const TypeInfo* const*>(a) == *static_cast<const TypeInfo* const*>(b);
  };
  t.toText = [](const void* p) { return (*static_cast<const TypeInfo* const*>(p))->fullName; };
}

void Describe<DateTime>::Fill(TypeInfo& t) {
  t.kind = TypeKind::DateTime;
  t.name = "DateTime";
  // Equality covers the kind as well as the ticks, so the same ticks as Utc and as Local differ.
  // With no toText set, ToString gives the full type name.
  detail::FillValueOps<DateTime>(t);
}

void Describe<TimeSpan>::Fill(TypeInfo& t) {
  t.kind = TypeKind::TimeSpan;
  t.name = "TimeSpan";
  detail::FillValueOps<TimeSpan>(t);
}

void Describe<engine::Rect>::Fill(TypeInfo& t) {
  detail::FillHostValue<engine::Rect>(t, {{"x", &engine::Rect::x}, {"y", &engine::Rect::y},
                                          {"width", &engine::Rect::width}, {"height", &engine::Rect::height}});
  t.toText = [](const void* p) {
    std::ostringstream os;
    os << *static_cast<const engine::Rect*>(p);
    return os.str();
  };
}

void Describe<engine::Bounds>::Fill(TypeInfo& t) {
  t.kind = TypeKind::Struct;
  detail::FillValueOps<engine::Bounds>(t);
  TypeBuilder<engine::Bounds> b(t);
  // FillHostValue accepts only float members, so these two are added through the builder directly.
  b.Field("center", &engine::Bounds::center).Field("extents", &engine::Bounds::extents);
  t.toText = [](const void* p) {
    auto& v = *static_cast<const engine::Bounds*>(p);
    std::ostringstream os;
    os << "Center: " << v.center << ", Extents: " << v.extents;
    return os.str();
  };
}

}  // namespace Reflection
