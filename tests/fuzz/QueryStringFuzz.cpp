// Deep-link query texts: any text splits into pairs without a fault.
#include "FuzzSupport.h"

#include "sdk/util/Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  QuenlowSDK::Utils::ParseQueryString(std::string(fuzzing::Text(data, size)));
  return 0;
}
