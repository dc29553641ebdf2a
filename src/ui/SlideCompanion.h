// Base of the companions that move with a slide control's pages.
#pragma once
#include <stdexcept>

class SlideCompanion {
 public:
  virtual ~SlideCompanion() = default;
  // `dest` is the page offset in user-interface units; every companion overrides this.
  virtual void SlideX(float dest, float duration, bool instantly) {
    (void)dest, (void)duration, (void)instantly;
    throw std::logic_error("not implemented");
  }
};
