// The save-record base, the setter write styles and SAVE_FIELDS, which declares a record's persistent fields once.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "framework/utils/Reflection.h"

namespace QuenlowSDK::Storage {

// A string field of a record: unset (absent from the stored JSON) until something writes it.
using NullableString = std::optional<std::string>;

namespace detail {
// Counts one change of the save in the storage manager; optionally asks for a prompt save or upload.
void OnStorageChanged(bool syncForce, bool syncForceRemote = false);
}  // namespace detail

// How a generated setter marks the save as changed.
namespace WriteStyle {
struct Change { static constexpr bool counted = true, onlyOnChange = true, save = false; };
struct ChangeSave { static constexpr bool counted = true, onlyOnChange = true, save = true; };
struct Always { static constexpr bool counted = true, onlyOnChange = false, save = false; };
struct AlwaysSave { static constexpr bool counted = true, onlyOnChange = false, save = true; };
struct Quiet { static constexpr bool counted = false, onlyOnChange = false, save = false; };
// A nested record or collection: a getter only; cleared and filled in place.
struct Nested {};
// A field without a property (masked counters): persisted, reset quietly by Clear.
struct Hidden {};
// As ChangeSave, but the record writes the getter itself.
using ChangeSaveCustomGet = ChangeSave;

template <typename Style, typename T, typename V>
void Write(T& field, V&& value) {
  if constexpr (Style::onlyOnChange) {
    if (field == value) return;
  }
  field = std::forward<V>(value);
  if constexpr (Style::counted) detail::OnStorageChanged(Style::save);
}
}  // namespace WriteStyle

// Thrown while reading save JSON whose shape does not fit the records.
class StorageFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class StorageBase {
 public:
  virtual ~StorageBase() = default;
  // Resets every field through its setter: strings to "", numbers to 0, bools to false;
  // nested records and collections are cleared in turn.
  virtual void Clear() = 0;
  // Writes the record as a JSON object; unset strings are left out unless writeNulls.
  virtual void WriteJson(nlohmann::ordered_json& out, bool writeNulls) const = 0;
  // Fills the record in place: absent or null members keep their values, lists append,
  // dictionaries take entries by key; nothing is counted. Throws StorageFormatError.
  virtual void FillJson(const nlohmann::json& in) = 0;
  // A fresh instance of the same class, and the return of this one to its constructor's values.
  virtual std::unique_ptr<StorageBase> NewInstance() const = 0;
  virtual void ResetToDefaults() = 0;
  virtual const char* ClassName() const = 0;
};

}  // namespace QuenlowSDK::Storage

// --- SAVE_FIELDS(Type, (field, Property, Style), ...) --------------------------------------
// Placed after the fields; what follows it is public. Each entry makes the field's JSON member
// (named as the field) and its property: `Property()` and, by style, `SetProperty(v)`.
#define HV_SAVE_META(T, e) HV_CALL(HV_SAVE_META_I, T, HV_EXPAND e)
#define HV_SAVE_META_I(T, f, P, S) ::Reflection::MakeField<::QuenlowSDK::Storage::WriteStyle::S>(#f, &T::f)
#define HV_SAVE_ACC(T, e) HV_CALL(HV_SAVE_ACC_I, T, HV_EXPAND e)
#define HV_SAVE_ACC_I(T, f, P, S) HV_SAVE_ACC_##S(f, P, S)
#define HV_SAVE_GET(f, P) \
  const decltype(f)& P() const { return f; }
#define HV_SAVE_SET(f, P, S) \
  void Set##P(decltype(f) v) { ::QuenlowSDK::Storage::WriteStyle::Write<::QuenlowSDK::Storage::WriteStyle::S>(f, std::move(v)); }
#define HV_SAVE_ACC_Change(f, P, S) HV_SAVE_GET(f, P) HV_SAVE_SET(f, P, S)
#define HV_SAVE_ACC_ChangeSave(f, P, S) HV_SAVE_GET(f, P) HV_SAVE_SET(f, P, S)
#define HV_SAVE_ACC_Always(f, P, S) HV_SAVE_GET(f, P) HV_SAVE_SET(f, P, S)
#define HV_SAVE_ACC_AlwaysSave(f, P, S) HV_SAVE_GET(f, P) HV_SAVE_SET(f, P, S)
#define HV_SAVE_ACC_Quiet(f, P, S) HV_SAVE_GET(f, P) HV_SAVE_SET(f, P, S)
#define HV_SAVE_ACC_ChangeSaveCustomGet(f, P, S) HV_SAVE_SET(f, P, S)
#define HV_SAVE_ACC_Nested(f, P, S) \
  decltype(f)& P() { return f; }    \
  const decltype(f)& P() const { return f; }
#define HV_SAVE_ACC_Hidden(f, P, S)

#define SAVE_FIELDS(T, ...)                                                                  \
 public:                                                                                     \
  static constexpr const char* kClassName = #T;                                              \
  static auto ReflectFields() { return std::make_tuple(HV_FOR_EACH_LIST(HV_SAVE_META, T, __VA_ARGS__)); } \
  HV_FOR_EACH(HV_SAVE_ACC, T, __VA_ARGS__)                                                   \
  void Clear() override;                                                                     \
  void WriteJson(nlohmann::ordered_json& out, bool writeNulls) const override;               \
  void FillJson(const nlohmann::json& in) override;                                          \
  std::unique_ptr<::QuenlowSDK::Storage::StorageBase> NewInstance() const override;         \
  void ResetToDefaults() override;                                                           \
  const char* ClassName() const override { return #T; }

// In the record's .cpp, after including storage/StorageJson.h: the derived operations.
#define SAVE_RECORD_DEFINE(T)                                                                                      \
  void T::Clear() { ::QuenlowSDK::Storage::detail::ClearFields(*this); }                                           \
  void T::WriteJson(nlohmann::ordered_json& out, bool writeNulls) const {                                          \
    ::QuenlowSDK::Storage::detail::WriteFields(*this, out, writeNulls);                                            \
  }                                                                                                                \
  void T::FillJson(const nlohmann::json& in) { ::QuenlowSDK::Storage::detail::FillFields(*this, in); }             \
  std::unique_ptr<::QuenlowSDK::Storage::StorageBase> T::NewInstance() const { return std::make_unique<T>(); }    \
  void T::ResetToDefaults() { *this = T(); }
