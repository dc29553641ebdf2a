// The save's JSON and its records: every record registered, the text read as a server copy would be.
#include "FuzzSupport.h"

#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"

using namespace QuenlowSDK::Storage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  static const bool registered = [] {
    StorageManager::Instance()->Init(StorageSubSystem::CreateTopLevelRecords());
    return true;
  }();
  (void)registered;
  try {
    StorageManager::Instance()->FromJson(std::string(fuzzing::Text(data, size)));
  } catch (const StorageFormatError&) {
  }
  return 0;
}
