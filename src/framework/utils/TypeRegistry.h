// Run-time type descriptors and value handles for the debug inspector, derived from the member lists declared
// beside the types (REFLECT_FIELDS, SAVE_FIELDS, TABLE_COLUMNS, INSPECT_MEMBERS).
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/Bounds.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "framework/utils/Reflection.h"

namespace Reflection {

enum class TypeKind : uint8_t {
  Object,  // the root of every object type, and interfaces or generic definitions
  Bool, Char, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, IntPtr, UIntPtr, Float, Double,
  Enum, String, DateTime, TimeSpan, Struct, Class, Interface, GenericDefinition, Type
};

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

// A date and time in 100-nanosecond ticks since 0001-01-01 00:00:00, with its kind.
struct DateTime {
  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
  static constexpr int64_t kMaxTicks = 3155378975999999999LL;
  static constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
  bool operator==(const DateTime&) const = default;
};

inline std::vector<std::pair<std::string, DateTimeKind>> InspectEnumNames(DateTimeKind*) {
  return {{"Unspecified", DateTimeKind::Unspecified}, {"Utc", DateTimeKind::Utc}, {"Local", DateTimeKind::Local}};
}

// A signed duration in 100-nanosecond ticks.
struct TimeSpan {
  int64_t ticks = 0;
  bool operator==(const TimeSpan&) const = default;
};

struct TypeInfo;
// A descriptor reached lazily, so that types may refer to themselves.
using TypeFn = const TypeInfo& (*)();

// A dynamically typed handle: no value, a reference to a live object (edits change it in place), or an owned
// copy of a plain value (edits change the copy, which the owner stores back).
class Value {
 public:
  Value() = default;
  // No value, of a declared type (may be none).
  static Value Null(const TypeInfo* type) {
    Value v;
    v.type_ = type;
    return v;
  }
  // A handle over `ptr`, an object of exactly `type`, kept alive by `owner` (none for a borrowed object).
  Value(const TypeInfo* type, void* ptr, std::shared_ptr<void> owner, bool reference)
      : type_(type), ptr_(ptr), owner_(std::move(owner)), reference_(reference) {}

  template <typename T>
  static Value Box(T v);
  template <typename T>
  static Value RefTo(T& obj);
  template <typename T>
  static Value Shared(const std::shared_ptr<T>& obj);
  static Value OfType(const TypeInfo& t) { return Box<const TypeInfo*>(&t); }

  const TypeInfo* type() const { return type_; }
  bool IsNull() const { return ptr_ == nullptr; }
  bool HasValue() const { return ptr_ != nullptr; }
  bool IsReference() const { return reference_; }
  void* ptr() const { return ptr_; }
  // Unchecked: the caller knows the type.
  template <typename T>
  T& As() const {
    return *static_cast<T*>(ptr_);
  }
  const std::shared_ptr<void>& owner() const { return owner_; }
  // Equality as the inspector needs it: copies compare by value, objects by identity.
  bool Equals(const Value& other) const;
  // The value's text form ("null" for none).
  std::string ToString() const;
  // A copy that owns its data (a plain value is copied again, an object stays the same reference).
  Value Detached() const;

 private:
  const TypeInfo* type_ = nullptr;
  void* ptr_ = nullptr;
  std::shared_ptr<void> owner_;
  bool reference_ = false;
};

// One field or property.
struct MemberInfo {
  std::string name;
  TypeFn typeFn = nullptr;  // declared type
  const TypeInfo* Type() const { return typeFn ? &typeFn() : nullptr; }
  bool isStatic = false;
  bool isProperty = false;
  bool isPublic = true;
  bool readOnly = false;    // a field set only at construction, or a constant
  bool obsolete = false;
  bool indexed = false;     // a property that takes arguments: never listed
  const TypeInfo* mark = nullptr;
  // Reads the member of `owner` (ignored for a static member); none for a property without a getter.
  std::function<Value(const Value& owner)> get;
  // Writes it; none for a read-only field or a property without a setter.
  std::function<void(const Value& owner, const Value& value)> set;
};

// The operations of a collection type; unset ones are not offered.
struct CollectionOps {
  std::function<int32_t(const Value&)> size;
  std::function<std::vector<Value>(const Value&)> keys;  // indices for sequences, keys for maps, elements for sets
  std::function<Value(const Value&, const Value& key)> get;
  std::function<void(const Value&, const Value& key, const Value& value)> set;
  std::function<void(const Value&, int32_t size)> resizeInPlace;
  std::function<Value(const Value&, int32_t size)> resized;  // a new collection of that length
};

struct TypeInfo {
  std::string name;
  std::string fullName;
  TypeKind kind = TypeKind::Object;
  // A reference type in the inspector's sense: may be null, offers "+" and "-".
  bool isClass = false;
  bool isPrimitive = false;
  bool isMark = false;     // implements IMark
  bool isFlags = false;    // an enumeration of flags
  bool isEngineObject = false;
  const TypeInfo* base = nullptr;
  std::vector<const TypeInfo*> interfaces;
  const TypeInfo* genericDefinition = nullptr;
  std::vector<TypeFn> genericArguments;
  TypeFn elementType = nullptr;
  int32_t rank = 0;
  std::vector<MemberInfo> members;  // fields then properties, the most basic type's first
  std::function<Value()> create;    // parameterless construction; none when the type has none
  bool (*equals)(const void*, const void*) = nullptr;
  std::function<std::string(const void*)> toText;
  std::function<Value(const void*)> copy;  // a plain value's copy
  // Enumerations: the value as an integer, a value from an integer, the names of known values.
  int64_t (*enumToInt)(const void*) = nullptr;
  std::function<Value(int64_t)> enumFromInt;
  std::vector<std::pair<std::string, int64_t>> enumNames;
  CollectionOps collection;
  // Engine objects: whether the object is alive, its name and, for a scene object, its components.
  std::function<bool(const void*)> alive;
  std::function<std::string(const void*)> objectName;
  std::function<std::vector<Value>(const void*)> components;
  // Callback lists: the entries of the invocation list.
  std::function<std::vector<Value>(const Value&)> invocationList;
  // A single-instance type: its instance when there is one (null otherwise).
  std::function<Value()> instance;
  // The most derived registered type of an object of this type.
  std::function<const TypeInfo*(const void*, void*&)> dynamicType;

