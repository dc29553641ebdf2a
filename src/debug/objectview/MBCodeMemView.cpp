// The memory inspector hosts: the window drawn on every GUI pass, and the profile window's routine.
#include "debug/objectview/MBCodeMemView.h"

#include <imgui.h>

#include "debug/objectview/ImGuiGUI.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Screen.h"
#include "sdk/SDKManagerPack.h"
#include "sdk/util/DebugUtil.h"

// Describes static properties only, so no instance is needed. Each one pairs a getter with a
// setter, which sends an edit through the engine's own call.
void Reflection::Describe<engine::QualitySettings>::Fill(TypeInfo& t) {
  t.kind = TypeKind::Class;
  t.isClass = true;
  TypeBuilder<engine::QualitySettings> b(t);
  b.StaticProperty<int32_t>("qualityLevel", [] { return engine::QualitySettings::GetQualityLevel(); },
                            [](int32_t v) { engine::QualitySettings::SetQualityLevel(v); });
  b.StaticProperty<int32_t>("vSyncCount", [] { return engine::QualitySettings::vSyncCount(); },
                            [](int32_t v) { engine::QualitySettings::SetVSyncCount(v); });
}

void Reflection::Describe<engine::LightmapSettings>::Fill(TypeInfo& t) {
  t.kind = TypeKind::Class;
  t.isClass = true;
  TypeBuilder<engine::LightmapSettings> b(t);
  // The getter returns a copy of the vector, so adding or removing an entry reaches the engine
  // only when the whole vector is handed back through the setter.
  b.StaticProperty<std::vector<engine::LightmapData>>(
      "lightmaps", [] { return engine::LightmapSettings::lightmaps(); },
      [](std::vector<engine::LightmapData> v) { engine::LightmapSettings::SetLightmaps(std::move(v)); });
}

namespace DataInspector {

// An unknown name and a type without an instance getter both end in an empty Value, which the
// inspector draws as null.
Value MemInspectorView::InstanceOf(const std::string& typeName) {
  const TypeInfo* t = Reflection::TypeRegistry::Find(typeName);
  return t && t->instance ? t->instance() : Value();
}

void MemInspectorView::Draw(const char* lastLabel, const Value& lastRoot) {
  // Declared before the scroll view so that it is destroyed after it. The two groups therefore
  // close in nested order even when an Inspect call throws.
  GUIVertical vertical(static_cast<float>(engine::Screen::width()));
  GUIScroll scroll(scrollX, scrollY);
  // No callback is passed and the result is dropped, so an edit reaches the options only through
  // this reference.
  v.Inspect("Inspector Options", "options", Value::RefTo(v.options));
  inputType = GUITools::TextField("Input Type", std::optional<std::string>(inputType)).value_or("");
  // Looked up again on each pass, while the name is still being typed. A name that finds no type
  // gives an empty Value, drawn as a null row. The text also serves as the fold-out path, so
  // typing RoomManager shares its open state with the fixed root below.
  const TypeInfo* typed = Reflection::TypeRegistry::Find(inputType);
  v.Inspect(inputType, inputType, typed ? Value::OfType(*typed) : Value());
  v.Inspect("RoomManager", "RoomManager", InstanceOf("RoomManager"));
  v.Inspect("QualitySettings", "QualitySettings", Value::OfType(Reflection::TypeOf<engine::QualitySettings>()));
  v.Inspect(lastLabel, lastLabel, lastRoot);
}

}  // namespace DataInspector

// GUITools must already have a current GUI, as the skin is set on it before anything is drawn.
void MBCodeMemInspector::OnGUI() {
  try {
    DataInspector::GUITools::gui().SetSkin(32, {0, 0, 0, 1});
    view.Draw("UIManager", DataInspector::MemInspectorView::InstanceOf("UIManager"));
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
}

void MBCodeMemInspector::OnEnable() {
  // Without an installed layer nothing is hooked and the flag stays false, so OnDisable has
  // nothing to undo. The flag also prevents a second drawer.
  if (!engine::ImGuiLayer::installed() || hooked_) return;
  engine::Ref<MBCodeMemInspector> self(this);
  drawer_ = engine::ImGuiLayer::AddDrawer([self] {
    if (!self) return;
    // A light window, so the skin's black text reads.
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.93f, 0.93f, 0.93f, 1));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.93f, 0.93f, 0.93f, 1));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(1, 1, 1, 1));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.8f, 0.8f, 0.85f, 1));
    // Its title bar's close box switches the inspector off again.
    bool open = true;
    // ImGui wants End called whatever Begin returns, so only the drawing is conditional.
    if (ImGui::Begin("Inspector", &open, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse)) {
      // Lives for one frame, so control numbers start afresh. Its destructor pops the text colours
      // at the end of this block, before the window ends.
      DataInspector::ImGuiGUI gui;
      DataInspector::GUITools::SetGUI(&gui);
      self->OnGUI();
      // The facade holds a pointer to the local above, which must be cleared before that object is
      // gone.
      DataInspector::GUITools::SetGUI(nullptr);
    }
    ImGui::End();
    ImGui::PopStyleColor(4);
    // Done last, once the window is ended and the four style colours are popped, so ImGui's stacks
    // are balanced before the inspector is switched off.
    if (!open) Framework::InGameMemInspector::SetOn(false);
  });
  hooked_ = true;
}

void MBCodeMemInspector::OnDisable() {
  if (!hooked_) return;
  engine::ImGuiLayer::RemoveDrawer(drawer_);
  hooked_ = false;
}

// Sets neither a GUI nor a skin, so the caller must have made a GUI current. The argument is not
// used.
void ProfileWindow::_CodeMemInspecting(void*) {
  try {
    view.Draw("LightmapSettings", Reflection::Value::OfType(Reflection::TypeOf<engine::LightmapSettings>()));
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
}

ENGINE_REGISTER_COMPONENT(MBCodeMemInspector);
ENGINE_REGISTER_COMPONENT(ProfileWindow);
