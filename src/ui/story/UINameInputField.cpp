// The name entry's text field.
#include "ui/story/UINameInputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "ui/story/StoryTexts.h"

namespace {
// Keeps a name's text as UTF-8 and edits it from key presses while the field holds the focus. One
// shared reference records which field that is. Typing and backspace both go through SetText,
// which stores the text, redraws the label and then reports the change.
engine::Ref<UINameInputField>& FocusedField() {
  static engine::Ref<UINameInputField> field;
  return field;
}
}  // namespace

void UINameInputField::SetFocused(bool focused) {
  engine::Ref<UINameInputField>& current = FocusedField();
  // The old holder's flag is cleared directly; the shared reference is overwritten just below.
  if (focused && current && current.get() != this) current->focused_ = false;
  if (focused)
    current = engine::Ref<UINameInputField>(this);
  else if (current.get() == this)
    current = engine::Ref<UINameInputField>();
  focused_ = focused;
}

void UINameInputField::Awake() {
  if (auto* t = transform()->Find(kTextPath)) label_ = t->gameObject()->GetComponent<engine::Text>();
  if (auto* t = transform()->Find(kPlaceholderPath)) placeholder_ = t->gameObject();
  Refresh();
}

void UINameInputField::SetText(std::string value) {
  // An equal value ends here, so a listener that sets the same corrected text again doesn't loop.
  if (value == text_) return;
  text_ = std::move(value);
  Refresh();
  if (onValueChanged) onValueChanged(text_);
}

void UINameInputField::Backspace() {
  if (text_.empty()) return;
  // Steps back over UTF-8 continuation bytes (10xxxxxx). For "aé", bytes 61 C3 A9, end goes from 2
  // to 1 and "a" is left.
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  SetText(text_.substr(0, end));
}

void UINameInputField::Refresh() {
  if (label_) StoryTexts::SetLiteral(label_.get(), text_);
  if (placeholder_) placeholder_->SetActive(text_.empty());
}

void UINameInputField::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (!focused_) return;
  if (Input::GetKeyDown(KeyCode::Return)) {
    SetFocused(false);
    return;
  }
  if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
  const bool upper = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  char typed[2] = {0, 0};
  if (Input::GetKeyDown(KeyCode::Space)) typed[0] = ' ';
  // The first key found down wins, so at most one character is added per frame: space, then
  // letters, then digits. Letter codes are lower-case ASCII, so shift turns 97 into 65.
  for (int32_t k = static_cast<int32_t>(KeyCode::A); !typed[0] && k <= static_cast<int32_t>(KeyCode::Z); ++k)
    if (Input::GetKeyDown(static_cast<KeyCode>(k))) typed[0] = static_cast<char>(upper ? k - 32 : k);
  for (int32_t k = static_cast<int32_t>(KeyCode::Alpha0); !typed[0] && k <= static_cast<int32_t>(KeyCode::Alpha9); ++k)
    if (Input::GetKeyDown(static_cast<KeyCode>(k))) typed[0] = static_cast<char>(k);
  if (typed[0]) Type(typed);
}

ENGINE_REGISTER_COMPONENT(UINameInputField);
