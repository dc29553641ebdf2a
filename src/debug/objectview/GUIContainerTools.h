// The shared display of keyed collections: per-path state with a search field, filtered and sorted keys, long key
// lists cut into nested fold-out groups, one row per shown entry, and edited elements written back.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "debug/objectview/ObjectView.h"

namespace DataInspector {

class GUIContainerTools {
 public:
  class IDictParser {
   public:
    virtual ~IDictParser() = default;
    virtual int32_t Size(const Value& collection) = 0;
    virtual std::vector<Value> Keys(const Inspector::Options& options, const Value& collection) = 0;
    virtual Value Get(const Value& dict, const Value& key) = 0;
    virtual void Set(const Value& dict, const Value& key, const Value& value) = 0;
    virtual const TypeInfo* ValueType(const Value& dict) = 0;
    virtual bool Resizable(const Value& collection) = 0;
    virtual Value Resize(const Value& collection, int32_t size) = 0;
  };

  struct SearchInputState {
    std::string text;
    std::optional<int64_t> inputStart;  // none while the user is not typing
    int64_t lastTextChange = kLongAgo;
    int64_t lastFilterChange = kLongAgo;
    std::string filter;
    bool changed = false;
  };

  struct DictionaryDisplay {
    int32_t bucketSize = 0;
    bool sort = false;
    std::vector<Value> keys;
    std::vector<Value> resultKeys;
  };

  // The collection is held weakly: an owned one through its owner, a borrowed one by its address only.
  struct DictionaryGUIState {
    std::weak_ptr<void> weakOwner;
    void* ptr = nullptr;
    const TypeInfo* type = nullptr;
    bool owned = false;
    IDictParser* parser = nullptr;
    int64_t lastVisit = 0;
    std::unique_ptr<SearchInputState> searchInput;
    std::unique_ptr<DictionaryDisplay> display;

    bool HasReference() const { return ptr != nullptr; }
    bool IsAlive() const { return ptr && owned && !weakOwner.expired(); }
    Value dict() const;
    int32_t Size() const { return parser->Size(dict()); }
    std::vector<Value> Keys(const Inspector::Options& o) const { return parser->Keys(o, dict()); }
    Value Get(const Value& key) const { return parser->Get(dict(), key); }
    void Set(const Value& key, const Value& value) const { parser->Set(dict(), key, value); }
    const TypeInfo* ValueType() const { return parser->ValueType(dict()); }
    bool Resizeable() const { return parser->Resizable(dict()); }
    Value Resize(int32_t size) const { return parser->Resize(dict(), size); }
  };

  static constexpr int64_t kLongAgo = INT64_MIN / 4;

  static bool EditDict(Inspector& inspector, const std::string& path, const Value& dict, IDictParser& parser);

  static void UpdateCheck();
  static void RemoveDeadCache();
  static DictionaryGUIState& GetOrCreateCachedState(const std::string& path, const Value& dict, IDictParser& parser);
  static void DrawSearchInput(DictionaryGUIState& state, const Inspector::Options& options);
  static void ClearSearchInput(DictionaryGUIState& state);
  static void RebuildDisplayIfNeed(DictionaryGUIState& state, const Inspector::Options& options);
  static bool IsKeyChanged(DictionaryGUIState& state, const Inspector::Options& options);
  static bool ArrayEqual(const std::vector<Value>& l, const std::vector<Value>& r);
  static std::vector<Value> FilterKeys(const std::vector<Value>& keys, const SearchInputState& search);
  static std::vector<Value> Sorted(const std::vector<Value>& keys);
  static bool Traversal(Inspector& inspector, const std::string& path, DictionaryGUIState& state, int32_t start, int32_t end);
  static bool InspectElement(Inspector& inspector, const std::string& path, const Value& key, DictionaryGUIState& state,
                             const TypeInfo* dictValueType);
  static std::string FormatKeyRange(const Value& begin, const Value& end);
  static std::string CutName(const Value& key);
  static std::string CutName(const std::string& text);

  static std::unordered_map<std::string, DictionaryGUIState>& guiCache();

 private:
  static inline int64_t lastCacheRecycleCheck = kLongAgo;
  static inline std::vector<std::string> tempList;
};

}  // namespace DataInspector
