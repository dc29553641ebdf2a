// Link opening: the check every link passes, the desktop opener, and the replaceable current opener.
#include "engine/platform/UrlOpener.h"

#include <cctype>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Holds the one opener that links go to, made as the desktop opener on first use and swapped
// through the reference returned here. OpenURL checks the link first and passes it on only when it
// is well formed, so an opener need not check the syntax again. The reset hook is added along with
// the first opener, hence once, and puts a fresh desktop opener back.
std::shared_ptr<IUrlOpener>& current() {
  static std::shared_ptr<IUrlOpener> opener = [] {
    Application::AddResetHook([] { UrlOpener::SetOpener(nullptr); });
    return std::make_shared<DesktopUrlOpener>();
  }();
  return opener;
}

bool IsHex(unsigned char c) { return std::isxdigit(c) != 0; }

}  // namespace

void DesktopUrlOpener::Open(const std::string& url) {
  // The link may carry the player's ids; only its scheme is logged.
  Debug::Log("OpenURL: no link handler on this build, " + url.substr(0, url.find(':')) + " link not opened");
}

bool UrlOpener::IsWellFormed(const std::string& url) {
  size_t colon = url.find(':');
  // Needs something on both sides of the colon: "mailto:" has its colon at 6 and size 7, so it is
  // refused.
  if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  // The loop below tests for a zero byte by itself because strchr would also find this string's
  // terminator and let it pass.
  static const char* allowed = "-._~:/?#[]@!$&'()*+,;=";
  for (size_t i = colon + 1; i < url.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (c == '%') {
      // Both digits must lie inside the link: in "a:%4" the sign is at 2 and the size is 4, so it
      // is refused before anything past the end is read.
      if (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])) return false;
      i += 2;
    } else if (c == 0 || (!std::isalnum(c) && !std::strchr(allowed, c))) {
      return false;
    }
  }
  return true;
}

bool UrlOpener::OpenURL(const std::string& url) {
  if (!IsWellFormed(url)) {
    Debug::LogError("OpenURL: refused a link that is not a well-formed URI (" + std::to_string(url.size()) +
                    " bytes)");
    return false;
  }
  current()->Open(url);
  return true;
}

void UrlOpener::SetOpener(std::shared_ptr<IUrlOpener> opener) {
  current() = opener ? std::move(opener) : std::make_shared<DesktopUrlOpener>();
}

}  // namespace engine
