// The in-game memory inspector window and the profile window's inspecting routine: fixed roots, the inspector's
// options and one type whose name the tester types in.
#pragma once
#include <string>

#include "debug/objectview/ObjectView.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/LightmapSettings.h"
#include "engine/core/QualitySettings.h"

// The engine's setting classes, by their static members.
template <>
struct Reflection::Describe<engine::QualitySettings> {
  static void Fill(TypeInfo& t);
};
template <>
struct Reflection::Describe<engine::LightmapSettings> {
  static void Fill(TypeInfo& t);
};

namespace DataInspector {

// What both hosts hold and draw.
struct MemInspectorView {
  Inspector v;
  float scrollX = 0, scrollY = 0;
  std::string inputType = "Framework.Main";

  // Steps 2 to 5 of a pass: the vertical group, the scroll view and the roots; `last` is the final root's label.
  void Draw(const char* lastLabel, const Value& lastRoot);
  // A single-instance type's instance by its registered name; null when there is none.
  static Value InstanceOf(const std::string& typeName);
};

}  // namespace DataInspector

class MBCodeMemInspector : public engine::Behaviour {
 public:
  DataInspector::MemInspectorView view;

  void OnEnable() override;
  void OnDisable() override;
  // One GUI pass: the skin, then the roots; an error is logged and ends the pass.
  void OnGUI();

 private:
  engine::EventToken drawer_{};
  bool hooked_ = false;
};

class ProfileWindow : public engine::Behaviour {
 public:
  struct GUIStyle {
    int32_t fontSize = 0;
  };
  DataInspector::MemInspectorView view;
  std::optional<GUIStyle> _style;

  void Start() override { _style = GUIStyle{50}; }
  // The profiler host's drawing routine (its system is not used).
  void _CodeMemInspecting(void* profilerSys);
};
