// The inspector core: the visualizer registry and its choice by type, one entry's row, fold-outs and write-back.
#include "debug/objectview/ObjectView.h"

#include "debug/objectview/CollectionVisualizers.h"
#include "debug/objectview/ValueVisualizers.h"
#include "engine/core/Log.h"
#include "engine/routines/AnimationCurve.h"

namespace DataInspector {

using Reflection::TypeKind;
using Reflection::TypeOf;

// ----- the visualizer contract -------------------------------------------------------------------------------
bool VisualizerBase::HasCustomCreator(const TypeInfo*, const TypeInfo*) { return false; }
std::optional<std::string> VisualizerBase::GetLabelPostfix(Inspector&, const Value&, const TypeInfo*) { return std::nullopt; }
bool VisualizerBase::InspectSelf(Inspector&, const std::string&, Value&, const TypeInfo*) {
  GUITools::gui().FlexibleSpace();
  return false;
}
// With false, the entry is drawn as a single row without a fold-out, and InspectChildren is not
// called.
bool VisualizerBase::HasChildren() { return false; }
bool VisualizerBase::AlwaysShowChildren() { return false; }
bool VisualizerBase::InspectChildren(Inspector&, const std::string&, Value&, const TypeInfo*) { return false; }
// Reached when a visualizer claims a custom creator but does not override this.
// CreateClassInstance catches the error, logs it and yields a null.
Value VisualizerBase::CustomCreateInstance(const TypeInfo*, const TypeInfo*) {
  throw NotImplementedError("The method or operation is not implemented.");
}

// Stores the income and tells whether that was a change. From 5 to 5 gives false, from 5 to 7
// true, from null to 7 true, and from null to null false.
bool VisualizerBase::ApplyValueIfNotEqual(Value& data, const Value& income) {
  if (data.HasValue()) {
    // Compared before the assignment, which would otherwise make the two equal.
    bool differ = !data.Equals(income);
    data = income;
    return differ;
  }
  if (income.IsNull()) return false;
  data = income;
  return true;
}

// ----- the inspector -----------------------------------------------------------------------------------------
tsl::ordered_map<std::string, std::function<void(Inspector&)>>& Inspector::OnRegisterDefaultVisualizers() {
  // Created on first use, so static initialisers in other files can add actions whatever order
  // they run in. An inspector constructed earlier does not pick up actions added later.
  static tsl::ordered_map<std::string, std::function<void(Inspector&)>> actions;
  return actions;
}

Inspector::Inspector() { RegisterDefaultVisualizers(); }

// Refuses a second rule for a type and keeps the first, unlike SetVisualizer, which replaces.
void Inspector::AddRule(const TypeInfo* type, VisualizerPtr v) {
  if (!rules.emplace(type, std::move(v)).second)
    throw std::invalid_argument("An item with the same key has already been added. Key: " + type->fullName);
}

void Inspector::RegisterDefaultVisualizers() {
  // These three are kept outside the rule maps because they are chosen by the kind of type or as
  // the fallback, not by a key.
  primitiveAndNullVisualizer = std::make_shared<PrimitiveVisualizer>();
  compositeVisualizer = std::make_shared<CompositeVisualizer>();
  enumVisualizer = std::make_shared<EnumVisualizer>();

  AddRule(&TypeOf<const TypeInfo*>(), std::make_shared<StaticVisualizer>());
  AddRule(&TypeOf<std::string>(), std::make_shared<StringVisualizer>());
  AddRule(&TypeOf<Reflection::MulticastDelegate>(), std::make_shared<MulticastDelegateVisualizer>());
  AddRule(&TypeOf<Reflection::DateTime>(), std::make_shared<DateTimeVisualizer>());
  AddRule(&TypeOf<Reflection::TimeSpan>(), std::make_shared<TimeSpanVisualizer>());
  AddRule(&TypeOf<Reflection::ArrayBase>(), std::make_shared<ArrayVisualizer>());
  // Keyed by a generic definition, so one rule can serve lists of different element types through
  // the genericDefinition checks in the searches below.
  AddRule(&TypeOf<Reflection::ListDefinition>(), std::make_shared<ListVisualizer>());
  AddRule(&TypeOf<Reflection::IDictionary>(), std::make_shared<DictionaryVisualizer>());
  AddRule(&TypeOf<Reflection::HashSetDefinition>(), std::make_shared<HashSetVisualizer>());
  AddRule(&TypeOf<engine::Object>(), std::make_shared<HostObjectVisualizer>());
  // The seven types share one visualizer object, so any state it held would be common to them.
  auto hostType = std::make_shared<HostTypeVisualizer>();
  for (const TypeInfo* t : {&TypeOf<engine::Color>(), &TypeOf<engine::Vector2>(), &TypeOf<engine::Vector3>(),
                            &TypeOf<engine::Vector4>(), &TypeOf<engine::Bounds>(), &TypeOf<engine::Rect>(),
                            &TypeOf<engine::AnimationCurve>()})
    AddRule(t, hostType);

  // Keyed by the attribute's type. Such a rule is consulted when an entry carries a mark, not when
  // its type is searched.
  markRules[&TypeOf<UnixTimestampAttribute>()] = std::make_shared<UnixTimeStampVisualizer>();

  // Runs last so that an action can replace or remove a default. At construction the cache is
  // still empty, so the setup check lets it.
  for (auto& [name, action] : OnRegisterDefaultVisualizers()) action(*this);
}

// Choices are cached per type, and a rule changed afterwards would not reach types already cached.
// The cache gets its first entry at the first unmarked lookup of a non-null type.
void Inspector::AssertValidSetupState() const {
  if (!cachedVisualizer.empty()) throw std::logic_error("Can not setup visualizer after Inspect()");
}

// Finds exact keys only, without the search through bases and interfaces that drawing uses.
VisualizerPtr Inspector::GetVisualizer(const TypeInfo* type) {
  if (!type) throw ArgumentNullError("type");
  if (auto it = rules.find(type); it != rules.end()) return it->second;
  if (auto it = markRules.find(type); it != markRules.end()) return it->second;
  throw std::out_of_range("The given key '" + type->fullName + "' was not present in the dictionary.");
}

void Inspector::SetVisualizer(const TypeInfo* type, VisualizerPtr income) {
  if (!type) throw ArgumentNullError("type");
  if (!income) throw ArgumentNullError("income");
  AssertValidSetupState();
  // Marks and data types live in separate maps, so the kind of the key decides where the
  // visualizer goes.
  if (type->isMark || type->Implements(TypeOf<IMark>()))
    markRules[type] = std::move(income);
  else
    rules[type] = std::move(income);
}

void Inspector::RemoveVisualizer(const TypeInfo* type) {
  if (!type) throw ArgumentNullError("type");
  AssertValidSetupState();
  rules.erase(type);
  markRules.erase(type);
}

// The three special visualizers stay, so values can still be drawn: those neither primitive nor
// enum fall to the composite one.
void Inspector::RemoveAllVisualizers() {
  AssertValidSetupState();
  rules.clear();
  markRules.clear();
}

namespace {
const char* KindName(Inspector::SpecialVisualizer kind) {
  switch (kind) {
    case Inspector::SpecialVisualizer::PrimitiveAndNull: return "PrimitiveAndNull";
    case Inspector::SpecialVisualizer::Enum: return "Enum";
    case Inspector::SpecialVisualizer::Composite: return "Composite";
  }
  return nullptr;
}
}  // namespace

VisualizerPtr Inspector::GetSpecialVisualizer(SpecialVisualizer kind) {
  switch (kind) {
    case SpecialVisualizer::PrimitiveAndNull: return primitiveAndNullVisualizer;
    case SpecialVisualizer::Enum: return enumVisualizer;
    case SpecialVisualizer::Composite: return compositeVisualizer;
  }
  throw NotImplementedError(std::to_string(static_cast<int32_t>(kind)));
}

void Inspector::SetSpecialVisualizer(SpecialVisualizer kind, VisualizerPtr income) {
  if (!income) throw ArgumentNullError("income");
  AssertValidSetupState();
  switch (kind) {
    case SpecialVisualizer::PrimitiveAndNull: primitiveAndNullVisualizer = std::move(income); return;
    case SpecialVisualizer::Enum: enumVisualizer = std::move(income); return;
    case SpecialVisualizer::Composite: compositeVisualizer = std::move(income); return;
  }
  const char* n = KindName(kind);
  throw NotImplementedError(n ? n : std::to_string(static_cast<int32_t>(kind)));
}

// At each level the exact type is tried before its generic definition, and both before the base,
// so the nearest rule wins. Under the default rules RoomManager has none of its own and gets the
// one for engine::Object.
VisualizerPtr Inspector::FindBaseTypeVisualizer(const TypeInfo* type) {
  for (const TypeInfo* t = type; t; t = t->base) {
    if (auto it = rules.find(t); it != rules.end()) return it->second;
    if (t->genericDefinition)
      if (auto it = rules.find(t->genericDefinition); it != rules.end()) return it->second;
  }
  return nullptr;
}

// Interfaces of the most derived type are tried first, in their listed order, and the first match
// wins.
VisualizerPtr Inspector::FindInterfaceVisualizer(const TypeInfo* type) {
  for (const TypeInfo* t = type; t; t = t->base)
    for (const TypeInfo* i : t->interfaces) {
      if (auto it = rules.find(i); it != rules.end()) return it->second;
      if (i->genericDefinition)
        if (auto it = rules.find(i->genericDefinition); it != rules.end()) return it->second;
    }
  return nullptr;
}

// The order is the priority. Primitives and enums return before the rules are read, so a rule set
// for such a type has no effect here. A rule on a base class beats one on an interface, and the
// composite visualizer takes what is left.
VisualizerPtr Inspector::FindVisualizor(const TypeInfo* type) {
  if (type->isPrimitive) return primitiveAndNullVisualizer;
  if (type->IsEnum()) return enumVisualizer;
  if (auto it = rules.find(type); it != rules.end()) return it->second;
  if (auto v = FindBaseTypeVisualizer(type)) return v;
  if (auto v = FindInterfaceVisualizer(type)) return v;
  return compositeVisualizer;
}

// A mark overrides the type and has no fallback: an unregistered one throws. Without a mark, a
// null type gets the null visualizer, and other types are searched once and then served from the
// cache.
VisualizerPtr Inspector::GetVisualizer(const TypeInfo* type, const TypeInfo* mark) {
  if (mark) {
    if (auto it = markRules.find(mark); it != markRules.end()) return it->second;
    throw NotImplementedError(mark->fullName);
  }
  if (!type) return primitiveAndNullVisualizer;
  if (auto it = cachedVisualizer.find(type); it != cachedVisualizer.end()) return it->second;
  auto v = FindVisualizor(type);
  cachedVisualizer.emplace(type, v);
  return v;
}

// A failed creation is logged and becomes a null of the same type, so the rest of the pass can
// still be drawn.
Value Inspector::CreateClassInstance(const TypeInfo* type, VisualizerBase& visualizer, const TypeInfo* mark) {
  try {
    if (visualizer.HasCustomCreator(type, mark)) return visualizer.CustomCreateInstance(type, mark);
    return TypeTools::CreateInstance(*type);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
    return Value::Null(type);
  }
}

bool Inspector::Inspect(const std::string& name, const std::string& path, Value data, const TypeInfo* type,
                        const TypeInfo* mark, const std::function<void(const Value&)>& OnValueChanged) {
  // Visualizers call Inspect again for their children. Those calls skip the setup, and the guard
  // clears the flag at the end of the outermost call, also when it throws.
  if (inInspector) return InspectInternal(name, path, data, type, mark, OnValueChanged);
  struct Outermost {
    Inspector& self;
    explicit Outermost(Inspector& s) : self(s) {
      self.inInspector = true;
      GUITools::Setup();
    }
    ~Outermost() { self.inInspector = false; }
  } guard(*this);
  return InspectInternal(name, path, data, type, mark, OnValueChanged);
}

bool Inspector::InspectInternal(const std::string& name, const std::string& path, Value& data, const TypeInfo* type,
                                const TypeInfo* mark, const std::function<void(const Value&)>& OnValueChanged) {
  // The run-time type replaces the declared one. A null keeps the declared type, which is what the
  // create button needs.
  if (data.HasValue()) type = data.type();
  GUITools::SetLabelWidth(options.labelWidth);
  VisualizerPtr visualizer = GetVisualizer(type, mark);
  if (!visualizer) return false;
  std::string label = name;
  if (auto postfix = visualizer->GetLabelPostfix(*this, data, type)) label += *postfix;

  bool changed = false;
  if (!visualizer->HasChildren()) {
    changed = InspectRoot(label, type, data, *visualizer, mark);
  } else {
    bool alwaysShow;
    bool open = false;
    // An always-shown entry directly under another always-shown one gets a fold-out instead. That
    // entry then pushes false, so the level below may show itself again. Without this, an object
    // leading back to itself through such visualizers would expand without end.
    if ((!parentIsAlwaysShow.empty() && parentIsAlwaysShow.top()) || !visualizer->AlwaysShowChildren()) {
      GUIHorizontal row;
      {
        // The column narrows as the indent grows: a label width of 200 with an offset of 15 at
        // level 2 leaves 170.
        GUIHorizontal foldoutColumn(static_cast<float>(options.labelWidth - options.indentOffset * GUITools::GetIndentLevel()));
        open = GUITools::Foldout(IsFoldout(path), label);
        // The open state is remembered by path, so two entries with the same path open and close
        // together.
        isFoldout[path] = open;
      }
      changed = InspectRoot(name, type, data, *visualizer, mark);
      alwaysShow = false;
    } else {
      changed = InspectRoot(name, type, data, *visualizer, mark);
      alwaysShow = true;
    }
    // Tested after the row is drawn, because its button may just have cleared or created the
    // value.
    if (data.HasValue() && (alwaysShow || open)) {
      parentIsAlwaysShow.push(alwaysShow);
      struct Pop {
        std::stack<bool>& s;
        // Popping in a destructor keeps the stack right when a child throws; a leftover entry
        // would change how later entries are shown.
        ~Pop() { s.pop(); }
      } pop{parentIsAlwaysShow};
      GUIEditorIndent indent;
      changed |= visualizer->InspectChildren(*this, path, data, type);
    }
  }
  // Called once, after the row and its children, with the final value. A change reported by the
  // children counts as a change of this entry too, which lets it be written back level by level.
  if (changed && OnValueChanged) OnValueChanged(data);
  return changed;
}

bool Inspector::InspectRoot(const std::string& name, const TypeInfo* type, Value& data, VisualizerBase& visualizer,
                            const TypeInfo* mark) {
  GUIHorizontal row;
  bool changed = visualizer.InspectSelf(*this, name, data, type);
  // Only class types can be null, so other types, and an entry with no type at all, get no create
  // or clear button.
  if (type && type->isClass) {
    if (data.HasValue()) {
      if (GUITools::gui().Button("-", 20, false)) {
        data = Value::Null(type);
        changed = true;
      }
    } else if (GUITools::gui().Button("+", 20, false)) {
      data = CreateClassInstance(type, visualizer, mark);
      changed = true;
    }
  }
  return changed;
}

}  // namespace DataInspector
