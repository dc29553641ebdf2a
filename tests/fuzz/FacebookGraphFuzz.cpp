// A Graph friends answer and a Graph error answer as Facebook's library hands them over: read, refused with
// its reason, or checked, without a fault.
#include <stdexcept>

#include "FuzzSupport.h"

#include "sdk/account/FacebookManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  const std::string text(fuzzing::Text(data, size));
  using QuenlowSDK::Account::FacebookManager;
  try {
    (void)FacebookManager::ToFriends(FacebookManager::ReadFriends(text));
  } catch (const std::invalid_argument&) {
  }
  Pluvex::SocialResult result;
  result.rawResult = text;
  result.error = "fuzz";
  FacebookManager::Instance()->CheckGraphAPIError(result);
  return 0;
}