  const TypeInfo* ElementType() const { return elementType ? &elementType() : nullptr; }
  const TypeInfo* GenericArgument(size_t i) const { return i < genericArguments.size() ? &genericArguments[i]() : nullptr; }
  bool IsEnum() const { return kind == TypeKind::Enum; }
  bool IsValueType() const { return !isClass && kind != TypeKind::Interface && kind != TypeKind::Object; }
  // This type or one of its bases is `t`.
  bool IsA(const TypeInfo& t) const;
  bool Implements(const TypeInfo& t) const;
  const MemberInfo* FindMember(std::string_view member) const;
  std::string EnumName(int64_t v) const;
};

// Types by full name, for the inspector's typed type name; every type described is registered.
class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view fullName);
  static const TypeInfo* FindByTypeId(std::type_index id);
  static void Add(const TypeInfo& t, std::type_index id);
  // Names known before their descriptor is built (built on the first lookup).
  static bool AddLazy(std::string fullName, std::type_index id, const TypeInfo& (*build)());
};

// The C++ name of T with "::" as ".", e.g. "QuenlowSDK.Storage.StorageCurrency".
template <typename T>
std::string TypeNameOf() {
  std::string_view p = __PRETTY_FUNCTION__;
  // g++ writes "[with T = X; ...]", clang "[T = X]".
  std::string_view lead = "[with T = ";
  auto at = p.find(lead);
  if (at == std::string_view::npos) {
    lead = "[T = ";
    at = p.find(lead);
  }
  if (at == std::string_view::npos) return std::string(p);
  auto start = at + lead.size();
  auto end = std::min(p.find_first_of(";]", start), p.size());
  std::string out;
  for (size_t i = start; i < end; ++i) {
    bool scope = p[i] == ':' && i + 1 < end && p[i + 1] == ':';
    out += scope ? '.' : p[i];
    i += scope ? 1 : 0;
  }
  return out;
}

template <typename T>
const TypeInfo& TypeOf();

// Marker types for the descriptors that stand for a family: the array base, generic definitions, interfaces.
struct ArrayBase {};
struct ListDefinition {};
struct HashSetDefinition {};
struct DictionaryDefinition {};
struct IDictionary {};
struct MulticastDelegate {};
// Marks: a member whose mark type implements this is drawn by the visualizer registered for the mark.
struct IMark {};
// The C++ side of the inspector's own mark: a 32-bit integer of seconds since 1970-01-01 UTC.
struct UnixTimestampAttribute : IMark {};

// How a value of T sits in a field: read gives a handle, write stores one (null gives the empty value).
template <typename T, typename = void>
struct Slot;

namespace detail {

template <typename T>
std::string DefaultText(const T& v);

template <typename T, typename = void>
struct HasReflectFields : std::false_type {};
template <typename T>
struct HasReflectFields<T, std::void_t<decltype(T::ReflectFields())>> : std::true_type {};

template <typename T, typename = void>
struct HasInspectMembers : std::false_type {};
template <typename T>
struct HasInspectMembers<T, std::void_t<decltype(&T::template InspectMembers<T>)>> : std::true_type {};

template <typename T, typename = void>
struct IsEqualityComparable : std::false_type {};
template <typename T>
struct IsEqualityComparable<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())>>
    : std::true_type {};

// Whether T compares and copies as a whole: containers only when their elements do.
template <typename T>
struct EqualityOk : IsEqualityComparable<T> {};
template <typename T>
struct CopyOk : std::is_copy_constructible<T> {};
#define HV_ELEMENTWISE(Trait, Tmpl, Cond) \
  template <typename... X>                 \
  struct Trait<Tmpl<X...>> : std::bool_constant<Cond> {};
