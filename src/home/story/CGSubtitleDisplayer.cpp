// The subtitle display loop and its text fades.
#include "home/story/CGSubtitleDisplayer.h"

#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "home/story/CGSubtitleParser.h"
#include "sdk/asset/ResourcesManager.h"

namespace Home::Story {

// Cross-fades subtitle blocks between two text fields, timed by real seconds. Init has to run
// before Begin, because it supplies the host, both fields and the subtitle asset. Begin polls a
// parser with the elapsed time and, for each new block, swaps the roles of the fields. The
// incoming text is faded in by the loop itself, while the outgoing one fades on the host, so the
// two overlap. Without a subtitle asset the parser is empty and Begin ends after its fades.
void CGSubtitleDisplayer::Init(engine::Behaviour* cgManager, engine::Text* _text1, engine::Text* _text2) {
  m_CGManager = engine::Ref<engine::Behaviour>(cgManager);
  Text = engine::Ref<engine::Text>(_text1);
  Text2 = engine::Ref<engine::Text>(_text2);
  Subtitle = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(SubtitlePath);
}

engine::Routine CGSubtitleDisplayer::Fade(engine::Ref<engine::Text> text, engine::Color toColor, engine::Ease ease) {
  if (!text) co_return;
  // The video runs in real time, and so do its subtitles.
  engine::TweenPtr tween = engine::tween::DOColor(text.get(), toColor, FadeTime)->SetEase(ease)->SetUpdate(true);
  // A named awaitable: g++ 12 mishandles a temporary holding a capturing lambda across the suspension.
  engine::WaitUntil faded([tween] { return !tween->IsActive(); });
  co_await faded;
}

// Starts from the field's current colour and replaces just the alpha, so the tint set in the
// window is kept.
engine::Routine CGSubtitleDisplayer::FadeTextIn(engine::Ref<engine::Text> text) {
  if (!text) co_return;
  engine::Color to = text->color();
  to.a = 1.0f;
  co_await Fade(text, to, engine::Ease::InSine);
}

engine::Routine CGSubtitleDisplayer::FadeTextOut(engine::Ref<engine::Text> text) {
  if (!text) co_return;
  engine::Color to = text->color();
  to.a = 0.0f;
  co_await Fade(text, to, engine::Ease::OutSine);
}

void CGSubtitleDisplayer::FadeOutAside(const engine::Ref<engine::Text>& text) {
  if (m_CGManager && text) m_CGManager->StartCoroutine(FadeTextOut(text));
}

engine::Routine CGSubtitleDisplayer::Begin() {
  engine::Ref<engine::Text> current = Text, other = Text2;
  if (!current || !other) co_return;
  current->SetText("");
  other->SetText("");
  current->gameObject()->SetActive(true);
  other->gameObject()->SetActive(true);
  // The opening fades run one after the other, so with a FadeTime of 0.3 the clock below starts
  // about 0.6 seconds in.
  co_await FadeTextOut(current);
  co_await FadeTextOut(other);

  CGSubtitleParser parser(Subtitle.get());
  const float start = engine::Time::realtimeSinceStartup();
  SubtitlePtr shown;
  while (current && other) {
    SubtitlePtr block = parser.GetForTime(engine::Time::realtimeSinceStartup() - start);
    if (!block) {
      FadeOutAside(current);
      co_await FadeTextOut(other);
      if (current) current->gameObject()->SetActive(false);
      if (other) other->gameObject()->SetActive(false);
      co_return;
    }
    // Compares pointers, not texts: the parser returns the same object while a block lasts, and
    // one shared object for gaps.
    if (block == shown) {
      co_await engine::NextFrame{};
      continue;
    }
    shown = std::move(block);
    // After the swap, current is the faded-out field that takes the new text, and other still
    // shows the old one.
    std::swap(current, other);
    current->SetText(shown->Text);
    FadeOutAside(other);
    // With a FadeTime of 0.3 the new text starts 0.1 seconds after the old one begins to fade.
    co_await engine::WaitForSecondsRealtime{FadeTime / 3.0f};
    co_await FadeTextIn(current);
    co_await engine::NextFrame{};
  }
}

}  // namespace Home::Story
