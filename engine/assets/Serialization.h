// Serialised component fields: the ENGINE_SERIALIZE macro and JSON reading and writing of field values.
#pragma once
#include "engine/core/Preprocessor.h"
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

namespace detail {
struct TreeBuild;
struct TreeWrite;
}  // namespace detail

// A fault in a serialised document, at a JSON pointer ("/children/0/components/1/type").
class SerializeError : public std::runtime_error {
 public:
  SerializeError(std::string at, const std::string& message) : std::runtime_error(message), pointer(std::move(at)) {}
  std::string pointer;
};

// Reads field values of one document: first to check them (nothing is touched), then to bind them.
class SerialReader {
 public:
  // Reads the members of component entry `entry` of tree node `node`.
  SerialReader(detail::TreeBuild* build, bool checking, int node, size_t entry);
  bool checking() const { return checking_; }
  // The JSON pointer of the value being read; built on demand, since nodes keep no paths.
  std::string pointer() const;
  [[noreturn]] void Fail(const std::string& message) const;

  // Narrows the pointer to a member or element of the value being read, for fault lines.
  class Scope {
   public:
    Scope(SerialReader& reader, std::string_view member);
    Scope(SerialReader& reader, size_t index);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    SerialReader& reader_;
    size_t length_;
  };

  // An object or component of the same tree; null for a JSON null, and always null while checking.
  Object* ResolveReference(const nlohmann::json& value, bool toComponent, bool (*fits)(Object*),
                           std::type_index expected);
  // An asset by resource path, loaded when binding; null for a JSON null or a missing asset (with a
  // warning line). While checking, only the path is checked.
  std::shared_ptr<Asset> LoadAsset(const nlohmann::json& value, std::type_index type);

 private:
  detail::TreeBuild* build_;
  bool checking_;
  int node_;
  size_t entry_;
  std::string pointer_;  // below the component entry
};

// Writes field values of a live tree for cloning: references and assets keep their exact targets.
class SerialWriter {
 public:
  explicit SerialWriter(detail::TreeWrite* write) : write_(write) {}
  nlohmann::json WriteReference(const Object* target);
  nlohmann::json WriteAsset(const std::shared_ptr<Asset>& asset);

 private:
  detail::TreeWrite* write_;
};

namespace serial {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct RefTarget {
  using type = void;
};
template <typename T>
struct RefTarget<Ref<T>> {
  using type = T;
};
template <typename T>
struct AssetTarget {
  using type = void;
};
template <typename T>
struct AssetTarget<std::shared_ptr<T>> {
  using type = T;
};

int64_t ReadSigned(const nlohmann::json& j, SerialReader& r, int64_t min, int64_t max);
uint64_t ReadUnsigned(const nlohmann::json& j, SerialReader& r, uint64_t max);
double ReadNumber(const nlohmann::json& j, SerialReader& r);
std::string ReadString(const nlohmann::json& j, SerialReader& r);
// Exactly `count` numbers.
void ReadFloats(const nlohmann::json& j, SerialReader& r, float* out, size_t count);
// Euler degrees [x, y, z] or a quaternion [x, y, z, w].
Quaternion ReadQuaternion(const nlohmann::json& j, SerialReader& r);
// [r, g, b], [r, g, b, a] or an HTML colour "#RRGGBB" / "#RRGGBBAA".
Color ReadColor(const nlohmann::json& j, SerialReader& r);

template <typename T>
void Read(const nlohmann::json& j, T& out, SerialReader& r) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) r.Fail("expected true or false");
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> value{};
    Read(j, value, r);
    out = static_cast<T>(value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out = static_cast<T>(ReadSigned(j, r, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  } else if constexpr (std::is_integral_v<T>) {
    out = static_cast<T>(ReadUnsigned(j, r, std::numeric_limits<T>::max()));
  } else if constexpr (std::is_floating_point_v<T>) {
    out = static_cast<T>(ReadNumber(j, r));
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = ReadString(j, r);
  } else if constexpr (std::is_same_v<T, Vector2>) {
    float v[2];
    ReadFloats(j, r, v, 2);
    out = Vector2(v[0], v[1]);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    float v[3];
    ReadFloats(j, r, v, 3);
    out = Vector3(v[0], v[1], v[2]);
  } else if constexpr (std::is_same_v<T, Vector4>) {
    float v[4];
    ReadFloats(j, r, v, 4);
    out = Vector4(v[0], v[1], v[2], v[3]);
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    out = ReadQuaternion(j, r);
  } else if constexpr (std::is_same_v<T, Color>) {
    out = ReadColor(j, r);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) r.Fail("expected an array");
    T items;
    items.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      SerialReader::Scope element(r, i);
      typename T::value_type item{};
      Read(j[i], item, r);
      items.push_back(std::move(item));
    }
    out = std::move(items);
  } else if constexpr (!std::is_void_v<typename RefTarget<T>::type>) {
    using U = typename RefTarget<T>::type;
    static_assert(std::is_same_v<U, GameObject> || std::is_base_of_v<Component, U>,
                  "references name game objects or components");
    Object* target = r.ResolveReference(
        j, !std::is_same_v<U, GameObject>, [](Object* o) { return dynamic_cast<U*>(o) != nullptr; }, typeid(U));
    out = Ref<U>(dynamic_cast<U*>(target));
  } else if constexpr (!std::is_void_v<typename AssetTarget<T>::type>) {
    using U = typename AssetTarget<T>::type;
    static_assert(std::is_base_of_v<Asset, U>, "shared pointers name assets");
    out = std::dynamic_pointer_cast<U>(r.LoadAsset(j, typeid(U)));
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be serialised");
  }
}

