// Reflection helpers the visualizers share: generic ancestors, array resizing, default instances, tolerant
// sorting, mark lookup and member reads by name.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utils/TypeRegistry.h"

namespace DataInspector {

using Reflection::MemberInfo;
using Reflection::TypeInfo;
using Reflection::Value;

// An argument that must not be null: "Value cannot be null. (Parameter 'name')".
class ArgumentNullError : public std::invalid_argument {
 public:
  explicit ArgumentNullError(const std::string& paramName)
      : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName_(paramName) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TypeTools {
 public:
  static const TypeInfo* FindGenerticAncestor(const TypeInfo* type, const TypeInfo* wantedType);
  static const TypeInfo* FindGenericParamType(const TypeInfo* type, const TypeInfo* generic, int32_t paramIndex);
  // A new array of `newCount` elements: the old ones, then new instances of the element type.
  static Value ResizeArray(const Value& array, int32_t newCount);
  // "" for a string, a new instance by the parameterless constructor otherwise; fails when there is none.
  static Value CreateInstance(const TypeInfo& type);
  // Natural order when the keys compare (numbers, texts, enumerations of one type); else unchanged.
  static void TrySort(std::vector<Value>& keys);
  // The member's mark when it is `markType` or derives from it.
  static const TypeInfo* GetAttribute(const MemberInfo& member, const TypeInfo& markType);
  // A public field or readable property `name` of type T; T{} when none or the object is null.
  template <typename T>
  static T GetValueEx(const Value& obj, const std::string& name) {
    if (obj.IsNull()) return T{};
    const MemberInfo* m = obj.type()->FindMember(name);
    if (!m || m->isStatic || !m->isPublic || !m->get || m->Type() != &Reflection::TypeOf<T>()) return T{};
    Value v = m->get(obj);
    return v.IsNull() ? T{} : v.As<T>();
  }

  // Ordering helpers for keys: whether two values compare, and the comparison.
  static bool Comparable(const Value& a, const Value& b);
  static bool Less(const Value& a, const Value& b);
};

}  // namespace DataInspector
