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

// Parsed save JSON, members in the order of the text.
using SaveDom = nlohmann::ordered_json;
class SaveJsonWriter;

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
  // Appends the record as a JSON object (unset strings as the writer's copies want them).
  virtual void WriteJson(SaveJsonWriter& out) const = 0;
  // The record as JSON text; unset strings are left out unless writeNulls.
  std::string JsonText(bool writeNulls) const;
  // Fills the record in place: absent or null members keep their values, lists append,
  // dictionaries take entries by key; nothing is counted. Throws StorageFormatError, and may
  // then have filled part of the record: fill a Clone and Assign it back to keep a load whole.
  virtual void FillJson(const SaveDom& in) = 0;
  // A copy of the record (nested records copied, shared items of collections shared), and
  // the move of a record of the same class into this one.
  virtual std::unique_ptr<StorageBase> Clone() const = 0;
  virtual void Assign(StorageBase&& other) = 0;
  // Back to the constructor's values.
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
  void WriteJson(::QuenlowSDK::Storage::SaveJsonWriter& out) const override;                 \
  void FillJson(const ::QuenlowSDK::Storage::SaveDom& in) override;                          \
  std::unique_ptr<::QuenlowSDK::Storage::StorageBase> Clone() const override;               \
  void Assign(::QuenlowSDK::Storage::StorageBase&& other) override;                          \
  void ResetToDefaults() override;                                                           \
  const char* ClassName() const override { return #T; }

// In the record's .cpp, after including storage/StorageJson.h: the derived operations.
#define SAVE_RECORD_DEFINE(T)                                                                                      \
  void T::Clear() { ::QuenlowSDK::Storage::detail::ClearFields(*this); }                                           \
  void T::WriteJson(::QuenlowSDK::Storage::SaveJsonWriter& out) const {                                           \
    ::QuenlowSDK::Storage::detail::WriteFields(*this, out);                                                        \
  }                                                                                                                \
  void T::FillJson(const ::QuenlowSDK::Storage::SaveDom& in) { ::QuenlowSDK::Storage::detail::FillFields(*this, in); } \
  std::unique_ptr<::QuenlowSDK::Storage::StorageBase> T::Clone() const { return std::make_unique<T>(*this); }     \
  void T::Assign(::QuenlowSDK::Storage::StorageBase&& other) { *this = std::move(static_cast<T&>(other)); }       \
  void T::ResetToDefaults() { *this = T(); }
