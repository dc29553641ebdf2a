// Opening a link with the device's handler (a browser, the mail app) through a replaceable opener.
#pragma once
#include <memory>
#include <string>

namespace engine {

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // Receives only links that passed UrlOpener::IsWellFormed.
  virtual void Open(const std::string& url) = 0;
};

// The desktop build starts no outside program for a link: it logs the link's scheme and opens nothing.
class DesktopUrlOpener : public IUrlOpener {
 public:
  void Open(const std::string& url) override;
};

class UrlOpener {
 public:
  // Hands the link to the opener. A link that is not well formed is refused with one error line
  // and never reaches the opener. False when refused.
  static bool OpenURL(const std::string& url);
  // A scheme ("mailto", "https", ...) followed by ':' and a non-empty rest of printable URI
  // characters: no blanks, no control bytes, no raw non-ASCII, every '%' followed by two hex digits.
  static bool IsWellFormed(const std::string& url);
  // Replaces the opener (tests put a double in); null restores the desktop one, as a test reset does.
  static void SetOpener(std::shared_ptr<IUrlOpener> opener);
};

}  // namespace engine
