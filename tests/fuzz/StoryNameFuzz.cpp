// The story name as the save or the field hands it over: any bytes cut to at most ten UTF-16 units of whole
// characters, the cut stable under a second cut, and a line with the name filled in holding it as it stands.
#include "FuzzSupport.h"

#include "home/story/StoryPlayerName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  using Home::Story::StoryPlayerName;
  const std::string text(fuzzing::Text(data, size));
  const std::string cut = StoryPlayerName::Cut(text);
  if (StoryPlayerName::Utf16Length(cut) > StoryPlayerName::kMaxUnits) __builtin_trap();
  if (StoryPlayerName::Cut(cut) != cut) __builtin_trap();
  if (StoryPlayerName::Fill("<%{NAME}>", cut) != "<" + cut + ">") __builtin_trap();
  return 0;
}
