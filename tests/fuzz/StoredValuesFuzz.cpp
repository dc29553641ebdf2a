// The stored save and its version counters as the settings store hands them back at start-up.
// The input is split at the first three zero bytes: save text, then the three counters. Its first byte picks
// which values are stored enciphered, as the game writes them (bit set), or raw, as damage would leave them.
#include "FuzzSupport.h"

#include <vector>

#include "engine/platform/Prefs.h"
#include "storage/RijndaelManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"

using namespace QuenlowSDK::Storage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  auto* manager = StorageManager::Instance();
  static const bool registered = [&] {
    manager->Init(StorageSubSystem::CreateTopLevelRecords());
    return true;
  }();
  (void)registered;
  if (size == 0) return 0;
  uint8_t enciphered = data[0];
  std::string_view rest = fuzzing::Text(data + 1, size - 1);
  const char* keys[] = {StorageManager::storageKey, StorageManager::localVersionKey,
                        StorageManager::remoteVersionAckKey, StorageManager::remoteVersionLocalKey};
  engine::Prefs::DeleteAll();
  auto* cipher = QuenlowSDK::Util::RijndaelManager::Instance();
  for (size_t k = 0; k < 4 && !rest.empty(); ++k) {
    size_t end = k < 3 ? rest.find('\0') : std::string_view::npos;
    std::string value(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // The cipher takes no empty text; an empty stored value is left raw.
    bool encipher = (enciphered >> k) & 1 && !value.empty();
    engine::Prefs::SetString(keys[k], encipher ? cipher->EncryptToBase64(value) : value);
  }
  manager->ReadFromLocal();
  return 0;
}
