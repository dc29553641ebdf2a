// Moves the currency bar along with the home pages while one is open.
#pragma once
#include "ui/SlideCompanion.h"

class CurrencySlideCompanion : public SlideCompanion {
 public:
  void SlideX(float dest, float duration, bool instantly) override;
};
