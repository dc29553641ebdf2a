// The collection visualizers.
#include "debug/objectview/CollectionVisualizers.h"

#include <algorithm>

namespace DataInspector {

using Reflection::TypeOf;

bool CollectionVisualizerBase::InspectSelf(Inspector&, const std::string&, Value& data, const TypeInfo*) {
  if (data.IsNull())
    GUITools::gui().Label("null", 0);
  else if (ShowSize())
    GUITools::gui().Label("Count: " + std::to_string(Size(data)), 0);
  GUITools::gui().FlexibleSpace();
  return false;
}

bool CollectionVisualizerBase::InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo*) {
  if (data.IsNull()) return false;
  if (Resizable(data)) {
    int32_t size = Size(data);
    int32_t next = std::max(0, GUITools::IntField("Size", size));
    if (next != size) {
      data = Resize(data, next);
      return true;
    }
  }
  return GUIContainerTools::EditDict(inspector, path, data, *this);
}

// ----- sequences -------------------------------------------------------------------------------------------
int32_t SequenceVisualizer::Size(const Value& c) { return c.HasValue() && c.type()->collection.size ? c.type()->collection.size(c) : 0; }

std::vector<Value> SequenceVisualizer::Keys(const Inspector::Options&, const Value& c) {
  return c.HasValue() && c.type()->collection.keys ? c.type()->collection.keys(c) : std::vector<Value>{};
}

Value SequenceVisualizer::Get(const Value& dict, const Value& key) { return dict.type()->collection.get(dict, key); }

void SequenceVisualizer::Set(const Value& dict, const Value& key, const Value& value) { dict.type()->collection.set(dict, key, value); }

const TypeInfo* ArrayVisualizer::ValueType(const Value& dict) { return dict.HasValue() ? dict.type()->ElementType() : nullptr; }

Value ArrayVisualizer::Resize(const Value& collection, int32_t size) { return TypeTools::ResizeArray(collection, size); }

Value ArrayVisualizer::CustomCreateInstance(const TypeInfo* type, const TypeInfo*) {
  if (!type || !type->create) throw NotImplementedError(type ? type->fullName : "null");
  return type->create();
}

const TypeInfo* ListVisualizer::ValueType(const Value& dict) {
  return dict.HasValue() ? TypeTools::FindGenericParamType(dict.type(), &TypeOf<Reflection::ListDefinition>(), 0) : nullptr;
}

Value ListVisualizer::Resize(const Value& collection, int32_t size) {
  collection.type()->collection.resizeInPlace(collection, size);
  return collection;
}

// ----- dictionaries ------------------------------------------------------------------------------------------
int32_t DictionaryVisualizer::Size(const Value& c) { return c.HasValue() && c.type()->collection.size ? c.type()->collection.size(c) : 0; }

std::vector<Value> DictionaryVisualizer::Keys(const Inspector::Options&, const Value& c) {
  if (c.IsNull() || !c.type()->collection.keys) return {};
  auto keys = c.type()->collection.keys(c);
  TypeTools::TrySort(keys);
  return keys;
}

Value DictionaryVisualizer::Get(const Value& dict, const Value& key) { return dict.type()->collection.get(dict, key); }

void DictionaryVisualizer::Set(const Value& dict, const Value& key, const Value& value) { dict.type()->collection.set(dict, key, value); }

const TypeInfo* DictionaryVisualizer::ValueType(const Value& dict) {
  return dict.HasValue() ? TypeTools::FindGenericParamType(dict.type(), &TypeOf<Reflection::DictionaryDefinition>(), 1) : nullptr;
}

// ----- the static members of a type --------------------------------------------------------------------------
std::unordered_map<const TypeInfo*, StaticVisualizer::TypeData>& StaticVisualizer::cached() {
  static std::unordered_map<const TypeInfo*, TypeData> c;
  return c;
}

void StaticVisualizer::UpdateMembers(const TypeInfo* type, TypeData& data, Flags flags, bool properties) {
  data.flags = flags;
  data.hasProperties = properties;
  data.built = true;
  data.memberNames.clear();
  data.members.clear();
  auto take = [&](bool wantProperty) {
    for (auto& m : type->members) {
      if (!m.isStatic || m.isProperty != wantProperty || (!m.isPublic && !flags.nonPublic)) continue;
      data.memberNames.push_back(m.name);
      data.members[m.name] = &m;
    }
  };
  take(false);
  if (properties) take(true);
}

StaticVisualizer::TypeData& StaticVisualizer::GetMembers(const TypeInfo* type, const Inspector::Options& options) {
  auto& data = cached()[type];
  Flags flags{options.showNonPublicFields};
  if (!data.built || !(data.flags == flags) || data.hasProperties != options.showProperties)
    UpdateMembers(type, data, flags, options.showProperties);
  return data;
}

std::vector<Value> StaticVisualizer::Keys(const Inspector::Options& options, const Value& collection) {
  if (collection.IsNull()) return {};
  std::vector<Value> keys;
  for (auto& n : GetMembers(collection.As<const TypeInfo*>(), options).memberNames) keys.push_back(Value::Box<std::string>(n));
  return keys;
}

Value StaticVisualizer::Get(const Value& dict, const Value& key) {
  auto it = cached().find(dict.As<const TypeInfo*>());
  if (it == cached().end()) return Value();
  auto m = it->second.members.find(key.As<std::string>());
  if (m == it->second.members.end()) return Value();
  const MemberInfo& member = *m->second;
  if (!member.get) return Value::Box<std::string>("not readable");
  if (!member.isProperty) return member.get(Value());
  try {
    return member.get(Value());
  } catch (...) {
    return Value::Box<std::string>("read failed");
  }
}

void StaticVisualizer::Set(const Value& dict, const Value& key, const Value& value) {
  auto it = cached().find(dict.As<const TypeInfo*>());
  if (it == cached().end()) return;
  auto m = it->second.members.find(key.As<std::string>());
  if (m == it->second.members.end() || !m->second->set) return;
  try {
    m->second->set(Value(), value);
  } catch (...) {
    if (!m->second->isProperty) throw;
  }
}

// ----- hash sets ---------------------------------------------------------------------------------------------
bool HashSetVisualizer::InspectSelf(Inspector&, const std::string&, Value& data, const TypeInfo*) {
  if (data.HasValue() && data.type()->collection.keys)
    GUITools::gui().Label("Count: " + std::to_string(TypeTools::GetValueEx<int32_t>(data, "Count")), 0);
  return false;
}

bool HashSetVisualizer::InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo*) {
  if (data.IsNull() || !data.type()->collection.keys) return false;
  const TypeInfo* elementType = TypeTools::FindGenericParamType(data.type(), &TypeOf<Reflection::HashSetDefinition>(), 0);
  bool changed = false;
  int32_t i = 0;
  for (auto& e : data.type()->collection.keys(data)) {
    std::string n = std::to_string(i++);
    changed |= inspector.Inspect(n, path + "." + n, e, e.HasValue() ? e.type() : elementType);
  }
  return changed;
}

}  // namespace DataInspector
