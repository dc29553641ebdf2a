// A cell of the support service's answer: web addresses in it become links.
#pragma once
#include <string>

#include "ui/windows/ContactUsCellBase.h"

class ContactUsOtherCellController : public ContactUsCellBase {
 public:
  // Escapes the text and turns every web address into "<a href={0}>{0}</a>" in one pass, so an
  // address that begins another one, or one inside a link already made, is never wrapped twice.
  static std::string LinkMessage(const std::string& message);

 protected:
  std::string ShownText(const std::string& message) const override { return LinkMessage(message); }
};
