// The stored marks of granted payments, as the settings store hands them back at start-up.
#include "FuzzSupport.h"

#include <string>

#include "monetisation/PurchaseSubSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  std::string error;
  auto marks = PurchaseSubSystem::ParseGrantedPayments(std::string(fuzzing::Text(data, size)), &error);
  for (const auto& m : marks)
    if (m.size() != 40) __builtin_trap();
  return 0;
}