template <typename... X>
constexpr bool AllEq = (EqualityOk<X>::value && ...);
template <typename... X>
constexpr bool AllCopy = (CopyOk<X>::value && ...);
template <typename E, typename A>
struct EqualityOk<std::vector<E, A>> : EqualityOk<E> {};
template <typename E, typename A>
struct CopyOk<std::vector<E, A>> : CopyOk<E> {};
template <typename K, typename V, typename... R>
struct EqualityOk<std::map<K, V, R...>> : std::bool_constant<AllEq<K, V>> {};
template <typename K, typename V, typename... R>
struct CopyOk<std::map<K, V, R...>> : std::bool_constant<AllCopy<K, V>> {};
template <typename K, typename V, typename... R>
struct EqualityOk<std::unordered_map<K, V, R...>> : std::bool_constant<AllEq<K, V>> {};
template <typename K, typename V, typename... R>
struct CopyOk<std::unordered_map<K, V, R...>> : std::bool_constant<AllCopy<K, V>> {};
template <typename K, typename V, typename... R>
struct EqualityOk<tsl::ordered_map<K, V, R...>> : std::bool_constant<AllEq<K, V>> {};
template <typename K, typename V, typename... R>
struct CopyOk<tsl::ordered_map<K, V, R...>> : std::bool_constant<AllCopy<K, V>> {};
template <typename A, typename B>
struct EqualityOk<std::pair<A, B>> : std::bool_constant<AllEq<A, B>> {};
template <typename A, typename B>
struct CopyOk<std::pair<A, B>> : std::bool_constant<AllCopy<A, B>> {};
template <typename E>
struct EqualityOk<std::optional<E>> : EqualityOk<E> {};
template <typename E>
struct CopyOk<std::optional<E>> : CopyOk<E> {};
template <typename E, typename... R>
struct EqualityOk<std::set<E, R...>> : EqualityOk<E> {};
template <typename E, typename... R>
struct CopyOk<std::set<E, R...>> : CopyOk<E> {};
template <typename E, typename... R>
struct EqualityOk<std::unordered_set<E, R...>> : EqualityOk<E> {};
template <typename E, typename... R>
struct CopyOk<std::unordered_set<E, R...>> : CopyOk<E> {};
#undef HV_ELEMENTWISE

// An optional hook beside an enumeration: `InspectEnumNames(E*)` returning {name, value} pairs.
template <typename E, typename = void>
struct HasEnumNames : std::false_type {};
template <typename E>
struct HasEnumNames<E, std::void_t<decltype(InspectEnumNames(static_cast<E*>(nullptr)))>> : std::true_type {};

void FillPrimitive(TypeInfo& t, TypeKind kind);
TypeInfo& NewType(std::string fullName, std::type_index id);

}  // namespace detail

// How a field whose list entry carries `Meta` is written: kind 0 read-only (unknown marks), 1 through Write (a
// save record's write style, which its setter uses), 2 read-only. The save's header specialises it.
template <typename Meta, typename = void>
struct MetaWriter {
  static constexpr int kind = 0;
};

// Describes T into `t`; specialised below for the standard and engine types.
template <typename T, typename = void>
struct Describe;

// ----- building a type's members ---------------------------------------------------------------------------
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& t) : t_(t) {}
  TypeInfo& info() { return t_; }

  // An instance field; `readOnly` when it is set only at construction; `Mark` a mark type or void.
  template <typename Mark = void, typename F, typename O>
  TypeBuilder& Field(const char* name, F O::*member, bool readOnly = false, bool isPublic = true) {
    MemberInfo m;
    m.name = name;
    m.typeFn = &Slot<std::remove_const_t<F>>::DeclaredType;
    m.readOnly = readOnly || std::is_const_v<F>;
    m.isPublic = isPublic;
    if constexpr (!std::is_void_v<Mark>) m.mark = &TypeOf<Mark>();
    m.get = [member](const Value& owner) { return Slot<std::remove_const_t<F>>::Get(owner.As<T>().*member, owner); };
    if constexpr (!std::is_const_v<F>)
      if (!m.readOnly)
        m.set = [member](const Value& owner, const Value& v) { Slot<F>::Set(owner.As<T>().*member, v); };
    t_.members.push_back(std::move(m));
    return *this;
  }
  // A field written through a setter of the owner (a save record's write style).
  template <typename F, typename O, typename Setter>
  TypeBuilder& FieldWithSetter(const char* name, F O::*member, Setter setter) {
    Field(name, member, true);
    auto& m = t_.members.back();
    m.readOnly = false;
    m.set = [setter](const Value& owner, const Value& v) {
      F next{};
      Slot<F>::Set(next, v);
      setter(owner.As<T>(), std::move(next));
    };
    return *this;
  }
  template <typename F>
  TypeBuilder& StaticField(const char* name, F* field, bool isPublic = true) {
    MemberInfo m;
    m.name = name;
    m.typeFn = &Slot<std::remove_const_t<F>>::DeclaredType;
    m.isStatic = true;
    m.isPublic = isPublic;
    m.readOnly = std::is_const_v<F>;
    m.get = [field](const Value&) { return Slot<std::remove_const_t<F>>::Get(*const_cast<std::remove_const_t<F>*>(field), {}); };
    if constexpr (!std::is_const_v<F>) m.set = [field](const Value&, const Value& v) { Slot<F>::Set(*field, v); };
    t_.members.push_back(std::move(m));
    return *this;
  }
  // A static field read through its accessor (no setter: shown, not written).
  template <typename R, typename Get>
  TypeBuilder& StaticValue(const char* name, Get get, bool isPublic = true) {
    MemberInfo m;
    m.name = name;
    m.typeFn = &Slot<R>::DeclaredType;
    m.isStatic = true;
    m.isPublic = isPublic;
    m.readOnly = true;
    m.get = [get](const Value&) {
      R r = get();
      return Slot<R>::Get(r, {}).Detached();
    };
    t_.members.push_back(std::move(m));
    return *this;
  }
  // A property: `get(obj)` gives the value; `set(obj, value)` when given.
  template <typename R, typename Get>
  TypeBuilder& Property(const char* name, Get get, std::function<void(T&, R)> set = {}, bool isPublic = true) {
    MemberInfo m;
    m.name = name;
    m.isProperty = true;
    m.isPublic = isPublic;
    m.typeFn = &Slot<R>::DeclaredType;
    m.get = [get](const Value& owner) {
      R r = get(owner.As<T>());
      return Slot<R>::Get(r, {}).Detached();
    };
    if (set)
      m.set = [set](const Value& owner, const Value& v) {
        R r{};
        Slot<R>::Set(r, v);
        set(owner.As<T>(), std::move(r));
      };
    t_.members.push_back(std::move(m));
    return *this;
  }
  template <typename R, typename Get>
  TypeBuilder& StaticProperty(const char* name, Get get, std::function<void(R)> set = {}, bool isPublic = true) {
    MemberInfo m;
    m.name = name;
    m.isProperty = true;
    m.isStatic = true;
    m.isPublic = isPublic;
    m.typeFn = &Slot<R>::DeclaredType;
    m.get = [get](const Value&) {
      R r = get();
      return Slot<R>::Get(r, {}).Detached();
    };
    if (set)
      m.set = [set](const Value&, const Value& v) {
        R r{};
        Slot<R>::Set(r, v);
        set(std::move(r));
      };
    t_.members.push_back(std::move(m));
    return *this;
  }
  // A property with a setter but no getter.
  template <typename R>
  TypeBuilder& WriteOnlyProperty(const char* name, std::function<void(T&, R)> set) {
    MemberInfo m;
    m.name = name;
    m.isProperty = true;
    m.typeFn = &Slot<R>::DeclaredType;
    m.set = [set](const Value& owner, const Value& v) {
      R r{};
      Slot<R>::Set(r, v);
      set(owner.As<T>(), std::move(r));
    };
    t_.members.push_back(std::move(m));
    return *this;
  }

 private:
  TypeInfo& t_;
};

