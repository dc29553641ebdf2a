// The object inspector: a fold-out tree of any value's members, drawn by visualizers chosen per type, with edits
// written back from the innermost member to the value the caller passed.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <unordered_map>

#include <tsl/ordered_map.h>

#include "debug/objectview/GUITools.h"
#include "debug/objectview/TypeTools.h"

namespace DataInspector {

class Inspector;

using IMark = Reflection::IMark;
using UnixTimestampAttribute = Reflection::UnixTimestampAttribute;

// Draws and edits one kind of value; one instance serves every value of its kinds and keeps no per-value state.
class VisualizerBase {
 public:
  virtual ~VisualizerBase() = default;
  virtual bool HasCustomCreator(const TypeInfo* type, const TypeInfo* mark);
  virtual std::optional<std::string> GetLabelPostfix(Inspector& inspector, const Value& data, const TypeInfo* type);
  // Draws the rest of the value's own row; true when `data` changed.
  virtual bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type);
  virtual bool HasChildren();
  virtual bool AlwaysShowChildren();
  // Draws the member rows below the value's row; true when anything changed.
  virtual bool InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo* type);
  virtual Value CustomCreateInstance(const TypeInfo* type, const TypeInfo* mark);

 protected:
  // Stores `income` into `data` when they differ by value; true when it did.
  static bool ApplyValueIfNotEqual(Value& data, const Value& income);
};

using VisualizerPtr = std::shared_ptr<VisualizerBase>;

class Inspector {
 public:
  struct Options {
    int32_t labelWidth = 250;
    int32_t indentOffset = 15;
    int32_t listBucketSize = 30;
    int32_t showSearchAtSize = 10;
    bool showNonPublicFields = false;
    bool showStaticFields = false;
    bool showProperties = false;
    bool sortFields = false;
    REFLECT_FIELDS(Options, labelWidth, indentOffset, listBucketSize, showSearchAtSize, showNonPublicFields,
                   showStaticFields, showProperties, sortFields)
  };

  enum class SpecialVisualizer : int32_t { PrimitiveAndNull = 0, Enum = 1, Composite = 2 };

  // Set-up actions every new inspector runs at the end of its default registration, by name.
  static tsl::ordered_map<std::string, std::function<void(Inspector&)>>& OnRegisterDefaultVisualizers();

  Inspector();

  // Draws one entry under `path` and, when unfolded, its members; true when the value or anything below changed.
  bool Inspect(const std::string& name, const std::string& path, Value data, const TypeInfo* type = nullptr,
               const TypeInfo* mark = nullptr, const std::function<void(const Value&)>& OnValueChanged = {});

  VisualizerPtr GetVisualizer(const TypeInfo* type);
  void SetVisualizer(const TypeInfo* type, VisualizerPtr income);
  void RemoveVisualizer(const TypeInfo* type);
  void RemoveAllVisualizers();
  VisualizerPtr GetSpecialVisualizer(SpecialVisualizer kind);
  void SetSpecialVisualizer(SpecialVisualizer kind, VisualizerPtr income);

  static Value CreateClassInstance(const TypeInfo* type, VisualizerBase& visualizer, const TypeInfo* mark);

  Options options;
  std::unordered_map<std::string, bool> isFoldout;

  // The stored fold-out state of a path (closed when none).
  bool IsFoldout(const std::string& path) const {
    auto it = isFoldout.find(path);
    return it != isFoldout.end() && it->second;
  }
  size_t CachedVisualizerCount() const { return cachedVisualizer.size(); }

 private:
  void RegisterDefaultVisualizers();
  void AssertValidSetupState() const;
  VisualizerPtr GetVisualizer(const TypeInfo* type, const TypeInfo* mark);
  VisualizerPtr FindVisualizor(const TypeInfo* type);
  VisualizerPtr FindBaseTypeVisualizer(const TypeInfo* type);
  VisualizerPtr FindInterfaceVisualizer(const TypeInfo* type);
  bool InspectInternal(const std::string& name, const std::string& path, Value& data, const TypeInfo* type,
                       const TypeInfo* mark, const std::function<void(const Value&)>& OnValueChanged);
  bool InspectRoot(const std::string& name, const TypeInfo* type, Value& data, VisualizerBase& visualizer,
                   const TypeInfo* mark);
  void AddRule(const TypeInfo* type, VisualizerPtr v);

  std::unordered_map<const TypeInfo*, VisualizerPtr> cachedVisualizer;
  VisualizerPtr primitiveAndNullVisualizer;
  VisualizerPtr compositeVisualizer;
  VisualizerPtr enumVisualizer;
  std::unordered_map<const TypeInfo*, VisualizerPtr> rules;
  std::unordered_map<const TypeInfo*, VisualizerPtr> markRules;
  std::stack<bool> parentIsAlwaysShow;
  bool inInspector = false;
};

}  // namespace DataInspector
