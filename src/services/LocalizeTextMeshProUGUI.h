// The localised label on a text element: it shows its term's text, or a literal text that, with the term
// dropped, stays when the language changes.
#pragma once
#include <string>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class LocalizeTextMeshProUGUI : public engine::Behaviour {
 public:
  // The localisation key shown; empty once a literal text replaced it.
  std::string Term;
  ENGINE_SERIALIZE(LocalizeTextMeshProUGUI, Term);

  // Shows `text` on the element; `clearTerm` drops the term so a language change leaves it. Without a text
  // element one error line carries `text`.
  void SetText(const std::string& text, bool clearTerm = true);
  // Shows the term's text in the current language (nothing without a term).
  void OnLocalize();
  const std::string& CurrentLocale() const { return locale_; }

 private:
  engine::Text* Label() const;
  std::string locale_;
};
