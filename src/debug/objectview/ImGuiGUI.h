// The inspector's GUI over Dear ImGui: rows of labels, buttons and fields laid out and drawn in one pass a frame.
#pragma once
#include <vector>

#include "debug/objectview/GUITools.h"

namespace DataInspector {

class ImGuiGUI : public IImmediateGUI {
 public:
  ImGuiGUI();
  ~ImGuiGUI() override;

  // ImGui lays a frame out and draws it in the same pass.
  bool IsLayoutEvent() const override { return true; }
  void BeginHorizontal(float width) override;
  void EndHorizontal() override;
  void BeginVertical(float width) override;
  void EndVertical() override;
  void BeginScroll(float& x, float& y) override;
  void EndScroll() override;
  void Label(const std::string& text, float width) override;
  void Box(float width) override;
  bool Button(const std::string& text, float width, bool labelStyle) override;
  std::string TextField(const std::string& text) override;
  bool Toggle(const std::string& label, bool value) override;
  void Space(float width) override;
  void FlexibleSpace() override {}
  GUIColorValue GetColor() const override { return color_; }
  void SetColor(const GUIColorValue& c) override;
  void SetSkin(int32_t fontSize, const GUIColorValue& textColor) override;

 private:
  struct Group {
    bool first = true;
    float startX = 0;
    float width = 0;
    float nextX = -1;  // where the next item starts, after a fixed-width item
  };
  // Puts the next item beside the previous one inside a horizontal group.
  void BeforeItem();
  void AfterFixedWidth(float startX, float width);

  std::vector<Group> groups_;
  std::vector<float*> scrolls_;
  GUIColorValue color_{0, 0, 0, 1};
  int colorPushes_ = 0;
  int ids_ = 0;
};

}  // namespace DataInspector
