// The store transactions whose grants the save holds, by digest of the transaction id: a payment the store
// offers again is recognised by the save itself when the settings' granted mark is gone.
#pragma once
#include <string>

#include "storage/StorageBase.h"
#include "storage/StorageList.h"

namespace QuenlowSDK::Storage {

class StorageIAPGrants : public StorageBase {
  StorageList<std::string> transactions{true};
  SAVE_FIELDS(StorageIAPGrants, (transactions, Transactions, Nested))
};

}  // namespace QuenlowSDK::Storage
