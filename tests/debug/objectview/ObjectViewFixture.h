// A fixture for the inspector's tests: a fresh engine, the scripted GUI and one inspector.
#pragma once
#include <string>

#include "debug/objectview/ObjectView.h"
#include "debug/objectview/ScriptedGUI.h"
#include "support/EngineTest.h"

namespace inspector_testing {

class InspectorFixture : public engine::testing::EngineTest {
 protected:
  bool Draw(const DataInspector::Value& v, const std::string& name = "root", bool layout = true) {
    bool changed = false;
    gui.Pass([&] { changed = inspector.Inspect(name, name, v); }, layout);
    return changed;
  }
  // Presses the fold-out of the first row holding `label` and draws again.
  void Unfold(const DataInspector::Value& v, const std::string& label, const std::string& root = "root") {
    gui.Click(label, "+ ");
    Draw(v, root);
  }
  bool HasRow(const std::string& text) const {
    for (auto& r : gui.rows)
      if (r.Text() == text) return true;
    return false;
  }
  ScriptedGUI gui;
  DataInspector::Inspector inspector;
};

}  // namespace inspector_testing
