// The desktop ad schedule file: any text is read into a schedule within its ranges or refused with a reason.
#include "FuzzSupport.h"

#include <cmath>
#include <cstdlib>

#include "sdk/ads/DesktopAdNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  std::string why;
  auto schedule = Pluvex::DesktopAdSchedule::Read(std::string(fuzzing::Text(data, size)), why);
  if (!schedule && why.empty()) std::abort();
  if (!schedule) return 0;
  for (const auto* f : {&schedule->rewarded, &schedule->interstitial, &schedule->banner, &schedule->mrec})
    if (!(f->fillDelaySeconds >= 0) || f->noFillEvery < 0 || !std::isfinite(f->revenuePerImpression)) std::abort();
  // Only the two full-screen formats play for a time.
  if (!(schedule->rewarded.videoSeconds > 0) || !(schedule->interstitial.videoSeconds > 0)) std::abort();
  return 0;
}
