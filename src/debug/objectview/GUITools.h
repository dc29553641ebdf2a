// The inspector's drawing facade: the immediate-mode GUI it draws with, the field operations, and layout scopes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "framework/utils/TypeRegistry.h"

namespace DataInspector {

using Reflection::TypeInfo;
using Reflection::Value;

struct GUIColorValue {
  float r = 1, g = 1, b = 1, a = 1;
};

// The immediate-mode GUI primitives the tools are made of. One implementation draws with Dear ImGui; the tests'
// one records the rows and replays clicks and typed text. Widths of 0 or less mean the natural width.
class IImmediateGUI {
 public:
  virtual ~IImmediateGUI() = default;
  // The layout pass of a frame: the only pass in which cached displays are rebuilt.
  virtual bool IsLayoutEvent() const = 0;
  virtual void BeginHorizontal(float width) = 0;
  virtual void EndHorizontal() = 0;
  virtual void BeginVertical(float width) = 0;
  virtual void EndVertical() = 0;
  virtual void BeginScroll(float& x, float& y) = 0;
  virtual void EndScroll() = 0;
  virtual void Label(const std::string& text, float width) = 0;
  // An empty box in the label style (the indent box).
  virtual void Box(float width) = 0;
  virtual bool Button(const std::string& text, float width, bool labelStyle) = 0;
  virtual std::string TextField(const std::string& text) = 0;
  virtual bool Toggle(const std::string& label, bool value) = 0;
  virtual void Space(float width) = 0;
  virtual void FlexibleSpace() = 0;
  virtual GUIColorValue GetColor() const = 0;
  virtual void SetColor(const GUIColorValue& c) = 0;
  // The host's skin for the rest of the pass: the font size and the normal text colour of every control.
  virtual void SetSkin(int32_t fontSize, const GUIColorValue& textColor) = 0;
};

// Raises the indent level for its lifetime. Scopes are made and ended strictly nested, also on errors.
class GUIEditorIndent {
 public:
  GUIEditorIndent();
  ~GUIEditorIndent();
  GUIEditorIndent(const GUIEditorIndent&) = delete;
  GUIEditorIndent& operator=(const GUIEditorIndent&) = delete;
};

class GUIHorizontal {
 public:
  explicit GUIHorizontal(float width = 0);
  ~GUIHorizontal();
  GUIHorizontal(const GUIHorizontal&) = delete;
  GUIHorizontal& operator=(const GUIHorizontal&) = delete;
};

class GUIVertical {
 public:
  explicit GUIVertical(float width = 0);
  ~GUIVertical();
  GUIVertical(const GUIVertical&) = delete;
  GUIVertical& operator=(const GUIVertical&) = delete;
};

// A scroll view at the caller's position; the position the view returns is written back into it.
class GUIScroll {
 public:
  GUIScroll(float& x, float& y);
  ~GUIScroll();
  GUIScroll(const GUIScroll&) = delete;
  GUIScroll& operator=(const GUIScroll&) = delete;
};

class GUIColor {
 public:
  explicit GUIColor(const GUIColorValue& color);
  ~GUIColor();
  GUIColor(const GUIColor&) = delete;
  GUIColor& operator=(const GUIColor&) = delete;

 private:
  GUIColorValue orgColor;
};

class IGUITools {
 public:
  virtual ~IGUITools() = default;
  virtual bool Foldout(bool foldout, const std::string& content) = 0;
  virtual void LabelField(const std::string& label) = 0;
  virtual void LabelField(const std::string& label, const std::string& label2) = 0;
  virtual int32_t IntField(const std::string& label, int32_t value) = 0;
  virtual int64_t LongField(const std::string& label, int64_t value) = 0;
  virtual Value EnumMaskField(const std::string& label, const Value& enumValue) = 0;
  virtual Value EnumPopup(const std::string& label, const Value& enumValue) = 0;
  virtual std::string TextField(const std::string& text) = 0;
  virtual std::optional<std::string> TextField(const std::string& label, const std::optional<std::string>& text) = 0;
  virtual Value ObjectField(const Value& obj, const TypeInfo* objType) = 0;
  virtual bool Toggle(const std::string& label, bool value) = 0;
  virtual float FloatField(const std::string& label, float value) = 0;
  virtual double DoubleField(const std::string& label, double value) = 0;
  virtual void SetLabelWidth(int32_t labelWidth) = 0;
  virtual int32_t GetIndentLevel() = 0;
  virtual GUIEditorIndent Indent() = 0;
};

class GameGUITools;

// Process-wide facade: the GUI drawn with, the field operations, the indent state and the scopes.
class GUITools {
 public:
  static inline int32_t indentLevel = 0;
  static inline int32_t indentOffset = 15;
  static inline int32_t toggleExtraIndent = 7;
  static inline int32_t labelWidth = 0;

