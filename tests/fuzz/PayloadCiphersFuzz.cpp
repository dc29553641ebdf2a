// The cipher readers of outside text: RC4's Base64 text form and AES-CFB deciphering of any bytes.
#include "FuzzSupport.h"

#include <stdexcept>

#include "sdk/util/AESUtils.h"
#include "sdk/util/RC4.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  std::string text(fuzzing::Text(data, size));
  try {
    QuenlowSDK::RC4::Decrypt("fuzz key", text);
  } catch (const std::invalid_argument&) {
  }
  QuenlowSDK::AESUtils::SetKeySource([] { return std::string("0123456789abcdef"); });
  if (size >= 16) QuenlowSDK::AESUtils::AESDecrypt(QuenlowSDK::AESUtils::Bytes(data, data + size));
  return 0;
}