// ----- value handles ---------------------------------------------------------------------------------------
template <typename T>
Value Value::Box(T v) {
  auto p = std::make_shared<T>(std::move(v));
  void* raw = p.get();
  return Value(&TypeOf<T>(), raw, std::move(p), false);
}

template <typename T>
Value Value::RefTo(T& obj) {
  const TypeInfo& t = TypeOf<T>();
  void* ptr = &obj;
  const TypeInfo* concrete = &t;
  if (t.dynamicType) concrete = t.dynamicType(&obj, ptr);
  return Value(concrete, ptr, nullptr, true);
}

template <typename T>
Value Value::Shared(const std::shared_ptr<T>& obj) {
  if (!obj) return Null(&TypeOf<T>());
  Value v = RefTo(*obj);
  v.owner_ = std::shared_ptr<void>(obj, v.ptr_);
  return v;
}

// ----- slots -------------------------------------------------------------------------------------------------
// A member held directly: plain values are copied out and stored back; objects are referenced in place.
template <typename T, typename>
struct Slot {
  static const TypeInfo& DeclaredType() { return TypeOf<T>(); }
  static Value Get(T& v, const Value& owner) {
    const TypeInfo& t = TypeOf<T>();
    if (t.isClass && !t.equals) {
      Value r = Value::RefTo(v);
      if (owner.owner()) r = Value(r.type(), r.ptr(), owner.owner(), true);
      return r;
    }
    if constexpr (detail::CopyOk<T>::value)
      return Value::Box<T>(v);
    else
      return Value::RefTo(v);
  }
  static void Set(T& slot, const Value& v) {
    if constexpr (detail::CopyOk<T>::value && std::is_copy_assignable_v<T> && std::is_default_constructible_v<T>) {
      if (v.IsNull()) {
        slot = T{};
      } else if (v.ptr() != &slot && v.type() == &TypeOf<T>()) {
        slot = v.As<T>();
      }
    }
  }
};

template <typename T>
struct Slot<std::shared_ptr<T>> {
  static const TypeInfo& DeclaredType() { return TypeOf<T>(); }
  static Value Get(std::shared_ptr<T>& p, const Value&) { return Value::Shared(p); }
  static void Set(std::shared_ptr<T>& slot, const Value& v) {
    if (v.IsNull()) {
      slot.reset();
    } else if (v.ptr() != static_cast<void*>(slot.get()) && v.type() == &TypeOf<T>()) {
      if (v.owner())
        slot = std::shared_ptr<T>(v.owner(), static_cast<T*>(v.ptr()));
      else if constexpr (detail::CopyOk<T>::value)
        slot = std::make_shared<T>(v.As<T>());
    }
  }
};

template <typename T>
struct Slot<std::optional<T>> {
  static const TypeInfo& DeclaredType() { return TypeOf<T>(); }
  static Value Get(std::optional<T>& o, const Value& owner) {
    return o ? Slot<T>::Get(*o, owner) : Value::Null(&TypeOf<T>());
  }
  static void Set(std::optional<T>& slot, const Value& v) {
    if (v.IsNull()) {
      slot.reset();
    } else {
      if (!slot) slot.emplace();
      Slot<T>::Set(*slot, v);
    }
  }
};

