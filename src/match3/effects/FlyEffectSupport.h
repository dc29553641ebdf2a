// What the fly effects share: gliding along a precomputed flight, the one child that shows the carried type,
// and the trail that fades for a while after the carried sprite is switched off.
#pragma once
#include <cstdint>
#include <string>

#include "framework/scene/ThrowCurve.h"
#include "match3/BlockType.h"
#include "match3/effects/ManualEffect.h"

namespace MatchGame {

namespace FlyEffect {
// The board's gravity doubled: the pull of the flights up to the head-up display.
constexpr float kUpGravity = 51.6f;
constexpr int32_t kTrailFrames = 30;

// Sends the effect to the curve's next point (z unchanged); with_scale also takes the point's scale.
void Step(ManualEffect& eff, ThrowCurve& curve, bool with_scale = false);
// Shows only the child named by the colour number (bt - 200) among "1" to "6".
void ShowColour(ManualEffect& eff, BlockType bt);
// Switches off the sprite of that child; the trail stays.
void HideColour(ManualEffect& eff, BlockType bt);
}  // namespace FlyEffect

// A flight whose carried piece lands and whose trail then fades for 30 logic frames.
class TrailedFly {
 public:
  // Counts the fade; true in the logic frame it is over.
  bool Fade() { return m_Fade >= 0 && ++m_Fade >= FlyEffect::kTrailFrames; }
  void StartFade() { m_Fade = 0; }
  bool Landed() const { return m_Fade >= 0; }

 private:
  int32_t m_Fade = -1;
};

}  // namespace MatchGame
