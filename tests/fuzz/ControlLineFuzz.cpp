// A control channel line as a test or tool writes it: parsed, or refused with one reason, without a fault.
#include "FuzzSupport.h"

#include "apps/halvory/ControlLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzzing::Text(data, size));
  const halvory::ParsedControlLine parsed = halvory::ParseControlLine(text);
  if (parsed.command && !parsed.error.empty()) __builtin_trap();
  return 0;
}