template <typename T>
struct Slot<T*> {
  static const TypeInfo& DeclaredType() { return TypeOf<T>(); }
  static Value Get(T*& p, const Value&) { return p ? Value::RefTo(*p) : Value::Null(&TypeOf<std::remove_const_t<T>>()); }
  static void Set(T*& slot, const Value& v) {
    if (v.IsNull()) slot = nullptr;
  }
};

template <typename T>
struct Slot<engine::Ref<T>> {
  static const TypeInfo& DeclaredType() { return TypeOf<T>(); }
  static Value Get(engine::Ref<T>& r, const Value&) {
    T* p = r.get();
    return p ? Value::RefTo(*p) : Value::Null(&TypeOf<T>());
  }
  static void Set(engine::Ref<T>& slot, const Value& v) {
    if (v.IsNull()) slot = nullptr;
  }
};

template <typename T>
struct Slot<std::unique_ptr<T>> {
  static const TypeInfo& DeclaredType() { return TypeOf<T>(); }
  static Value Get(std::unique_ptr<T>& p, const Value&) { return p ? Value::RefTo(*p) : Value::Null(&TypeOf<T>()); }
  static void Set(std::unique_ptr<T>& slot, const Value& v) {
    if (v.IsNull()) slot.reset();
  }
};

// ----- describing types ----------------------------------------------------------------------------------
namespace detail {

template <typename T>
void FillValueOps(TypeInfo& t) {
  if constexpr (EqualityOk<T>::value)
    t.equals = [](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); };
  if constexpr (CopyOk<T>::value)
    t.copy = [](const void* p) { return Value::Box<T>(*static_cast<const T*>(p)); };
  if constexpr (std::is_default_constructible_v<T>) {
    if constexpr (CopyOk<T>::value)
      t.create = [] { return Value::Box<T>(T{}); };
  }
}

template <typename T>
void FillObjectOps(TypeInfo& t) {
  t.isClass = true;
  t.kind = TypeKind::Class;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    t.create = [] { return Value::Shared(std::make_shared<T>()); };
  if constexpr (std::is_polymorphic_v<T>)
    t.dynamicType = [](const void* p, void*& adjusted) -> const TypeInfo* {
      auto* obj = static_cast<const T*>(p);
      if (const TypeInfo* d = TypeRegistry::FindByTypeId(typeid(*obj)); d && typeid(*obj) != typeid(T)) {
        adjusted = const_cast<void*>(dynamic_cast<const void*>(obj));
        return d;
      }
      return &TypeOf<T>();
    };
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    t.isEngineObject = true;
    t.alive = [](const void* p) { return !static_cast<const T*>(p)->IsDestroyed(); };
    t.objectName = [](const void* p) { return static_cast<const T*>(p)->GetName(); };
    if constexpr (std::is_base_of_v<engine::GameObject, T>)
      t.components = [](const void* p) {
        std::vector<Value> out;
        for (auto& c : static_cast<const T*>(p)->components()) out.push_back(Value::Shared(c));
        return out;
      };
  }
}

template <typename T>
void FillInstance(TypeInfo& t) {
  if constexpr (requires { T::HasInstance(); T::Instance(); })
    t.instance = [] { return T::HasInstance() ? Value::RefTo(*T::Instance()) : Value::Null(&TypeOf<T>()); };
}

template <typename T>
void FillMembers(TypeInfo& t) {
  TypeBuilder<T> b(t);
  if constexpr (HasReflectFields<T>::value) {
    std::apply(
        [&](const auto&... f) {
          (
              [&](const auto& field) {
                using Meta = typename std::decay_t<decltype(field)>::meta_type;
                using F = typename std::decay_t<decltype(field)>::value_type;
                if constexpr (std::is_same_v<Meta, NoMeta>) {
                  b.Field(field.name, field.member);
                } else if constexpr (MetaWriter<Meta>::kind == 1) {
                  // A save record's field: an edit goes through the write style its setter uses, so it counts.
                  b.FieldWithSetter(field.name, field.member, [m = field.member](T& obj, F v) {
                    MetaWriter<Meta>::Write(obj.*m, std::move(v));
                  });
                } else {
                  // Nested records and collections count their own changes; masked fields have no setter.
                  b.Field(field.name, field.member, true);
                }
              }(f),
              ...);
        },
        T::ReflectFields());
  }
  if constexpr (HasInspectMembers<T>::value) T::template InspectMembers<T>(b);
}

}  // namespace detail

