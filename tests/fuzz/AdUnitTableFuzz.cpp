// The native bridge's ad-unit table: any text as the enciphered table, and any text enciphered as its rows.
#include "FuzzSupport.h"

#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/util/EncryptDecrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  const std::string text(fuzzing::Text(data, size));
  QuenlowSDK::QuenlowNativeBridge::ReadAdUnits(text, "com.halvory.game", "fuzz");
  if (auto sealed = QuenlowSDK::Asset::EncryptDecrypt::Encrypt(text))
    QuenlowSDK::QuenlowNativeBridge::ReadAdUnits(*sealed, "com.halvory.game", "fuzz");
  return 0;
}
