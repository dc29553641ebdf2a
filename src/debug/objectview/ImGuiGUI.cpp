// The inspector's rows drawn with Dear ImGui.
#include "debug/objectview/ImGuiGUI.h"

#include <imgui.h>

#include <cstring>

namespace DataInspector {

ImGuiGUI::ImGuiGUI() = default;

ImGuiGUI::~ImGuiGUI() {
  if (colorPushes_) ImGui::PopStyleColor(colorPushes_);
}

// Must run before an item is submitted. The first item of a row stays where the cursor is, since
// joining it to the previous item would pull the row up onto the line before; later ones continue
// the line.
void ImGuiGUI::BeforeItem() {
  if (groups_.empty()) return;
  auto& g = groups_.back();
  if (g.first) {
    g.first = false;
    return;
  }
  if (g.nextX >= 0) {
    ImGui::SameLine(g.nextX);
    g.nextX = -1;
  } else {
    ImGui::SameLine();
  }
}

// Remembers the end of a column whose content is narrower than its width. The item's right edge is
// turned from screen to window coordinates first. Starting at 8 with width 100, text ending at 68
// stores 108, while text ending at 138 stores nothing.
void ImGuiGUI::AfterFixedWidth(float startX, float width) {
  if (groups_.empty() || width <= 0) return;
  float end = startX + width;
  if (end > ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x + ImGui::GetScrollX()) groups_.back().nextX = end;
}

void ImGuiGUI::BeginHorizontal(float width) {
  // The new group is itself an item of the enclosing row, so it is placed before its own entry is
  // pushed.
  BeforeItem();
  ImGui::BeginGroup();
  groups_.push_back({true, ImGui::GetCursorPosX(), width, -1});
}

void ImGuiGUI::EndHorizontal() {
  Group g = groups_.back();
  groups_.pop_back();
  ImGui::EndGroup();
  AfterFixedWidth(g.startX, g.width);
}

void ImGuiGUI::BeginVertical(float) { ImGui::BeginGroup(); }
void ImGuiGUI::EndVertical() { ImGui::EndGroup(); }

void ImGuiGUI::BeginScroll(float& x, float& y) {
  ImGui::BeginChild(ImGui::GetID("scroll"), ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
  if (ImGui::GetScrollX() != x) ImGui::SetScrollX(x);
  if (ImGui::GetScrollY() != y) ImGui::SetScrollY(y);
  // The addresses are kept until EndScroll, so the caller's floats must outlive the scope.
  // EndScroll takes them back in reverse, y first.
  scrolls_.push_back(&x);
  scrolls_.push_back(&y);
}

void ImGuiGUI::EndScroll() {
  float* y = scrolls_.back();
  scrolls_.pop_back();
  float* x = scrolls_.back();
  scrolls_.pop_back();
  *x = ImGui::GetScrollX();
  *y = ImGui::GetScrollY();
  // The position has to be read before this call, while the child is still the current window.
  ImGui::EndChild();
}

void ImGuiGUI::Label(const std::string& text, float width) {
  BeforeItem();
  float x = ImGui::GetCursorPosX();
  ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
  AfterFixedWidth(x, width);
}

void ImGuiGUI::Box(float width) {
  BeforeItem();
  ImGui::Dummy(ImVec2(width > 0 ? width : 0.0f, ImGui::GetTextLineHeight()));
}

bool ImGuiGUI::Button(const std::string& text, float width, bool labelStyle) {
  BeforeItem();
  // The number keeps controls with equal text apart. It follows drawing order, so a control keeps
  // its identity only while the controls before it stay the same in number.
  ImGui::PushID(++ids_);
  if (labelStyle) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
  // A width below the text plus its padding is dropped in favour of automatic size: at 20, a
  // button needing 15 becomes 20 wide, and one needing 26 stays 26.
  float natural = ImGui::CalcTextSize(text.c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
  bool pressed = ImGui::Button(text.empty() ? " " : text.c_str(), ImVec2(width > natural ? width : 0.0f, 0));
  if (labelStyle) ImGui::PopStyleColor();
  ImGui::PopID();
  return pressed;
}

std::string ImGuiGUI::TextField(const std::string& text) {
  BeforeItem();
  ImGui::PushID(++ids_);
  char buf[1024];
  std::strncpy(buf, text.c_str(), sizeof buf - 1);
  buf[sizeof buf - 1] = 0;
  ImGui::SetNextItemWidth(ImGui::GetFontSize() * 12);
  bool edited = ImGui::InputText("##field", buf, sizeof buf);
  ImGui::PopID();
  return edited ? std::string(buf) : text;
}

bool ImGuiGUI::Toggle(const std::string& label, bool value) {
  BeforeItem();
  ImGui::PushID(++ids_);
  bool v = value;
  ImGui::Checkbox(label.c_str(), &v);
  ImGui::PopID();
  return v;
}

void ImGuiGUI::Space(float width) {
  BeforeItem();
  ImGui::Dummy(ImVec2(width, 0));
}

void ImGuiGUI::SetColor(const GUIColorValue& c) {
  color_ = c;
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
  // Restoring a colour is another push, so the count only grows during a pass and the destructor
  // pops the lot.
  ++colorPushes_;
}

void ImGuiGUI::SetSkin(int32_t fontSize, const GUIColorValue& textColor) {
  ImFont* font = ImGui::GetFont();
  // A size of 32 over a font of 16 gives a scale of 2.
  if (font && font->FontSize > 0) ImGui::SetWindowFontScale(static_cast<float>(fontSize) / font->FontSize);
  SetColor(textColor);
}

}  // namespace DataInspector
