// The SDK utilities' text readers: deep-link query texts, display ids, texts cleaned of control characters
// and JSON re-indented; any text without a fault.
#include "FuzzSupport.h"

#include <stdexcept>

#include "sdk/util/Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  const std::string text(fuzzing::Text(data, size));
  QuenlowSDK::Utils::ParseQueryString(text);
  QuenlowSDK::Utils::StringToPlayerId(text);
  QuenlowSDK::Utils::Validate(text);
  try {
    QuenlowSDK::Utils::ConvertJsonString(text);
  } catch (const std::invalid_argument&) {
    // not JSON: refused
  }
  return 0;
}
