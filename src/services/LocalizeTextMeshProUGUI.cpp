// The localised label.
#include "services/LocalizeTextMeshProUGUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/utils/CommonUtilsLog.h"
#include "services/LocalizationManager.h"

ENGINE_REGISTER_COMPONENT(LocalizeTextMeshProUGUI);

engine::Text* LocalizeTextMeshProUGUI::Label() const {
  auto text = gameObject()->GetComponent<engine::Text>();
  return text.get();
}

void LocalizeTextMeshProUGUI::SetText(const std::string& text, bool clearTerm) {
  engine::Text* label = Label();
  if (!label) {
    CommonUtils::LogError("LocalizeTextMeshProUGUI.SetText: no text element for " + text, true);
    return;
  }
  label->SetText(text);
  locale_ = LocalizationManager::Instance()->locale;
  if (clearTerm) Term.clear();
}

void LocalizeTextMeshProUGUI::OnLocalize() {
  if (Term.empty()) return;
  if (engine::Text* label = Label()) {
    label->SetText(LocalizationManager::Instance()->GetLocalizedString(Term));
    locale_ = LocalizationManager::Instance()->locale;
  }
}
