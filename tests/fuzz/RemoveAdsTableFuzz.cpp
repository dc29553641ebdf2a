// The "noad" table of the remove-ads offers as its manager reads a packaged text; a text that does not bind is
// refused by throwing, which the loader reports.
#include "FuzzSupport.h"

#include <exception>
#include <string>

#include "monetisation/removeads/RemoveAdsConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  using namespace Quenlow::Config;
  try {
    (void)ParseLazyTable<RemoveAds::Base>(fuzzing::Text(data, size), TableFileShape::ObjectFile, "base");
  } catch (const std::exception&) {
    return 0;  // refused by the table reader
  }
  return 0;
}
