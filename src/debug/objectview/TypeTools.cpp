// Reflection helpers of the inspector.
#include "debug/objectview/TypeTools.h"

#include <algorithm>

namespace DataInspector {

using Reflection::TypeKind;

// Walks up the base chain starting at the type itself, so the nearest match wins and a type made
// directly from `wantedType` is its own answer. A null `type` skips the loop and gives null.
const TypeInfo* TypeTools::FindGenerticAncestor(const TypeInfo* type, const TypeInfo* wantedType) {
  for (const TypeInfo* t = type; t; t = t->base)
    if (t->genericDefinition && t->genericDefinition == wantedType) return t;
  return nullptr;
}

const TypeInfo* TypeTools::FindGenericParamType(const TypeInfo* type, const TypeInfo* generic, int32_t paramIndex) {
  const TypeInfo* a = FindGenerticAncestor(type, generic);
  // The sign is tested here because the cast below would turn -1 into a huge unsigned index.
  if (!a || paramIndex < 0) return nullptr;
  return a->GenericArgument(static_cast<size_t>(paramIndex));
}

Value TypeTools::ResizeArray(const Value& array, int32_t newCount) {
  // The null test has to come first: the checks after it read the array's type.
  if (array.IsNull()) throw ArgumentNullError("array");
  if (newCount < 0) throw std::invalid_argument("Non-negative number required. (Parameter 'newSize')");
  // What counts as an array is decided by the registry entry: the type must supply a `resized`
  // function, which then does the work.
  if (!array.type()->collection.resized) throw std::invalid_argument("Not an array: " + array.type()->fullName);
  return array.type()->collection.resized(array, newCount);
}

Value TypeTools::CreateInstance(const TypeInfo& type) {
  if (type.kind == TypeKind::String) return Value::Box<std::string>(std::string());
  if (!type.create) throw std::invalid_argument("No parameterless constructor defined for type '" + type.fullName + "'.");
  return type.create();
}

namespace {
// Relies on the order of the TypeKind enumerators. A numeric kind added between Bool and Double
// also needs a case in NumberOf, which otherwise reads it as 0.
bool IsNumber(TypeKind k) { return k >= TypeKind::Bool && k <= TypeKind::Double; }

long double NumberOf(const Value& v) {
  const void* p = v.ptr();
  switch (v.type()->kind) {
    case TypeKind::Bool: return *static_cast<const bool*>(p);
    case TypeKind::Char: return *static_cast<const char*>(p);
    case TypeKind::Int8: return *static_cast<const int8_t*>(p);
    case TypeKind::UInt8: return *static_cast<const uint8_t*>(p);
    case TypeKind::Int16: return *static_cast<const int16_t*>(p);
    case TypeKind::UInt16: return *static_cast<const uint16_t*>(p);
    case TypeKind::Int32: return *static_cast<const int32_t*>(p);
    case TypeKind::UInt32: return *static_cast<const uint32_t*>(p);
    case TypeKind::Int64: return static_cast<long double>(*static_cast<const int64_t*>(p));
    case TypeKind::UInt64: return static_cast<long double>(*static_cast<const uint64_t*>(p));
    case TypeKind::IntPtr: return static_cast<long double>(*static_cast<const intptr_t*>(p));
    case TypeKind::UIntPtr: return static_cast<long double>(*static_cast<const uintptr_t*>(p));
    case TypeKind::Float: return *static_cast<const float*>(p);
    case TypeKind::Double: return *static_cast<const double*>(p);
    default: return 0;
  }
}
}  // namespace

// The types must be identical, so an int32 and an int64 do not compare. A null does not compare
// even with itself.
bool TypeTools::Comparable(const Value& a, const Value& b) {
  if (a.IsNull() || b.IsNull() || a.type() != b.type()) return false;
  auto k = a.type()->kind;
  return IsNumber(k) || k == TypeKind::String || k == TypeKind::Enum;
}

// Expects a pair that Comparable accepted, since the types are read without a null test and the
// kind of `a` picks the branch for both.
bool TypeTools::Less(const Value& a, const Value& b) {
  auto k = a.type()->kind;
  if (k == TypeKind::String) return a.As<std::string>() < b.As<std::string>();
  if (k == TypeKind::Enum) return a.type()->enumToInt(a.ptr()) < b.type()->enumToInt(b.ptr());
  // 64-bit integers skip NumberOf because long double is no wider than double on some platforms;
  // there 9007199254740993 would round to 9007199254740992 and the two would tie.
  if (k == TypeKind::Int64) return a.As<int64_t>() < b.As<int64_t>();
  if (k == TypeKind::UInt64) return a.As<uint64_t>() < b.As<uint64_t>();
  return NumberOf(a) < NumberOf(b);
}

void TypeTools::TrySort(std::vector<Value>& keys) {
  // Comparing with the first key is enough, as it forces one shared type on the whole list.
  for (size_t i = 1; i < keys.size(); ++i)
    if (!Comparable(keys[0], keys[i])) return;
  // A single key never enters the loop above, so it is tested against itself here.
  if (!keys.empty() && !Comparable(keys[0], keys[0])) return;
  std::stable_sort(keys.begin(), keys.end(), [](const Value& a, const Value& b) { return Less(a, b); });
}

const TypeInfo* TypeTools::GetAttribute(const MemberInfo& member, const TypeInfo& markType) {
  if (!member.mark) return nullptr;
  if (member.mark->IsA(markType) || member.mark->Implements(markType)) return member.mark;
  return nullptr;
}

}  // namespace DataInspector
