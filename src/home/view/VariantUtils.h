// Variants: records of the settings of one target that differ from a reference, each member named after the
// setting it carries; captured, tested, written, read and applied by that name.
#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "framework/utils/TextFormat.h"
#include "home/view/VariantJson.h"

namespace Home::Core {

template <typename T>
struct VariantMember {
  bool use = false;
  T value{};
};

// One member of a variant class bound to the setting of the same name on its target.
template <typename Variant, typename Target>
struct VariantMemberBinding {
  const char* name;
  std::function<void(Variant&, const Target&, const Target&)> capture;
  std::function<bool(const Variant&)> inUse;
  std::function<VariantJson::Json(const Variant&)> write;  // the member record {"use", "value"}
  std::function<void(Variant&, const VariantJson::Json&)> read;
  std::function<void(const Variant&, Target&)> cover;  // throws std::invalid_argument for a refused value
};

namespace detail {

using VariantJson::Json;

// A member's value from its "value" token; throws std::invalid_argument when it does not convert.
template <typename T>
T ConvertToken(const Json& token, const T& current) {
  if constexpr (std::is_same_v<T, bool>) {
    if (token.is_boolean()) return token.get<bool>();
    if (token.is_number()) return token.get<double>() != 0;
    if (token.is_string() && (token == "true" || token == "True")) return true;
    if (token.is_string() && (token == "false" || token == "False")) return false;
    throw std::invalid_argument("not a flag");
  } else if constexpr (std::is_integral_v<T>) {
    double d = 0;
    if (token.is_number_integer() || token.is_number_unsigned()) {
      if (token.is_number_unsigned()) {
        auto u = token.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) throw std::invalid_argument("out of range");
        return static_cast<T>(u);
      }
      auto i = token.get<int64_t>();
      if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        throw std::invalid_argument("out of range");
      return static_cast<T>(i);
    }
    if (!token.is_number_float()) throw std::invalid_argument("not a number");
    d = std::nearbyint(token.get<double>());
    if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) && d <= static_cast<double>(std::numeric_limits<T>::max())))
      throw std::invalid_argument("out of range");
    return static_cast<T>(d);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!token.is_number()) throw std::invalid_argument("not a number");
    return token.get<T>();
  } else {
    // Other types go through their JSON form; a bare value (an enumeration's number) is wrapped first.
    std::string text = token.is_string() ? token.get<std::string>() : token.dump();
    Json form = text.find('{') != std::string::npos ? VariantJson::ParseOrdered(text)
                                                     : VariantJson::ParseOrdered("{\"value__\":" + text + "}");
    T value = current;
    VariantJson::Read(form, value);
    return value;
  }
}

}  // namespace detail

// A binding of `VariantMember<T> Variant::*member` to `T Target::*setting`; `accept` may refuse values.
template <typename Variant, typename Target, typename T>
VariantMemberBinding<Variant, Target> BindMember(const char* name, VariantMember<T> Variant::*member,
                                                 T Target::*setting, bool (*accept)(const T&) = nullptr) {
  VariantMemberBinding<Variant, Target> b;
  b.name = name;
  b.capture = [member, setting](Variant& v, const Target& source, const Target& change) {
    if (VariantJson::Write(source.*setting) != VariantJson::Write(change.*setting)) {
      (v.*member).use = true;
      (v.*member).value = change.*setting;
    }
  };
  b.inUse = [member](const Variant& v) { return (v.*member).use; };
  b.write = [member](const Variant& v) {
    return VariantJson::Json{{"use", (v.*member).use}, {"value", VariantJson::Write((v.*member).value)}};
  };
  b.read = [member](Variant& v, const VariantJson::Json& record) {
    auto& m = v.*member;
    m.use = true;
    const VariantJson::Json* token = nullptr;
    if (record.is_object()) {
      auto it = record.find("value");
      if (it != record.end()) token = &*it;
    }
    try {
      if (!token) throw std::invalid_argument("no value");
      m.value = detail::ConvertToken<T>(*token, m.value);
    } catch (const std::exception&) {
      engine::Debug::LogError(TextFormat::Format("can not Deserialize {0} {1}", VariantJson::TypeName(m.value),
                                                 token ? token->dump() : record.dump()));
    }
  };
  b.cover = [name, member, setting, accept](const Variant& v, Target& target) {
    const auto& value = (v.*member).value;
    if (accept && !accept(value))
      throw std::invalid_argument(std::string(Variant::kName) + ": " + name + " refuses " +
                                  VariantJson::Write(value).dump());
    target.*setting = value;
  };
  return b;
}

class VariantUtils {
 public:
  template <typename Variant, typename Target>
  static void Variants(Variant& variant, const Target& source, const Target& change) {
    for (const auto& m : Variant::Members()) m.capture(variant, source, change);
  }

  template <typename Variant>
  static bool HasChange(const Variant& variant) {
    for (const auto& m : Variant::Members())
      if (m.inUse(variant)) return true;
    return false;
  }

  template <typename Variant>
  static void Serialize(VariantJson::Json& jObject, const Variant& variant) {
    for (const auto& m : Variant::Members())
      if (m.inUse(variant)) jObject[m.name] = m.write(variant);
  }

  // Members are read in the text's order; a name the class does not have is skipped with one error line.
  // Throws std::invalid_argument when `json` is not an object.
  template <typename Variant>
  static void Deserialize(Variant& variant, const VariantJson::Json& json) {
    if (!json.is_object())
      throw std::invalid_argument(std::string(Variant::kName) + " must be a JSON object, not " + json.type_name());
    const auto& members = Variant::Members();
    for (auto it = json.begin(); it != json.end(); ++it) {
      const VariantMemberBinding<Variant, typename Variant::Target>* binding = nullptr;
      for (const auto& m : members)
        if (it.key() == m.name) {
          binding = &m;
          break;
        }
      if (!binding) {
        engine::Debug::LogError(TextFormat::Format("{0} has no member {1}", Variant::kName, it.key()));
        continue;
      }
      binding->read(variant, it.value());
    }
  }

  // Applies the members in use in declaration order; the first refused value is logged and ends the pass.
  template <typename Variant, typename Target>
  static void Cover(const Variant& variant, Target& dest) {
    try {
      for (const auto& m : Variant::Members())
        if (m.inUse(variant)) m.cover(variant, dest);
    } catch (const std::exception& e) {
      engine::Debug::LogError(e.what());
    }
  }
};

}  // namespace Home::Core
