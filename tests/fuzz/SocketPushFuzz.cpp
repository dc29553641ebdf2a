// A pushed message as the socket channel reads it: the type name looked up among the protocol messages,
// the body deciphered and parsed. Input: the first byte picks the secret and the name's length, then the
// name, then the body.
#include "FuzzSupport.h"

#include "network/SocketIOManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  size_t nameLength = std::min<size_t>(data[0] & 0x3f, text.size());
  std::string error;
  auto message = QuenlowSDK::Network::API::DecodePush(data[0] & 0x80 ? "fuzz-secret" : "", text.substr(0, nameLength),
                                                      text.substr(nameLength), error);
  if (message) (void)message->ByteSizeLong();
  else if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
  return 0;
}
