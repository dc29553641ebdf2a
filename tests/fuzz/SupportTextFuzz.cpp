// Server text for the support cells: escaped for rich text with its web addresses as links. Whatever
// the text, the markup reads back to exactly the text, and every "<" left is a link tag or escaped.
#include "FuzzSupport.h"

#include <cstdlib>
#include <string>

#include "ui/windows/ContactUsOtherCellController.h"

namespace {
const std::string kJoiner = "\u2060";

// The text the markup shows, rebuilt; aborts on any "<" that is neither escaped nor a whole link.
std::string ReadBack(const std::string& markup) {
  std::string text;
  for (size_t i = 0; i < markup.size();) {
    if (markup[i] != '<') {
      text += markup[i++];
      continue;
    }
    if (markup.compare(i + 1, kJoiner.size(), kJoiner) == 0) {
      text += '<';
      i += 1 + kJoiner.size();
      continue;
    }
    if (markup.compare(i, 8, "<a href=") != 0) std::abort();
    size_t close = markup.find('>', i);
    if (close == std::string::npos) std::abort();
    std::string target = markup.substr(i + 8, close - i - 8);
    if (target.empty() || markup.compare(close + 1, target.size() + 4, target + "</a>") != 0) std::abort();
    text += target;
    i = close + 1 + target.size() + 4;
  }
  return text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  std::string text(fuzzing::Text(data, size));
  if (ReadBack(ContactUsOtherCellController::LinkMessage(text)) != text) std::abort();
  return 0;
}
