// Fills every field of every save record from a seed: full saves for tests and the save benchmark.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "storage/StorageJson.h"
#include "storage/records/StorageActivity.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageCurrency.h"
#include "storage/records/StorageIAPGrants.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTMatch.h"
#include "storage/records/StorageTarv.h"

namespace storage_testing {

using namespace QuenlowSDK::Storage;

// Fills every field of a record, nested records and collections included, from a seed; `entries`
// items per collection. Deterministic for a seed.
struct Filler {
  uint32_t seed;
  int entries;
  // Unsigned arithmetic wraps modulo 2^32. From seed 5 the first draw is 1022226848, which gives
  // an int field 26849: the last five digits plus 1.
  uint32_t Next() { return seed = seed * 1664525u + 1013904223u; }

  // A type that no branch matches is left as it was without a compile error, so a new kind of
  // field needs its own branch. bool must be tested before the integral types, which include it.
  template <typename T>
  void Value(T& v) {
    using namespace QuenlowSDK::Storage::detail;
    if constexpr (std::is_same_v<T, bool>) {
      // Bit 0 of this generator flips on every draw, so a higher bit is taken.
      v = (Next() >> 7) & 1;
    } else if constexpr (std::is_same_v<T, float>) {
      v = static_cast<float>(Next() % 10000) / 8.0f;
    } else if constexpr (std::is_integral_v<T>) {
      v = static_cast<T>(Next() % 100000 + 1);
    } else if constexpr (std::is_same_v<T, NullableString> || std::is_same_v<T, std::string>) {
      // The tail holds a multi-byte character, a quote and a backslash, so filled saves exercise
      // escaping.
      v = "v" + std::to_string(Next() % 100000) + "_\xE4\xBD\xA0\"\\";
    } else if constexpr (IsRecord<T>) {
      Record(v);
    } else if constexpr (IsShared<T>::value) {
      // A new object is made each time, so null pointers get filled too; a record that pointed to
      // its own type would recurse without end.
      v = std::make_shared<typename T::element_type>();
      Record(*v);
    } else if constexpr (IsList<T>::value) {
      // Appends without clearing, so a second fill lengthens the list, while the dictionary's
      // fixed keys below are overwritten.
      for (int i = 0; i < entries; ++i) {
        typename T::value_type item{};
        Value(item);
        v.Raw().push_back(std::move(item));
      }
    } else if constexpr (IsDict<T>::value) {
      for (int i = 0; i < entries; ++i) {
        typename T::key_type key{};
        if constexpr (std::is_same_v<typename T::key_type, std::string>)
          key = "k" + std::to_string(i);
        else
          key = static_cast<typename T::key_type>(i * 7 + 1);
        typename T::mapped_type item{};
        Value(item);
        v.Raw().insert_or_assign(key, std::move(item));
      }
    }
  }
  template <typename R>
  void Record(R& r) {
    Reflection::ForEachField(r, [&](const auto&, auto& value) { Value(value); });
  }
};

// Fills the top-level records (every nested type gets entries).
inline void FillAll(const std::vector<std::shared_ptr<StorageBase>>& records, uint32_t seed, int entries) {
  // One generator runs through all the records, so their order in the list affects the values.
  Filler f{seed, entries};
  for (auto& r : records) {
    std::string name = r->ClassName();
    // The cast is unchecked, so the name must belong to exactly that type. A record whose name is
    // not listed here is skipped silently.
    if (name == "StorageCommon") f.Record(static_cast<StorageCommon&>(*r));
    if (name == "StorageMain") f.Record(static_cast<StorageMain&>(*r));
    if (name == "StorageTarv") f.Record(static_cast<StorageTarv&>(*r));
    if (name == "StorageM3Game") f.Record(static_cast<StorageM3Game&>(*r));
    if (name == "StorageActivity") f.Record(static_cast<StorageActivity&>(*r));
    if (name == "StorageCurrency") f.Record(static_cast<StorageCurrency&>(*r));
    if (name == "StorageTMatchShop") f.Record(static_cast<StorageTMatchShop&>(*r));
    if (name == "StorageTMatch") f.Record(static_cast<StorageTMatch&>(*r));
    if (name == "StorageIAPGrants") f.Record(static_cast<StorageIAPGrants&>(*r));
  }
}

}  // namespace storage_testing
