// Masked counters: an amount kept as a random split into a float part and an int part, never as one number.
#pragma once
#include "storage/StorageBase.h"

namespace QuenlowSDK::Storage {

namespace detail {
int32_t MaskedGet(float vc0, int32_t vc1);
// Draws a new split of value (below 1 stores 0 and 0); exact for every 32-bit amount.
void MaskedSplit(int32_t value, float& vc0, int32_t& vc1);
}  // namespace detail

// The three counter records differ only in their name and whether a change asks for a prompt save.
#define HV_MASKED_COUNTER_RECORD(T, kSave)                                  \
  class T : public StorageBase {                                            \
    float _vc0 = 0;                                                         \
    int32_t _vc1 = 0;                                                       \
    SAVE_FIELDS(T, (_vc0, Vc0, Hidden), (_vc1, Vc1, Hidden))                \
    int32_t GetValue() const { return detail::MaskedGet(_vc0, _vc1); }      \
    void SetValue(int32_t value) {                                          \
      if (value == GetValue()) return;                                      \
      detail::MaskedSplit(value, _vc0, _vc1);                               \
      detail::OnStorageChanged(kSave);                                      \
    }                                                                       \
  };
HV_MASKED_COUNTER_RECORD(StorageTarvCoin, true)
HV_MASKED_COUNTER_RECORD(StorageTarvDiamond, true)
HV_MASKED_COUNTER_RECORD(StorageSafeCount, false)
#undef HV_MASKED_COUNTER_RECORD

}  // namespace QuenlowSDK::Storage
