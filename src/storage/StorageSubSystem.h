// The start-up step of the save data: makes the eight top-level records and hands them to the storage manager.
#pragma once
#include <memory>
#include <vector>

#include "framework/core/SubSystem.h"
#include "storage/StorageBase.h"

namespace QuenlowSDK::Storage {

class StorageSubSystem : public Framework::SubSystem, public Framework::IInitable {
 public:
  // The top-level records in registry order, freshly constructed.
  static std::vector<std::shared_ptr<StorageBase>> CreateTopLevelRecords();
  // True when the storage cipher has its key. Otherwise logs one error line and asks the application to
  // quit with exit code 1: a save read under a wrong key looks damaged and would be reset, so nothing
  // may read or write stored data.
  static bool CipherReady();
  void Init() override;
  void Release() override {}
};

}  // namespace QuenlowSDK::Storage
