// Support conversation cells.
#include "ui/windows/ContactUsCellBase.h"

#include "engine/ui/RectTransform.h"
#include "sdk/util/Utils.h"

namespace {
// U+2060 WORD JOINER: no width, no line break, and no tag name starts with it.
constexpr const char* kTagBreak = "\u2060";

// Fills a conversation cell once. SetData stores the window and the message, then Start finds the
// two texts, writes the message through the virtual ShownText and the time through TimeFormat, and
// grows the cell to fit. SetData has to come before Start, because nothing here writes the texts
// again later.
template <typename T>
engine::Ref<T> Find(engine::Transform* root, const std::string& path) {
  auto* t = root->Find(path);
  return t ? t->gameObject()->GetComponent<T>() : engine::Ref<T>();
}
}  // namespace

std::string ContactUsCellBase::EscapeRichText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '<') out += kTagBreak;
  }
  return out;
}

void ContactUsCellBase::SetData(UIContactUsController* parent, const UserComplainMessage& message) {
  Parent = engine::Ref<UIContactUsController>(parent);
  ItemData = message;
}

void ContactUsCellBase::Start() {
  MessageText = Find<engine::Text>(transform(), "DiglogBox/UIBg/Text");
  TimeText = Find<engine::Text>(transform(), "DiglogBox/UIBg/Time");
  if (MessageText) {
    MessageText->SetText(ShownText(ItemData.message()));
    FitToText();
  }
  if (TimeText)
    TimeText->SetText(QuenlowSDK::Utils::GetTimeStampDateString(static_cast<int64_t>(ItemData.created_at()), TimeFormat));
  // Comes last, so that the cell already has its final size when the window scrolls to the end.
  if (auto* parent = Parent.get()) parent->GotoScrollviewEnd();
}

void ContactUsCellBase::FitToText() {
  auto* text = dynamic_cast<engine::RectTransform*>(MessageText->transform());
  if (!text) return;
  // Measured after the text is set. A preferred height of 130 in a rectangle of 90 adds 40 to the
  // text, the bubble and the cell alike; a shorter message shrinks nothing.
  const float extra = MessageText->preferredHeight() - text->rect().height;
  if (extra <= 0) return;
  auto grow = [extra](engine::Transform* t) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) rt->SetSizeDelta(rt->sizeDelta() + engine::Vector2(0, extra));
  };
  grow(text);
  grow(transform()->Find("DiglogBox"));
  grow(transform());
}

ENGINE_REGISTER_COMPONENT_BASE(ContactUsCellBase);
