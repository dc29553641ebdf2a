// The keyed-collection display of the inspector.
#include "debug/objectview/GUIContainerTools.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"

namespace DataInspector {

namespace {
int64_t Now() { return engine::WallClock::NowUtcMs(); }
int64_t FloorSecond(int64_t ms) { return ms / 1000 - ((ms % 1000 != 0) && ms < 0); }
}  // namespace

std::unordered_map<std::string, GUIContainerTools::DictionaryGUIState>& GUIContainerTools::guiCache() {
  static std::unordered_map<std::string, DictionaryGUIState> cache;
  static bool hooked = (engine::Application::AddResetHook([] {
                          cache.clear();
                          lastCacheRecycleCheck = kLongAgo;
                        }),
                        true);
  (void)hooked;
  return cache;
}

Value GUIContainerTools::DictionaryGUIState::dict() const {
  if (!ptr) return Value::Null(type);
  if (owned) {
    auto strong = weakOwner.lock();
    if (!strong) return Value::Null(type);
    return Value(type, ptr, std::move(strong), true);
  }
  return Value(type, ptr, nullptr, true);
}

void GUIContainerTools::UpdateCheck() {
  int64_t now = Now();
  if (FloorSecond(now) == FloorSecond(lastCacheRecycleCheck)) return;
  lastCacheRecycleCheck = now;
  RemoveDeadCache();
}

void GUIContainerTools::RemoveDeadCache() {
  int64_t now = Now();
  auto& cache = guiCache();
  for (auto& [path, state] : cache)
    if (!state.IsAlive() && now - state.lastVisit > 1000) tempList.push_back(path);
  for (auto& p : tempList) cache.erase(p);
  tempList.clear();
}

GUIContainerTools::DictionaryGUIState& GUIContainerTools::GetOrCreateCachedState(const std::string& path, const Value& dict,
                                                                                IDictParser& parser) {
  auto& state = guiCache()[path];
  if (!state.HasReference() || state.ptr != dict.ptr()) {
    state.ptr = dict.ptr();
    state.type = dict.type();
    state.owned = static_cast<bool>(dict.owner());
    state.weakOwner = dict.owner();
  }
  state.parser = &parser;
  state.lastVisit = Now();
  return state;
}

void GUIContainerTools::ClearSearchInput(DictionaryGUIState& state) {
  if (!state.searchInput->text.empty()) {
    state.searchInput->text.clear();
    state.searchInput->changed = true;
  }
}

void GUIContainerTools::DrawSearchInput(DictionaryGUIState& state, const Inspector::Options& options) {
  if (!state.searchInput) state.searchInput = std::make_unique<SearchInputState>();
  auto& s = *state.searchInput;
  if (state.Size() < options.showSearchAtSize) {
    ClearSearchInput(state);
    return;
  }
  int64_t now = Now();
  std::string text;
  {
    GUIEditorIndent indent;
    GUIHorizontal row;
    text = GUITools::TextField("Search: ", std::optional<std::string>(s.text)).value_or("");
  }
  if (text != s.text) {
    s.text = text;
    s.lastTextChange = now;
    if (!s.inputStart) s.inputStart = now;
  } else if (std::llabs(now - s.lastTextChange) > 500) {
    s.inputStart.reset();
  }
  if (s.text != s.filter) {
    if (s.inputStart && (std::llabs(now - s.lastFilterChange) <= 1000 || std::llabs(now - *s.inputStart) <= 1000)) {
      s.changed = false;
    } else {
      s.filter = s.text;
      s.changed = true;
      s.lastFilterChange = Now();
    }
  } else {
    s.changed = false;
  }
}

bool GUIContainerTools::ArrayEqual(const std::vector<Value>& l, const std::vector<Value>& r) {
  if (l.size() != r.size()) return false;
  for (size_t i = 0; i < l.size(); ++i)
    if (!l[i].Equals(r[i])) return false;
  return true;
}

bool GUIContainerTools::IsKeyChanged(DictionaryGUIState& state, const Inspector::Options& options) {
  return !ArrayEqual(state.Keys(options), state.display->keys);
}

void GUIContainerTools::RebuildDisplayIfNeed(DictionaryGUIState& state, const Inspector::Options& options) {
  if (state.display) {
    if (!GUITools::gui().IsLayoutEvent()) return;
    bool need = (state.searchInput && state.searchInput->changed) || state.display->bucketSize != options.listBucketSize ||
                state.display->sort != options.sortFields || IsKeyChanged(state, options);
    if (!need) return;
  }
  auto d = std::make_unique<DictionaryDisplay>();
  d->keys = state.Keys(options);
  d->bucketSize = options.listBucketSize;
  d->sort = options.sortFields;
  bool noSearch = !state.searchInput || state.searchInput->text.empty();
  d->resultKeys = noSearch ? d->keys : FilterKeys(d->keys, *state.searchInput);
  if (options.sortFields) d->resultKeys = Sorted(d->resultKeys);
  state.display = std::move(d);
}

std::vector<Value> GUIContainerTools::FilterKeys(const std::vector<Value>& keys, const SearchInputState& search) {
  if (search.filter.empty()) return keys;
  std::vector<Value> out;
  for (auto& k : keys)
    if (k.HasValue() && k.ToString().find(search.filter) != std::string::npos) out.push_back(k);
  return out;
}

std::vector<Value> GUIContainerTools::Sorted(const std::vector<Value>& keys) {
  if (keys.empty()) return keys;
  std::vector<Value> out = keys;
  const Value& first = keys[0];
  bool natural = first.HasValue() && (first.type()->isPrimitive || first.type()->kind == Reflection::TypeKind::String);
  if (natural && std::all_of(keys.begin(), keys.end(), [&](const Value& k) { return TypeTools::Comparable(first, k); })) {
    std::stable_sort(out.begin(), out.end(), [](const Value& a, const Value& b) { return TypeTools::Less(a, b); });
    return out;
  }
  std::stable_sort(out.begin(), out.end(), [](const Value& a, const Value& b) { return a.ToString() < b.ToString(); });
  return out;
}

std::string GUIContainerTools::CutName(const std::string& textIn) {
  std::string text;
  text.reserve(textIn.size());
  for (char c : textIn)
    if (c != '\n') text += c;
  // Cut by characters, not bytes, so a cut never splits one.
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  if (starts.size() < 28) return text;
  return text.substr(0, starts[12]) + "..." + text.substr(starts[starts.size() - 12]);
}

std::string GUIContainerTools::CutName(const Value& key) { return CutName(key.ToString()); }

std::string GUIContainerTools::FormatKeyRange(const Value& begin, const Value&) { return CutName(begin) + ", ..."; }

bool GUIContainerTools::InspectElement(Inspector& inspector, const std::string& path, const Value& key,
                                       DictionaryGUIState& state, const TypeInfo* dictValueType) {
  Value value = state.Get(key);
  const TypeInfo* type = value.HasValue() ? value.type() : dictValueType;
  std::string text = key.ToString();
  // A plain value is a copy: an edit inside it is stored back even when its handle stays the same.
  return inspector.Inspect(CutName(text), path + "." + text, value, type, nullptr, [&](const Value& v) {
    if (v.ptr() != value.ptr() || (v.HasValue() && !v.IsReference())) state.Set(key, v);
  });
}

bool GUIContainerTools::Traversal(Inspector& inspector, const std::string& path, DictionaryGUIState& state, int32_t start,
                                  int32_t end) {
  int32_t a = std::max(state.display->bucketSize, 2);
  const TypeInfo* valueType = state.ValueType();
  bool changed = false;
  if (end - start <= a) {
    for (int32_t i = start; i < end; ++i) {
      // The display may be rebuilt by a nested draw; keep the key alive.
      Value key = state.display->resultKeys[static_cast<size_t>(i)];
      changed |= InspectElement(inspector, path, key, state, valueType);
    }
    return changed;
  }
  int64_t c = a;
  while (c * a < end - start) c *= a;
  for (int64_t g = start; g < end; g += c) {
    int32_t gEnd = static_cast<int32_t>(std::min<int64_t>(g + c, end));
    const Value& first = state.display->resultKeys[static_cast<size_t>(g)];
    const Value& last = state.display->resultKeys[static_cast<size_t>(gEnd - 1)];
    std::string groupPath = path + "[" + first.ToString() + "~" + last.ToString() + "]";
    bool open = GUITools::Foldout(inspector.IsFoldout(groupPath), FormatKeyRange(first, last));
    inspector.isFoldout[groupPath] = open;
    if (open) {
      GUIEditorIndent indent;
      changed |= Traversal(inspector, path, state, static_cast<int32_t>(g), gEnd);
    }
  }
  return changed;
}

bool GUIContainerTools::EditDict(Inspector& inspector, const std::string& path, const Value& dict, IDictParser& parser) {
  UpdateCheck();
  auto& state = GetOrCreateCachedState(path, dict, parser);
  DrawSearchInput(state, inspector.options);
  RebuildDisplayIfNeed(state, inspector.options);
  return Traversal(inspector, path, state, 0, static_cast<int32_t>(state.display->resultKeys.size()));
}

}  // namespace DataInspector
