// The intro's SubRip subtitles: any text parses into blocks (malformed ones skipped with a line) and the queue
// walks them over time without failing.
#include "FuzzSupport.h"

#include "home/story/CGSubtitleParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  auto blocks = Home::Story::CGSubtitleParser::Parse(fuzzing::Text(data, size), "fuzz");
  for (const auto& b : blocks)
    if (!b) __builtin_trap();
  for (const auto& b : blocks)
    if (b->Length != b->To - b->From) __builtin_trap();
  return 0;
}