template <typename T>
nlohmann::json Write(const T& value, SerialWriter& w) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, Vector2>) {
    return {value.x, value.y};
  } else if constexpr (std::is_same_v<T, Vector3>) {
    return {value.x, value.y, value.z};
  } else if constexpr (std::is_same_v<T, Vector4>) {
    return {value.x, value.y, value.z, value.w};
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    return {value.x, value.y, value.z, value.w};  // exact, unlike Euler angles
  } else if constexpr (std::is_same_v<T, Color>) {
    return {value.r, value.g, value.b, value.a};
  } else if constexpr (IsVector<T>::value) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : value) items.push_back(Write(static_cast<typename T::value_type>(item), w));
    return items;
  } else if constexpr (!std::is_void_v<typename RefTarget<T>::type>) {
    return w.WriteReference(value.get());
  } else if constexpr (!std::is_void_v<typename AssetTarget<T>::type>) {
    return w.WriteAsset(value);
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be serialised");
  }
}

}  // namespace serial

// One serialised member of a component class, by its JSON name.
struct SerializedField {
  std::string name;
  std::function<void(const nlohmann::json&, SerialReader&)> check;
  std::function<void(Component&, const nlohmann::json&, SerialReader&)> read;
  std::function<nlohmann::json(const Component&, SerialWriter&)> write;
};

class Serialization {
 public:
  // Fields of component class T, declared with ENGINE_SERIALIZE; they apply to T and every class
  // derived from it. The class's registration (ENGINE_REGISTER_COMPONENT) calls this once.
  template <typename T>
  static bool RegisterFields();
  // A field read and written through a getter and a setter (placement, values with side effects).
  template <typename T, typename Getter, typename Setter>
  static void RegisterProperty(std::string name, Getter getter, Setter setter);

  // The fields that apply to a live component: those of its class and of its bases. The list holds until
  // fields are next added.
  static const std::vector<const SerializedField*>& FieldsOf(const Component& component);
  // The fields known for a registered class name: its own and those of the bases the component
  // registry records for it, bases first.
  static const std::vector<const SerializedField*>& FieldsOf(std::string_view typeName);
  // Counts the additions of fields, so that lists derived from FieldsOf know when they are stale.
  static uint64_t Generation();
  // The JSON name of a C++ member: a trailing "_" is dropped ("speed_" is "speed").
  static std::string MemberName(std::string_view member);

  static void AddFields(std::type_index type, bool (*matches)(const Component&), std::vector<SerializedField> fields);

 private:
  template <typename T, typename Getter, typename Setter>
  static SerializedField PropertyField(std::string name, Getter getter, Setter setter);
};

template <typename T>
bool Serialization::RegisterFields() {
  static_assert(std::is_base_of_v<Component, T>, "ENGINE_SERIALIZE is for component classes");
  static const bool registered = [] {
    std::vector<SerializedField> fields;
    T::EngineVisitFields_([&](const char* member, auto access, auto... setter) {
      if constexpr (sizeof...(setter) == 1) {
        fields.push_back(PropertyField<T>(MemberName(member), access, setter...));
      } else {
        auto pointer = access;
        using F = std::remove_cvref_t<decltype(std::declval<T&>().*pointer)>;
        SerializedField field;
        field.name = MemberName(member);
        field.check = [](const nlohmann::json& j, SerialReader& r) {
          F scratch{};
          serial::Read(j, scratch, r);
        };
        field.read = [pointer](Component& c, const nlohmann::json& j, SerialReader& r) {
          serial::Read(j, dynamic_cast<T&>(c).*pointer, r);
        };
        field.write = [pointer](const Component& c, SerialWriter& w) {
          return serial::Write(dynamic_cast<const T&>(c).*pointer, w);
        };
        fields.push_back(std::move(field));
      }
    });
    AddFields(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, std::move(fields));
    return true;
  }();
  return registered;
}