  static GameGUITools& gameTools();
  // The field operations in use (the run-time tools unless replaced).
  static IGUITools& tools();
  static void SetTools(IGUITools* t);
  // The immediate-mode GUI the current pass draws with; none outside a pass.
  static IImmediateGUI& gui();
  static IImmediateGUI* CurrentGUI();
  static void SetGUI(IImmediateGUI* g);

  // Run first by an outermost Inspect; nothing to prepare.
  static void Setup() {}
  // The run-time GUI never uses an editor skin.
  static bool IsInEditor() { return false; }

  static GUIScroll Scroll(float& x, float& y) { return GUIScroll(x, y); }
  static GUIHorizontal HorizontalScope(float width = 0) { return GUIHorizontal(width); }
  static GUIVertical VerticalScope(float width = 0) { return GUIVertical(width); }
  static GUIColor Color(const GUIColorValue& c) { return GUIColor(c); }

  static bool Foldout(bool foldout, const std::string& content) { return tools().Foldout(foldout, content); }
  static void LabelField(const std::string& label) { tools().LabelField(label); }
  static void LabelField(const std::string& label, const std::string& label2) { tools().LabelField(label, label2); }
  static int32_t IntField(const std::string& label, int32_t value) { return tools().IntField(label, value); }
  static int64_t LongField(const std::string& label, int64_t value) { return tools().LongField(label, value); }
  static Value EnumMaskField(const std::string& label, const Value& v) { return tools().EnumMaskField(label, v); }
  static Value EnumPopup(const std::string& label, const Value& v) { return tools().EnumPopup(label, v); }
  static std::string TextField(const std::string& text) { return tools().TextField(text); }
  static std::optional<std::string> TextField(const std::string& label, const std::optional<std::string>& text) {
    return tools().TextField(label, text);
  }
  static Value ObjectField(const Value& obj, const TypeInfo* objType) { return tools().ObjectField(obj, objType); }
  static bool Toggle(const std::string& label, bool value) { return tools().Toggle(label, value); }
  static float FloatField(const std::string& label, float value) { return tools().FloatField(label, value); }
  static double DoubleField(const std::string& label, double value) { return tools().DoubleField(label, value); }
  static void SetLabelWidth(int32_t w) { tools().SetLabelWidth(w); }
  static int32_t GetIndentLevel() { return tools().GetIndentLevel(); }
  static GUIEditorIndent Indent() { return tools().Indent(); }
};

// The run-time tools: property-editor rows made of the GUI's labels, buttons and text fields.
class GameGUITools : public IGUITools {
 public:
  bool Foldout(bool foldout, const std::string& content) override;
  void LabelField(const std::string& label) override;
  void LabelField(const std::string& label, const std::string& label2) override;
  int32_t IntField(const std::string& label, int32_t value) override;
  int64_t LongField(const std::string& label, int64_t value) override;
  Value EnumMaskField(const std::string& label, const Value& enumValue) override;
  Value EnumPopup(const std::string& label, const Value& enumValue) override;
  std::string TextField(const std::string& text) override;
  std::optional<std::string> TextField(const std::string& label, const std::optional<std::string>& text) override;
  Value ObjectField(const Value& obj, const TypeInfo* objType) override;
  bool Toggle(const std::string& label, bool value) override;
  float FloatField(const std::string& label, float value) override;
  double DoubleField(const std::string& label, double value) override;
  void SetLabelWidth(int32_t labelWidth) override;
  int32_t GetIndentLevel() override;
  GUIEditorIndent Indent() override;

  // Number texts as the fields read them: surrounding blanks and a sign allowed; anything else gives none.
  static std::optional<int32_t> ParseInt(const std::string& text);
  static std::optional<int64_t> ParseLong(const std::string& text);
  static std::optional<float> ParseFloat(const std::string& text);
  static std::optional<double> ParseDouble(const std::string& text);

 private:
  template <typename T>
  T PrimitiveField(const std::string& label, T value, std::optional<T> (*parse)(const std::string&), T def);
  void LayoutIndentedLabel(const std::string& label);
  void ShowIndent();
};

}  // namespace DataInspector
