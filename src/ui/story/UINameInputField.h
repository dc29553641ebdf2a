// A one-line text entry: a tap focuses it, the keyboard's letters, digits, space and backspace edit it while
// focused, and every change is reported. It keeps its own text and shows it literally (a name that looks like
// a text key stays as typed); the placeholder child shows while it is empty.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

class UINameInputField : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  static constexpr const char* kTextPath = "Text";
  static constexpr const char* kPlaceholderPath = "Placeholder";

  const std::string& text() const { return text_; }
  // Reports the change (once, after it is made); the listener may set the text again.
  void SetText(std::string value);
  // Typed or pasted text, added at the end.
  void Type(const std::string& utf8) { SetText(text_ + utf8); }
  // Removes the last character (a whole UTF-8 sequence).
  void Backspace();
  bool IsFocused() const { return focused_; }
  // One field takes the typing at a time: focusing this one leaves the others.
  void SetFocused(bool focused);

  std::function<void(const std::string&)> onValueChanged;

  void OnPointerClick(engine::PointerEventData&) override { SetFocused(true); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Refresh();

  std::string text_;
  bool focused_ = false;
  engine::Ref<engine::Text> label_;
  engine::Ref<engine::GameObject> placeholder_;
};