// Every type without a specialisation: primitives, enumerations, and the types with declared members.
template <typename T, typename>
struct Describe {
  static void Fill(TypeInfo& t) {
    if constexpr (std::is_same_v<T, bool>) detail::FillPrimitive(t, TypeKind::Bool);
    else if constexpr (std::is_same_v<T, char>) detail::FillPrimitive(t, TypeKind::Char);
    else if constexpr (std::is_same_v<T, int8_t>) detail::FillPrimitive(t, TypeKind::Int8);
    else if constexpr (std::is_same_v<T, uint8_t>) detail::FillPrimitive(t, TypeKind::UInt8);
    else if constexpr (std::is_same_v<T, int16_t>) detail::FillPrimitive(t, TypeKind::Int16);
    else if constexpr (std::is_same_v<T, uint16_t>) detail::FillPrimitive(t, TypeKind::UInt16);
    else if constexpr (std::is_same_v<T, int32_t>) detail::FillPrimitive(t, TypeKind::Int32);
    else if constexpr (std::is_same_v<T, uint32_t>) detail::FillPrimitive(t, TypeKind::UInt32);
    else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, long long>) detail::FillPrimitive(t, TypeKind::Int64);
    else if constexpr (std::is_same_v<T, uint64_t> || std::is_same_v<T, unsigned long long>) detail::FillPrimitive(t, TypeKind::UInt64);
    else if constexpr (std::is_same_v<T, intptr_t>) detail::FillPrimitive(t, TypeKind::IntPtr);
    else if constexpr (std::is_same_v<T, uintptr_t>) detail::FillPrimitive(t, TypeKind::UIntPtr);
    else if constexpr (std::is_same_v<T, float>) detail::FillPrimitive(t, TypeKind::Float);
    else if constexpr (std::is_same_v<T, double>) detail::FillPrimitive(t, TypeKind::Double);
    else if constexpr (std::is_enum_v<T>) {
      t.kind = TypeKind::Enum;
      t.enumToInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
      t.enumFromInt = [](int64_t v) { return Value::Box<T>(static_cast<T>(v)); };
      if constexpr (detail::HasEnumNames<T>::value)
        for (auto& [n, v] : InspectEnumNames(static_cast<T*>(nullptr))) t.enumNames.emplace_back(n, static_cast<int64_t>(v));
      t.toText = [&t](const void* p) { return t.EnumName(static_cast<int64_t>(*static_cast<const T*>(p))); };
      detail::FillValueOps<T>(t);
    } else if constexpr (std::is_base_of_v<IMark, T>) {
      t.isMark = true;
      t.isClass = true;
      t.kind = TypeKind::Class;
      t.interfaces.push_back(&TypeOf<IMark>());
    } else if constexpr (std::is_polymorphic_v<T> || std::is_base_of_v<engine::Object, T> ||
                         !detail::CopyOk<T>::value) {
      detail::FillObjectOps<T>(t);
      if constexpr (std::is_base_of_v<engine::Object, T> && !std::is_same_v<T, engine::Object>)
        t.base = &TypeOf<engine::Object>();
      detail::FillInstance<T>(t);
      detail::FillMembers<T>(t);
    } else {
      t.kind = TypeKind::Struct;
      detail::FillValueOps<T>(t);
      detail::FillMembers<T>(t);
    }
  }
};

// Descriptor of T, built once on first use and registered by its full name.
template <typename T>
const TypeInfo& TypeOf() {
  static const TypeInfo& info = []() -> const TypeInfo& {
    TypeInfo& t = detail::NewType(TypeNameOf<T>(), typeid(T));
    Describe<T>::Fill(t);
    return t;
  }();
  return info;
}

// Registers T's name before its first use, so a typed name finds it.
template <typename T>
bool RegisterType() {
  return TypeRegistry::AddLazy(TypeNameOf<T>(), typeid(T), &TypeOf<T>);
}

template <>
struct Describe<std::string> {
  static void Fill(TypeInfo& t);
};
template <>
struct Describe<const TypeInfo*> {
  static void Fill(TypeInfo& t);
};
template <>
struct Describe<DateTime> {
  static void Fill(TypeInfo& t);
};
template <>
struct Describe<TimeSpan> {
  static void Fill(TypeInfo& t);
};

// Families: the array base, the generic definitions and the interfaces the inspector's rules name.
#define HV_MARKER_TYPE(T, K)                 \
  template <>                                \
  struct Describe<T> {                       \
    static void Fill(TypeInfo& t) { t.kind = K; } \
  };
HV_MARKER_TYPE(ArrayBase, TypeKind::Class)
HV_MARKER_TYPE(ListDefinition, TypeKind::GenericDefinition)
HV_MARKER_TYPE(HashSetDefinition, TypeKind::GenericDefinition)
HV_MARKER_TYPE(DictionaryDefinition, TypeKind::GenericDefinition)
HV_MARKER_TYPE(IDictionary, TypeKind::Interface)
HV_MARKER_TYPE(MulticastDelegate, TypeKind::Class)
HV_MARKER_TYPE(IMark, TypeKind::Interface)
#undef HV_MARKER_TYPE

template <>
struct Describe<engine::Object> {
  static void Fill(TypeInfo& t) {
    t.kind = TypeKind::Class;
    t.isClass = true;
    t.isEngineObject = true;
    t.alive = [](const void* p) { return !static_cast<const engine::Object*>(p)->IsDestroyed(); };
    t.objectName = [](const void* p) { return static_cast<const engine::Object*>(p)->GetName(); };
    t.dynamicType = [](const void* p, void*& adjusted) -> const TypeInfo* {
      auto* obj = static_cast<const engine::Object*>(p);
      if (const TypeInfo* d = TypeRegistry::FindByTypeId(typeid(*obj)); d && typeid(*obj) != typeid(engine::Object)) {
        adjusted = const_cast<void*>(dynamic_cast<const void*>(obj));
        return d;
      }
      return &TypeOf<engine::Object>();
    };
  }
};