template <typename T, typename Getter, typename Setter>
SerializedField Serialization::PropertyField(std::string name, Getter getter, Setter setter) {
  using F = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
  SerializedField field;
  field.name = std::move(name);
  field.check = [](const nlohmann::json& j, SerialReader& r) {
    F scratch{};
    serial::Read(j, scratch, r);
  };
  field.read = [setter](Component& c, const nlohmann::json& j, SerialReader& r) {
    F value{};
    serial::Read(j, value, r);
    std::invoke(setter, dynamic_cast<T&>(c), value);
  };
  field.write = [getter](const Component& c, SerialWriter& w) {
    return serial::Write(std::invoke(getter, dynamic_cast<const T&>(c)), w);
  };
  return field;
}

template <typename T, typename Getter, typename Setter>
void Serialization::RegisterProperty(std::string name, Getter getter, Setter setter) {
  std::vector<SerializedField> fields;
  fields.push_back(PropertyField<T>(std::move(name), getter, setter));
  AddFields(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, std::move(fields));
}

}  // namespace engine

#define ENGINE_SERIAL_NOT_TYPE_(name)                                                            \
  static_assert(::std::string_view(#name) != "type" && ::std::string_view(#name) != "type_",     \
                "\"type\" names the component class in documents: rename the member");

#define ENGINE_SERIAL_MEMBER_(member) \
  ENGINE_SERIAL_NOT_TYPE_(member)     \
  engineVisit_(#member, &EngineSerialSelf_::member);

#define ENGINE_SERIAL_PROPERTY_(getter, setter)                                                      \
  ENGINE_SERIAL_NOT_TYPE_(getter)                                                                    \
  engineVisit_(                                                                                      \
      #getter, [](const EngineSerialSelf_& engineSelf_) { return engineSelf_.getter(); },            \
      [](EngineSerialSelf_& engineSelf_, const auto& engineValue_) { engineSelf_.setter(engineValue_); });

#define ENGINE_SERIAL_ENTRY_0(entry) ENGINE_SERIAL_MEMBER_(entry)
#define ENGINE_SERIAL_ENTRY_1(entry) ENGINE_SERIAL_PROPERTY_ entry
#define ENGINE_SERIAL_ENTRY_(unused, entry) ENGINE_PP_CAT(ENGINE_SERIAL_ENTRY_, ENGINE_PP_IS_PAREN(entry))(entry)

// Declares the serialised members of component class T, inside its class body (any access section):
//   ENGINE_SERIALIZE(MyComp, speed, label, target, (fillAmount, SetFillAmount));
// A plain entry is a member read and written in place; a trailing "_" is dropped from its name. An
// entry (getter, Setter) is read through getter() and written through Setter(value), under the
// getter's name. Prefabs, scene files and clones then read and write those fields by name (see
// Prefab.h); fields of the bases in T's registration chain (ENGINE_REGISTER_COMPONENT) are read too.
// Field types: bool, integers, float, double, std::string, enums (as integers), Vector2/3/4 ([x, y,
// ...]), Quaternion (Euler degrees [x, y, z] or [x, y, z, w]), Color ([r, g, b], [r, g, b, a] or
// "#RRGGBB[AA]"), std::vector of these, Ref<GameObject or component> (a path in the same tree, see
// Prefab.h) and std::shared_ptr<asset type> (a resource path).
#define ENGINE_SERIALIZE(T, ...)                                                                  \
  using EngineSerialSelf_ = T;                                                                    \
  template <typename EngineVisitor_>                                                              \
  static void EngineVisitFields_(EngineVisitor_&& engineVisit_) {                                 \
    (void)engineVisit_;                                                                           \
    ENGINE_PP_FOR_EACH(ENGINE_SERIAL_ENTRY_, _, __VA_ARGS__)                                      \
  }                                                                                               \
  /* A template, so that only the class's registration instantiates its field readers. */      \
  template <typename EngineSelf_ = T>                                                             \
  static bool EngineRegisterFields_() {                                                           \
    return ::engine::Serialization::RegisterFields<EngineSelf_>();                                \
  }                                                                                               \
  friend struct ::engine::detail::SerialAccess;                                                   \
  friend class ::engine::Serialization
