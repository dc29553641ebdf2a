// Shows the intro's subtitles on two text fields that cross-fade from one block to the next.
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/routines/Ease.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"

namespace engine {
class TextAsset;
}

namespace Home::Story {

class CGSubtitleDisplayer {
 public:
  static inline const char* const SubtitlePath = "CG/CGSubtitle";

  std::shared_ptr<engine::TextAsset> Subtitle;  // null: no subtitles
  engine::Ref<engine::Text> Text;
  engine::Ref<engine::Text> Text2;
  float FadeTime = 0.3f;

  // Keeps the host of the parallel fades and the two fields, and loads the subtitle file.
  void Init(engine::Behaviour* cgManager, engine::Text* _text1, engine::Text* _text2);
  // The display loop: runs until the subtitles are over (or a field is gone), then hides both fields.
  // Block times count from the end of its two opening fades.
  engine::Routine Begin();

  engine::Routine FadeTextIn(engine::Ref<engine::Text> text);
  engine::Routine FadeTextOut(engine::Ref<engine::Text> text);
  engine::Routine Fade(engine::Ref<engine::Text> text, engine::Color toColor, engine::Ease ease);

 private:
  // Fades on the host without waiting; a fade that cannot start there is skipped.
  void FadeOutAside(const engine::Ref<engine::Text>& text);

  engine::Ref<engine::Behaviour> m_CGManager;
};

}  // namespace Home::Story
