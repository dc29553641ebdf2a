// Level data and board layouts: the first byte picks the reader; each refuses a malformed text by throwing.
#include "FuzzSupport.h"

#include <exception>

#include "match3/MatchConfigManager.h"
#include "match3/MatchLayoutJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  try {
    if (data[0] % 2 == 0)
      MatchGame::ReadLayout(text, "fuzz");
    else
      MatchGame::MatchConfigManager::Instance()->InitConfigsFromText(text);
  } catch (const std::exception&) {
  }
  return 0;
}
