// The support cell's links.
#include "ui/windows/ContactUsOtherCellController.h"

#include <string_view>

#include "framework/utils/TextFormat.h"

namespace {
bool IsWord(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsLabel(char c) { return IsWord(c) || c == '-'; }
bool IsPath(char c) {
  return IsLabel(c) || c == '.' || c == '/' || c == '?' || c == '%' || c == '&' || c == '=';
}

// The length of the web address starting at `at`, 0 when none starts there: "http" or "https", "://",
// labels of word characters and hyphens each followed by a dot, a last label, then an optional path
// that starts with "/". A plain scan: no backtracking, whatever the text.
size_t AddressAt(std::string_view text, size_t at) {
  std::string_view rest = text.substr(at);
  size_t pos = 0;
  if (rest.substr(0, 8) == "https://") pos = 8;
  else if (rest.substr(0, 7) == "http://") pos = 7;
  else return 0;
  int labels = 0;
  size_t hostEnd = pos;
  while (true) {
    size_t start = pos;
    while (pos < rest.size() && IsLabel(rest[pos])) ++pos;
    if (pos == start) break;
    ++labels;
    hostEnd = pos;
    if (pos + 1 < rest.size() && rest[pos] == '.' && IsLabel(rest[pos + 1])) ++pos;
    else break;
  }
  if (labels < 2) return 0;
  pos = hostEnd;
  if (pos < rest.size() && rest[pos] == '/')
    for (++pos; pos < rest.size() && IsPath(rest[pos]);) ++pos;
  return pos;
}
}  // namespace

std::string ContactUsOtherCellController::LinkMessage(const std::string& message) {
  std::string out;
  size_t plain = 0;  // start of the text not yet written
  for (size_t at = 0; at < message.size();) {
    size_t length = AddressAt(message, at);
    if (length == 0) {
      ++at;
      continue;
    }
    out += EscapeRichText(message.substr(plain, at - plain));
    std::string address = message.substr(at, length);
    out += TextFormat::Format("<a href={0}>{0}</a>", address);
    at += length;
    plain = at;
  }
  out += EscapeRichText(message.substr(plain));
  return out;
}

ENGINE_REGISTER_COMPONENT(ContactUsOtherCellController, ContactUsCellBase);
