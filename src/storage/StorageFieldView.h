// How the debug inspector reads and writes the save: a field goes through its record's write style (as the
// record's setter does, so the change counts and is saved), and the save's lists and dictionaries through their own
// counting operations. Include it wherever a save type is described for the inspector.
#pragma once
#include <type_traits>
#include <utility>

#include "framework/utils/TypeRegistry.h"
#include "storage/StorageBase.h"
#include "storage/StorageDictionary.h"
#include "storage/StorageList.h"

// A setter's write style: the write the generated setter makes.
template <typename Meta>
struct Reflection::MetaWriter<Meta, std::enable_if_t<std::is_same_v<std::remove_cv_t<decltype(Meta::counted)>, bool>>> {
  static constexpr int kind = 1;
  template <typename F, typename V>
  static void Write(F& field, V&& value) {
    QuenlowSDK::Storage::WriteStyle::Write<Meta>(field, std::forward<V>(value));
  }
};
// Nested records and collections are edited in place; masked counters have no setter.
template <>
struct Reflection::MetaWriter<QuenlowSDK::Storage::WriteStyle::Nested> {
  static constexpr int kind = 2;
};
template <>
struct Reflection::MetaWriter<QuenlowSDK::Storage::WriteStyle::Hidden> {
  static constexpr int kind = 2;
};

template <typename K, typename V>
struct Reflection::Describe<QuenlowSDK::Storage::StorageDictionary<K, V>> {
  using D = QuenlowSDK::Storage::StorageDictionary<K, V>;
  static void Fill(TypeInfo& t) {
    t.kind = TypeKind::Class;
    t.isClass = true;
    t.genericDefinition = &TypeOf<DictionaryDefinition>();
    t.genericArguments = {&Slot<K>::DeclaredType, &Slot<V>::DeclaredType};
    t.interfaces = {&TypeOf<IDictionary>()};
    t.collection.size = [](const Value& c) { return c.As<D>().Count(); };
    t.collection.keys = [](const Value& c) {
      std::vector<Value> keys;
      for (auto& kv : c.As<D>()) keys.push_back(Value::Box<K>(kv.first));
      return keys;
    };
    t.collection.get = [](const Value& c, const Value& k) {
      return Slot<V>::Get(const_cast<V&>(c.As<D>().Get(k.template As<K>())), c);
    };
    t.collection.set = [](const Value& c, const Value& k, const Value& x) {
      auto& d = c.As<D>();
      V v{};
      d.TryGetValue(k.template As<K>(), v);
      Slot<V>::Set(v, x);
      d.Set(k.template As<K>(), std::move(v));
    };
  }
};

template <typename T>
struct Reflection::Describe<QuenlowSDK::Storage::StorageList<T>> {
  using L = QuenlowSDK::Storage::StorageList<T>;
  static void Fill(TypeInfo& t) {
    t.kind = TypeKind::Class;
    t.isClass = true;
    t.genericDefinition = &TypeOf<ListDefinition>();
    t.genericArguments = {&Slot<T>::DeclaredType};
    t.elementType = &Slot<T>::DeclaredType;
    t.rank = 1;
    t.collection.size = [](const Value& c) { return c.As<L>().Count(); };
    t.collection.keys = [](const Value& c) {
      std::vector<Value> keys;
      for (int32_t i = 0; i < c.As<L>().Count(); ++i) keys.push_back(Value::Box<int32_t>(i));
      return keys;
    };
    t.collection.get = [](const Value& c, const Value& k) {
      return Slot<T>::Get(const_cast<T&>(c.As<L>().Get(k.template As<int32_t>())), c);
    };
    t.collection.set = [](const Value& c, const Value& k, const Value& x) {
      auto& l = c.As<L>();
      T v = l.Get(k.template As<int32_t>());
      Slot<T>::Set(v, x);
      l.Set(k.template As<int32_t>(), std::move(v));
    };
    // Removes from the end down to the size, then appends empty entries (none for objects).
    t.collection.resizeInPlace = [](const Value& c, int32_t n) {
      auto& l = c.As<L>();
      while (l.Count() > n) l.RemoveAt(l.Count() - 1);
      while (l.Count() < n) l.Add(T{});
    };
  }
};
