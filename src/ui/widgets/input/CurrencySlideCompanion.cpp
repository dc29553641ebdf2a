// Moves the currency bar along with the home pages.
#include "ui/widgets/input/CurrencySlideCompanion.h"

#include "economy/CurrencyUtils.h"

void CurrencySlideCompanion::SlideX(float dest, float duration, bool instantly) {
  if (CurrencyUtils::InsUi) CurrencyUtils::InsUi->HorizonMove(dest, duration, instantly);
}
