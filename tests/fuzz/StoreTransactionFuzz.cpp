// A stored test-store transaction and its receipt, as the data folder hands them back at start.
#include "FuzzSupport.h"

#include <string>

#include "sdk/store/StoreReceipt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  const std::string text(fuzzing::Text(data, size));
  std::string why;
  if (auto t = QuenlowSDK::StoreReceipt::ReadTransaction(text, why)) {
    if (t->productId.empty() || t->transactionId.empty()) __builtin_trap();
    (void)QuenlowSDK::StoreReceipt::Verify(t->receipt, t->productId, t->transactionId,
                                           QuenlowSDK::StoreReceipt::kTestPublicKey);
  } else if (why.empty()) {
    __builtin_trap();
  }
  // The whole text as a receipt too.
  (void)QuenlowSDK::StoreReceipt::Verify(text, "gems", "T1", QuenlowSDK::StoreReceipt::kTestPublicKey);
  return 0;
}
