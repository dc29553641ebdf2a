// A GUI for the inspector's tests: records each pass's rows and replays clicks and typed text into the next pass.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "debug/objectview/GUITools.h"

namespace inspector_testing {

// Stands in for the immediate-mode GUI so that drawing code can be tested without a window. Each
// widget call is recorded in the current row, and tests read the rows after the pass. Click, Type
// and ToggleNext look up a widget in the last pass and remember its row and widget index; the
// action is delivered when a later pass draws the same kind of widget at that position. So a pass
// must come first, and the layout ahead of the widget must not change in between.
struct Widget {
  std::string kind;  // "label", "box", "button", "text", "toggle", "space", "flex"
  std::string text;
  float width = 0;
};

struct Row {
  std::vector<Widget> widgets;
  // Compares whole texts, not parts: "a" does not match "a0". Button captions and the contents of
  // text fields count too.
  bool Has(const std::string& text) const {
    for (auto& w : widgets)
      if (w.text == text && w.kind != "box" && w.kind != "space" && w.kind != "hgroup") return true;
    return false;
  }
  // The texts of the row's labels, buttons and fields, joined by '|'.
  std::string Text() const {
    std::string s;
    for (auto& w : widgets) {
      if (w.kind == "box" || w.kind == "space" || w.kind == "flex" || w.kind == "hgroup") continue;
      // A label "Size" and a field "31" give "Size|31". The bar depends on what was gathered so
      // far, so an empty first text leaves no leading bar, while a later empty text still adds
      // one.
      if (!s.empty()) s += "|";
      s += w.text;
    }
    return s;
  }
};

class ScriptedGUI : public DataInspector::IImmediateGUI {
 public:
  // Cleared and refilled by each Pass, so a Row pointer from Find must not be used after the next
  // one.
  std::vector<Row> rows;

  // One pass: the layout pass of a frame, or another pass (a repaint).
  void Pass(const std::function<void()>& draw, bool layout = true) {
    // The pending actions are not cleared here: they were scheduled against the rows now being
    // dropped and are meant for this pass.
    rows.clear();
    depth_ = 0;
    layout_ = layout;
    DataInspector::GUITools::SetGUI(this);
    // The destructor detaches the GUI even when draw throws, so GUITools keeps no pointer to a
    // fixture member that is about to go.
    struct Unset {
      ~Unset() { DataInspector::GUITools::SetGUI(nullptr); }
    } unset;
    draw();
  }

  // The first row of the last pass holding `text`; none when no row does.
  const Row* Find(const std::string& text) const {
    for (auto& r : rows)
      if (r.Has(text)) return &r;
    return nullptr;
  }
  int CountRows(const std::string& text) const {
    int n = 0;
    for (auto& r : rows) n += r.Has(text) ? 1 : 0;
    return n;
  }

  // The next pass presses button `button` of the first row (of the last pass) holding `rowText`.
  void Click(const std::string& rowText, const std::string& button) { Schedule(rowText, "button", button, ""); }
  // The next pass returns `text` from the first text field of the first row holding `rowText`.
  void Type(const std::string& rowText, const std::string& text) { Schedule(rowText, "text", std::nullopt, text); }
  void ToggleNext(const std::string& rowText) { Schedule(rowText, "toggle", std::nullopt, ""); }

  bool IsLayoutEvent() const override { return layout_; }
  void BeginHorizontal(float width) override {
    // Only the outermost group starts a row; nested groups go on filling it.
    if (depth_++ == 0) rows.emplace_back();
    if (width > 0) Add("hgroup", "", width);
  }
  void EndHorizontal() override { --depth_; }
  void BeginVertical(float) override {}
  void EndVertical() override {}
  void BeginScroll(float& x, float& y) override { (void)x, (void)y; }
  void EndScroll() override {}
  void Label(const std::string& text, float width) override { Add("label", text, width); }
  void Box(float width) override { Add("box", "", width); }
  bool Button(const std::string& text, float width, bool) override {
    // Recorded first, because Take looks for an action at the position of the newest widget.
    Add("button", text, width);
    return Take("button");
  }
  std::string TextField(const std::string& text) override {
    // Records the text passed in, not the typed one. The rows of the pass that delivers an edit
    // therefore still show the old text, and the new one appears a pass later.
    Add("text", text, 0);
    if (auto t = TakeText()) return *t;
    return text;
  }
  bool Toggle(const std::string& label, bool value) override {
    Add("toggle", label, 0);
    return Take("toggle") ? !value : value;
  }
  void Space(float width) override { Add("space", "", width); }
  void FlexibleSpace() override { Add("flex", "", 0); }
  DataInspector::GUIColorValue GetColor() const override { return color_; }
  void SetColor(const DataInspector::GUIColorValue& c) override { color_ = c; }

  void SetSkin(int32_t fontSize, const DataInspector::GUIColorValue& textColor) override {
    skinFontSize = fontSize;
    skinTextColor = textColor;
  }
  int depth() const { return depth_; }
  int32_t skinFontSize = 0;
  DataInspector::GUIColorValue skinTextColor;

 private:
  struct Action {
    size_t row, widget;
    std::string kind, text;
  };
  void Schedule(const std::string& rowText, const std::string& kind, std::optional<std::string> widgetText,
                const std::string& text) {
    // Rows that hold the text but no fitting widget are skipped, so the search can end at a later
    // row. Without a widget text, the first widget of the kind is taken.
    for (size_t r = 0; r < rows.size(); ++r) {
      if (!rows[r].Has(rowText)) continue;
      for (size_t w = 0; w < rows[r].widgets.size(); ++w) {
        auto& x = rows[r].widgets[w];
        if (x.kind == kind && (!widgetText || x.text == *widgetText)) {
          pending_.push_back({r, w, kind, text});
          return;
        }
      }
    }
    std::string shown;
    for (auto& r : rows) shown += "\n  " + r.Text();
    // A mistyped label fails at once and lists the rows there were, rather than passing as a click
    // that never happened.
    throw std::runtime_error("no " + kind + " in a row with \"" + rowText + "\"; the rows:" + shown);
  }
  void Add(const std::string& kind, const std::string& text, float width) {
    // Outside a horizontal group each widget is a row of its own; inside one, BeginHorizontal has
    // already made the row.
    if (depth_ == 0) rows.emplace_back();
    rows.back().widgets.push_back({kind, text, width});
  }
  bool Take(const std::string& kind) {
    // Needs a preceding Add: with no rows or widgets, size() - 1 would wrap around.
    size_t r = rows.size() - 1, w = rows.back().widgets.size() - 1;
    for (size_t i = 0; i < pending_.size(); ++i)
      if (pending_[i].row == r && pending_[i].widget == w && pending_[i].kind == kind) {
        // Removed when delivered, so one Click presses once.
        pending_.erase(pending_.begin() + static_cast<long>(i));
        return true;
      }
    return false;
  }
  // An optional keeps "nothing typed" apart from typing an empty text, which clears the field.
  std::optional<std::string> TakeText() {
    size_t r = rows.size() - 1, w = rows.back().widgets.size() - 1;
    for (size_t i = 0; i < pending_.size(); ++i)
      if (pending_[i].row == r && pending_[i].widget == w && pending_[i].kind == "text") {
        std::string t = pending_[i].text;
        pending_.erase(pending_.begin() + static_cast<long>(i));
        return t;
      }
    return std::nullopt;
  }

  int depth_ = 0;
  bool layout_ = true;
  DataInspector::GUIColorValue color_;
  // An action whose position is not met stays here and can still fire in a later pass.
  std::vector<Action> pending_;
};

}  // namespace inspector_testing
