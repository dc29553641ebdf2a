// Save profiles compared on the progress choice, and the stored triple-match level result.
#include "FuzzSupport.h"

#include <string>

#include "storage/ChooseProgressData.h"
#include "triplematch/TMatchLevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  if (data[0] & 1)
    TMatchLevelData::Parse(text, "fuzz input");
  else
    ChooseProgressData{text};
  return 0;
}
