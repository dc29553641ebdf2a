// The stored open payments, as the settings store hands them back after deciphering.
#include "FuzzSupport.h"

#include <string>

#include "monetisation/IAPManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  std::string why;
  auto payments = QuenlowSDK::IAPManager::ParseUnfulfilledPayments(std::string(fuzzing::Text(data, size)), why);
  if (!payments) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  for (const auto& [pid, p] : *payments)
    if (pid.empty() || p.ProductId.empty() || (p.Status != 0 && p.Status != 2)) __builtin_trap();
  // What is written reads back the same.
  auto again = QuenlowSDK::IAPManager::ParseUnfulfilledPayments(QuenlowSDK::IAPManager::WriteUnfulfilledPayments(*payments), why);
  if (!again || again->size() != payments->size()) __builtin_trap();
  return 0;
}