// The engine's small value types: plain structures with their fields.
namespace detail {
template <typename T>
void FillHostValue(TypeInfo& t, std::initializer_list<std::pair<const char*, float T::*>> fields) {
  t.kind = TypeKind::Struct;
  FillValueOps<T>(t);
  TypeBuilder<T> b(t);
  for (auto& [n, m] : fields) b.Field(n, m);
}
}  // namespace detail
template <>
struct Describe<engine::Vector2> {
  static void Fill(TypeInfo& t) { detail::FillHostValue<engine::Vector2>(t, {{"x", &engine::Vector2::x}, {"y", &engine::Vector2::y}}); }
};
template <>
struct Describe<engine::Vector3> {
  static void Fill(TypeInfo& t) {
    detail::FillHostValue<engine::Vector3>(t, {{"x", &engine::Vector3::x}, {"y", &engine::Vector3::y}, {"z", &engine::Vector3::z}});
  }
};
template <>
struct Describe<engine::Vector4> {
  static void Fill(TypeInfo& t) {
    detail::FillHostValue<engine::Vector4>(
        t, {{"x", &engine::Vector4::x}, {"y", &engine::Vector4::y}, {"z", &engine::Vector4::z}, {"w", &engine::Vector4::w}});
  }
};
template <>
struct Describe<engine::Color> {
  static void Fill(TypeInfo& t) {
    detail::FillHostValue<engine::Color>(
        t, {{"r", &engine::Color::r}, {"g", &engine::Color::g}, {"b", &engine::Color::b}, {"a", &engine::Color::a}});
  }
};
template <>
struct Describe<engine::Rect> {
  static void Fill(TypeInfo& t);
};
template <>
struct Describe<engine::Bounds> {
  static void Fill(TypeInfo& t);
};

// ----- collections ---------------------------------------------------------------------------------------
namespace detail {
template <typename K>
Value KeyValue(const K& k) {
  return Value::Box<K>(k);
}
inline int32_t IndexOf(const Value& key) { return key.As<int32_t>(); }

// A sequence with an index: vectors (arrays) and the save's lists.
template <typename C, typename E>
void FillSequence(TypeInfo& t) {
  t.elementType = &Slot<E>::DeclaredType;
  t.rank = 1;
  t.collection.size = [](const Value& c) { return static_cast<int32_t>(c.As<C>().size()); };
  t.collection.keys = [](const Value& c) {
    std::vector<Value> keys;
    int32_t n = static_cast<int32_t>(c.As<C>().size());
    keys.reserve(n);
    for (int32_t i = 0; i < n; ++i) keys.push_back(Value::Box<int32_t>(i));
    return keys;
  };
}
}  // namespace detail

template <typename E, typename A>
struct Describe<std::vector<E, A>> {
  using C = std::vector<E, A>;
  static void Fill(TypeInfo& t) {
    // A vector is a plain value: an edit changes a copy that its owner stores back.
    t.kind = TypeKind::Class;
    t.isClass = true;
    t.base = &TypeOf<ArrayBase>();
    detail::FillValueOps<C>(t);
    detail::FillSequence<C, E>(t);
    t.collection.get = [](const Value& c, const Value& k) {
      auto& v = c.As<C>();
      return Slot<E>::Get(v.at(detail::IndexOf(k)), c);
    };
    t.collection.set = [](const Value& c, const Value& k, const Value& x) {
      auto& v = c.As<C>();
      E& slot = v.at(detail::IndexOf(k));
      Slot<E>::Set(slot, x);
    };
    if constexpr (detail::CopyOk<E>::value && std::is_default_constructible_v<E>)
    t.collection.resized = [](const Value& c, int32_t n) {
      C out;
      auto& in = c.As<C>();
      out.reserve(n);
      for (int32_t i = 0; i < n; ++i) {
        if (static_cast<size_t>(i) < in.size()) {
          out.push_back(in[i]);
        } else {
          E e{};
          if constexpr (std::is_same_v<E, std::string>) e = std::string();
          out.push_back(std::move(e));
        }
      }
      return Value::Box<C>(std::move(out));
    };
  }
};

namespace detail {
template <typename M>
void FillMap(TypeInfo& t) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  t.kind = TypeKind::Class;
  t.isClass = true;
  t.genericDefinition = &TypeOf<DictionaryDefinition>();
  t.genericArguments = {&Slot<K>::DeclaredType, &Slot<V>::DeclaredType};
  t.interfaces = {&TypeOf<IDictionary>()};
  FillValueOps<M>(t);
  t.collection.size = [](const Value& c) { return static_cast<int32_t>(c.As<M>().size()); };
  t.collection.keys = [](const Value& c) {
    std::vector<Value> keys;
    for (auto& [k, v] : c.As<M>()) keys.push_back(Value::Box<K>(k));
    return keys;
  };
  t.collection.get = [](const Value& c, const Value& k) {
    auto& m = c.As<M>();
    auto it = m.find(k.As<K>());
    if (it == m.end()) throw std::out_of_range("The given key was not present in the dictionary.");
    if constexpr (requires { it.value(); })
      return Slot<V>::Get(it.value(), c);
    else
      return Slot<V>::Get(it->second, c);
  };
  if constexpr (CopyOk<V>::value && std::is_default_constructible_v<V>)
  t.collection.set = [](const Value& c, const Value& k, const Value& x) {
    auto& m = c.As<M>();
    V v{};
    if (auto it = m.find(k.As<K>()); it != m.end()) v = it->second;
    Slot<V>::Set(v, x);
    m.insert_or_assign(k.As<K>(), std::move(v));
  };
}
}  // namespace detail

