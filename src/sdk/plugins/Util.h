// Helpers of the plug-in layer: the native message codec, number and text helpers, a typed object pool and
// collection extensions.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Pluvex {

class Util {
 public:
  // The messages of a native text, split at U+0002 (empty pieces kept); empty for an absent or empty text.
  static std::vector<std::string> DecodeHostMessage(const std::string* msg);
  // The fields of a record, split at U+0001 likewise.
  static std::vector<std::string> DecodeStructString(const std::string* str);
  // The texts joined with U+0001; empty for an absent list.
  static std::string EncodeStructString(const std::vector<std::string>* str);
  // lo + ceil((hi - lo) * value01) in 32-bit float, capped at hi; no lower cap.
  static int32_t Float01MapToInteger(float value01, int32_t a_include, int32_t b_include);
  // The text without the characters outside the basic multilingual plane (UTF-8 sequences of four bytes).
  static std::string RemoveEmojiFromString(const std::string& text);
};

class IObjectPool {
 public:
  virtual ~IObjectPool() = default;
  virtual void Shrink() = 0;
};

template <typename T>
class ObjectPoolImp : public IObjectPool {
 public:
  // The most recently freed object, or a new one; objects are not reset.
  std::shared_ptr<T> AllocTyped() {
    if (m_CachedObjects.empty()) return std::make_shared<T>();
    auto obj = m_CachedObjects.top();
    m_CachedObjects.pop();
    return obj;
  }
  void Free(std::shared_ptr<T> obj) {
    if (obj) m_CachedObjects.push(std::move(obj));
  }
  // Keeps the older half; fewer than two are all dropped.
  void Shrink() override {
    size_t n = m_CachedObjects.size();
    size_t keep = n < 2 ? 0 : n / 2;
    while (m_CachedObjects.size() > keep) m_CachedObjects.pop();
  }
  size_t Count() const { return m_CachedObjects.size(); }

 private:
  std::stack<std::shared_ptr<T>> m_CachedObjects;
};

class ObjectPool {
 public:
  template <typename T>
  static ObjectPoolImp<T>& Get() {
    static ObjectPoolImp<T>* pool = [] {
      auto* p = new ObjectPoolImp<T>();
      m_AllPools().push_back(p);
      return p;
    }();
    return *pool;
  }
  // Logs "ObjectPool.Shrink" and shrinks every pool in order of creation.
  static void Shrink();
  static std::vector<IObjectPool*>& m_AllPools();
};

template <typename T>
using JudgeDelegate = std::function<bool(const T&)>;
template <typename T, typename R>
using SelectorDelegate = std::function<R(const T&)>;
template <typename T>
using CompareDelegate = std::function<int32_t(const T&, const T&)>;
template <typename T>
using ToStringDelegate = std::function<std::string(const T&)>;

struct IEnumerableExtensions {
  template <typename Seq, typename T = typename Seq::value_type>
  static std::vector<T> Select(const Seq& seq, const JudgeDelegate<T>& judger) {
    std::vector<T> out;
    for (const auto& e : seq)
      if (!judger || judger(e)) out.push_back(e);
    return out;
  }
  template <typename Seq, typename R, typename T = typename Seq::value_type>
  static std::vector<R> Select(const Seq& seq, const JudgeDelegate<T>& judger, const SelectorDelegate<T, R>& selector) {
    std::vector<R> out;
    for (const auto& e : seq)
      if (!judger || judger(e)) out.push_back(selector(e));
    return out;
  }
  template <typename Seq, typename T = typename Seq::value_type>
  static std::unordered_set<T> ToHashSet(const Seq* seq) {
    return seq ? std::unordered_set<T>(seq->begin(), seq->end()) : std::unordered_set<T>{};
  }
  template <typename Seq, typename T>
  static bool CheckContains(const Seq& seq, const T& e) {
    for (const auto& x : seq)
      if (x == e) return true;
    return false;
  }
  template <typename Seq, typename T = typename Seq::value_type>
  static std::vector<T> ToListEx(const Seq& seq) {
    return std::vector<T>(seq.begin(), seq.end());
  }
  template <typename Seq, typename T = typename Seq::value_type>
  static std::vector<T> ToArrayEx(const Seq& seq) {
    return ToListEx(seq);
  }
  template <typename Seq, typename T = typename Seq::value_type>
  static int32_t IndexOfEx(const Seq& seq, const T& element) {
    int32_t i = 0;
    for (const auto& e : seq) {
      if (e == element) return i;
      ++i;
    }
    return -1;
  }
  template <typename Seq, typename T = typename Seq::value_type>
  static int32_t IndexOfEx(const Seq& seq, const JudgeDelegate<T>& condition) {
    if (!condition) return -1;
    int32_t i = 0;
    for (const auto& e : seq) {
      if (condition(e)) return i;
      ++i;
    }
    return -1;
  }
  template <typename Seq, typename T = typename Seq::value_type>
  static std::string ToStringEx(const Seq* seq, const std::string& name, const ToStringDelegate<T>& toString = {}) {
    std::string out = name + " = {\n";
    if (seq)
      for (const auto& e : *seq) out += "\t" + (toString ? toString(e) : Text(e)) + ",\n";
    return out + "}";
  }

 private:
  static std::string Text(const std::string& s) { return s; }
  template <typename T>
  static std::string Text(const T& v) {
    return std::to_string(v);
  }
};

struct ArrayExtensions {
  template <typename T>
  static std::vector<T> Append(const std::vector<T>& array, T element) {
    std::vector<T> out(array);
    out.push_back(std::move(element));
    return out;
  }
  template <typename T, typename Seq>
  static std::vector<T> AppendEnumerable(const std::vector<T>& array, const Seq& seq) {
    std::vector<T> out(array);
    out.insert(out.end(), seq.begin(), seq.end());
    return out;
  }
  template <typename T>
  static std::vector<T> ToList(const std::vector<T>* array) {
    return array ? *array : std::vector<T>{};
  }
  template <typename T>
  static T GetWithDefault(const std::vector<T>* array, int32_t index, T def) {
    if (!array || index < 0 || static_cast<size_t>(index) >= array->size()) return def;
    return (*array)[static_cast<size_t>(index)];
  }
};

struct ListExtensions {
  template <typename T, typename Seq>
  static std::vector<T>& Append(std::vector<T>& list, const Seq& seq) {
    list.insert(list.end(), seq.begin(), seq.end());
    return list;
  }
};

struct DictionaryExtensions {
  template <typename Map, typename K, typename V = typename Map::mapped_type>
  static V GetDefault(const Map* dict, const K& key, V defval) {
    if (!dict) return defval;
    auto it = dict->find(key);
    return it == dict->end() ? defval : it->second;
  }
  template <typename Map, typename K, typename V = typename Map::mapped_type>
  static V GetValue(const Map& dict, const K& key) {
    auto it = dict.find(key);
    return it == dict.end() ? V{} : it->second;
  }
};

}  // namespace Pluvex
