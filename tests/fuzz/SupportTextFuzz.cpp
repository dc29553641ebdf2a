// Server text for the support cells: escaped for rich text with its web addresses as links. Whatever
// the text, the markup reads back to exactly the text, every "<" left is a link tag or escaped, and the
// link taps find each link with its address.
#include "FuzzSupport.h"

#include <cstdlib>
#include <string>

#include "ui/widgets/text/LinkImageText.h"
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
  const std::string markup = ContactUsOtherCellController::LinkMessage(text);
  if (ReadBack(markup) != text) std::abort();
  // The tap side finds every link as it was made (its shown text is its address), and in any text only
  // spans inside it.
  for (const auto& link : LinkImageText::Links(markup))
    if (link.begin > link.end || static_cast<size_t>(link.end) > markup.size() ||
        markup.compare(static_cast<size_t>(link.begin), static_cast<size_t>(link.end - link.begin), link.url) != 0)
      std::abort();
  for (const auto& link : LinkImageText::Links(text))
    if (link.begin < 0 || link.begin > link.end || static_cast<size_t>(link.end) > text.size()) std::abort();
  return 0;
}