template <typename K, typename V, typename... R>
struct Describe<std::map<K, V, R...>> {
  static void Fill(TypeInfo& t) { detail::FillMap<std::map<K, V, R...>>(t); }
};
template <typename K, typename V, typename... R>
struct Describe<std::unordered_map<K, V, R...>> {
  static void Fill(TypeInfo& t) { detail::FillMap<std::unordered_map<K, V, R...>>(t); }
};
template <typename K, typename V, typename... R>
struct Describe<tsl::ordered_map<K, V, R...>> {
  static void Fill(TypeInfo& t) { detail::FillMap<tsl::ordered_map<K, V, R...>>(t); }
};

namespace detail {
template <typename S>
void FillSet(TypeInfo& t) {
  using E = typename S::value_type;
  t.kind = TypeKind::Class;
  t.isClass = true;
  t.genericDefinition = &TypeOf<HashSetDefinition>();
  t.genericArguments = {&TypeOf<E>};
  FillValueOps<S>(t);
  t.collection.keys = [](const Value& c) {
    std::vector<Value> out;
    for (auto& e : c.As<S>()) out.push_back(Value::Box<E>(e));
    return out;
  };
  TypeBuilder<S>(t).template Property<int32_t>("Count", [](S& s) { return static_cast<int32_t>(s.size()); });
}
}  // namespace detail
template <typename E, typename... R>
struct Describe<std::unordered_set<E, R...>> {
  static void Fill(TypeInfo& t) { detail::FillSet<std::unordered_set<E, R...>>(t); }
};
template <typename E, typename... R>
struct Describe<std::set<E, R...>> {
  static void Fill(TypeInfo& t) { detail::FillSet<std::set<E, R...>>(t); }
};

// Callback lists: a single callback and the engine's multicast events.
template <typename Sig>
struct Describe<std::function<Sig>> {
  static void Fill(TypeInfo& t) {
    t.kind = TypeKind::Class;
    t.isClass = true;
    t.base = &TypeOf<MulticastDelegate>();
    t.create = nullptr;
    t.invocationList = [](const Value& v) { return std::vector<Value>{v}; };
    TypeBuilder<std::function<Sig>>(t).template Property<std::string>(
        "Method", [](std::function<Sig>& f) { return std::string(f.target_type().name()); });
  }
};
template <typename... Args>
struct Describe<engine::Event<Args...>> {
  static void Fill(TypeInfo& t) {
    t.kind = TypeKind::Class;
    t.isClass = true;
    t.base = &TypeOf<MulticastDelegate>();
    TypeBuilder<engine::Event<Args...>>(t).template Property<int32_t>(
        "Count", [](engine::Event<Args...>& e) { return static_cast<int32_t>(e.Count()); });
  }
};

}  // namespace Reflection

// --- INSPECT_MEMBERS(Type, (field, name), (private, name), (readonly, name), (marked, name, Mark), (static_field, name),
//     (private_static, name),
//     (property, Name, getter-expression-of-self), (static_property, Name, expression)) ---------------------
// Placed inside the type, after the members; what follows it is public. Lists the members the debug
// inspector shows beside those of the type's field list.
#define HV_INSPECT_ONE(T, e) HV_CALL(HV_INSPECT_I, T, HV_EXPAND e)
#define HV_INSPECT_I(T, kind, ...) HV_INSPECT_##kind(T, __VA_ARGS__)
#define HV_INSPECT_field(T, f) b.Field(#f, &S::f);
#define HV_INSPECT_private(T, f) b.Field(#f, &S::f, false, false);
#define HV_INSPECT_readonly(T, f) b.Field(#f, &S::f, true);
#define HV_INSPECT_marked(T, f, M) b.template Field<M>(#f, &S::f);
#define HV_INSPECT_static_field(T, f) b.StaticField(#f, &S::f);
#define HV_INSPECT_private_static(T, f) b.StaticField(#f, &S::f, false);
#define HV_INSPECT_property(T, P, ...) \
  b.template Property<std::decay_t<decltype([](S& self) { return __VA_ARGS__; }(std::declval<S&>()))>>( \
      #P, [](S& self) { return __VA_ARGS__; });
#define HV_INSPECT_static_property(T, P, ...) \
  b.template StaticProperty<std::decay_t<decltype(__VA_ARGS__)>>(#P, [] { return __VA_ARGS__; });
#define INSPECT_MEMBERS(T, ...)                                  \
 public:                                                         \
  inline static const bool kInspectMembersRegistered = ::Reflection::RegisterType<T>(); \
  template <typename S>                                          \
  static void InspectMembers(::Reflection::TypeBuilder<S>& b) {  \
    (void)b;                                                     \
    HV_FOR_EACH(HV_INSPECT_ONE, T, __VA_ARGS__)                  \
  }
