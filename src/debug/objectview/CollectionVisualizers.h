// The visualizers of collections: arrays, lists, dictionaries, the static members of a type, and hash sets.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "debug/objectview/GUIContainerTools.h"

namespace DataInspector {

class CollectionVisualizerBase : public VisualizerBase, public GUIContainerTools::IDictParser {
 public:
  bool HasChildren() override { return true; }
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
  bool InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo* type) override;

  std::vector<Value> Keys(const Inspector::Options& options, const Value& collection) override = 0;
  Value Get(const Value& dict, const Value& key) override = 0;
  void Set(const Value& dict, const Value& key, const Value& value) override = 0;
  const TypeInfo* ValueType(const Value&) override { return nullptr; }
  virtual bool ShowSize() { return true; }
  int32_t Size(const Value&) override { return 0; }
  bool Resizable(const Value&) override { return false; }
  Value Resize(const Value& collection, int32_t) override { return collection; }
};

// Indexed sequences (vectors, and the save's lists): the shared parts.
class SequenceVisualizer : public CollectionVisualizerBase {
 public:
  int32_t Size(const Value& c) override;
  std::vector<Value> Keys(const Inspector::Options& options, const Value& collection) override;
  Value Get(const Value& dict, const Value& key) override;
  void Set(const Value& dict, const Value& key, const Value& value) override;
  bool Resizable(const Value&) override { return true; }
};

class ArrayVisualizer : public SequenceVisualizer {
 public:
  const TypeInfo* ValueType(const Value& dict) override;
  Value Resize(const Value& collection, int32_t size) override;
  bool HasCustomCreator(const TypeInfo*, const TypeInfo*) override { return true; }
  Value CustomCreateInstance(const TypeInfo* type, const TypeInfo* mark) override;
};

class ListVisualizer : public SequenceVisualizer {
 public:
  const TypeInfo* ValueType(const Value& dict) override;
  Value Resize(const Value& collection, int32_t size) override;
};

class DictionaryVisualizer : public CollectionVisualizerBase {
 public:
  int32_t Size(const Value& c) override;
  std::vector<Value> Keys(const Inspector::Options& options, const Value& collection) override;
  Value Get(const Value& dict, const Value& key) override;
  void Set(const Value& dict, const Value& key, const Value& value) override;
  const TypeInfo* ValueType(const Value& dict) override;
};

class StaticVisualizer : public CollectionVisualizerBase {
 public:
  struct Flags {
    bool nonPublic = false;
    bool operator==(const Flags&) const = default;
  };
  struct TypeData {
    Flags flags;
    bool hasProperties = false;
    bool built = false;
    std::vector<std::string> memberNames;
    std::unordered_map<std::string, const MemberInfo*> members;
  };
  static std::unordered_map<const TypeInfo*, TypeData>& cached();

  bool ShowSize() override { return false; }
  std::vector<Value> Keys(const Inspector::Options& options, const Value& collection) override;
  Value Get(const Value& dict, const Value& key) override;
  void Set(const Value& dict, const Value& key, const Value& value) override;

  static TypeData& GetMembers(const TypeInfo* type, const Inspector::Options& options);
  static void UpdateMembers(const TypeInfo* type, TypeData& data, Flags flags, bool properties);
};

class HashSetVisualizer : public VisualizerBase {
 public:
  bool HasChildren() override { return true; }
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
  bool InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo* type) override;
};

}  // namespace DataInspector
