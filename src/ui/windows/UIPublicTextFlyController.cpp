// Flying text lines.
#include "ui/windows/UIPublicTextFlyController.h"

#include "engine/assets/Prefab.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Text.h"
#include "services/LocalizationManager.h"

// Clones a hidden template once per message and closes the whole window a fixed time after the
// latest one. PrivateAwake captures and hides the template, so ShowMessage adds nothing before it
// has run.
void UIPublicTextFlyController::PrivateAwake() {
  if (auto* t = FindObj("Animator")) {
    _goTemplate = engine::Ref<engine::GameObject>(t);
    t->SetActive(false);
  }
  _curCount = 0;
}

void UIPublicTextFlyController::ShowMessage(const std::string& message) {
  // Closing lines do not lower the count, so an eleventh message is dropped: with ten counted, 10
  // > 9 holds.
  if (_curCount > _maxMsgCount - 1 || !_goTemplate) return;
  ++_curCount;
  auto entry = engine::Instantiate(_goTemplate, _goTemplate->transform()->parent(), false);
  if (!entry) return;
  entry->SetActive(true);
  if (auto* t = entry->transform()->Find("TxtType"))
    if (auto text = t->gameObject()->GetComponent<engine::Text>())
      text->SetText(LocalizationManager::Instance()->GetLocalizedString(message));
  // Cancelling the pending close gives the newest line its full five seconds.
  StopCoroutine(_coLateClose);
  _coLateClose = StartCoroutine(LateClose());
}

engine::Routine UIPublicTextFlyController::LateClose() {
  co_await engine::WaitForSeconds{_lateCloseTime};
  CloseWindowWithinUIMgr(true);
}

ENGINE_REGISTER_COMPONENT(UIPublicTextFlyController, UIWindowController);
