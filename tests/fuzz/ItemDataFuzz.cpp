// Item lists from the design tables.
#include "FuzzSupport.h"

#include <string>

#include "economy/ItemData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  ItemData::ParseList(std::string(fuzzing::Text(data, size)));
  return 0;
}
