// The general message box.
#include "ui/windows/UIMsgBoxController.h"

#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

namespace {
// Popup opens the box through the window manager, and Apply copies the caller's texts, callbacks
// and button visibility into the parts that PrivateAwake looked up. That lookup has to come first,
// since Apply skips a part it does not have. Confirm runs one callback; the cancel button, the
// close button and the back key share the other.
template <typename T>
engine::Ref<T> Part(UIWindowController& w, const char* path) {
  return engine::Ref<T>(w.GetItem<T>(path));
}
}  // namespace

void UIMsgBoxController::Popup(const PopupInfo& info) {
  auto* box = dynamic_cast<UIMsgBoxController*>(UIManager::Instance()->OpenHomeWindow(UINameConst::UIMsgBox));
  // The dynamic_cast gives null both for no window and for one of another type; then nothing is
  // applied and neither callback will run.
  if (box) box->Apply(info);
}

void UIMsgBoxController::Apply(const PopupInfo& info) {
  if (_txtContent) _txtContent->SetText(info.content);
  if (_txtOk) _txtOk->SetText(info.txtOk);
  if (_txtCancel) _txtCancel->SetText(info.txtCancel);
  _onButtonOk = info.onButtonOk;
  _onButtonCancel = info.onButtonCancel;
  if (_goCancel) _goCancel->SetActive(info.showCancel);
  if (_goClose) _goClose->SetActive(info.showClose);
  _canBackClose = info.canBackClose;
}

void UIMsgBoxController::PrivateAwake() {
  _txtContent = Part<engine::Text>(*this, "GeneralPopupContent/Text");
  _txtOk = Part<engine::Text>(*this, "GeneralPopupContent/ButtonGroup/ButtonOK/Text");
  _txtCancel = Part<engine::Text>(*this, "GeneralPopupContent/ButtonGroup/ButtonCancel/Text");
  _goCancel = engine::Ref<engine::GameObject>(GetItem("GeneralPopupContent/ButtonGroup/ButtonCancel"));
  _goClose = engine::Ref<engine::GameObject>(GetItem("GeneralPopupContent/Top/Btnclose"));
  BindEvent("GeneralPopupContent/ButtonGroup/ButtonOK", [this] { OnConfirm(); });
  BindEvent("GeneralPopupContent/ButtonGroup/ButtonCancel", [this] { OnCancel(); });
  BindEvent("GeneralPopupContent/Top/Btnclose", [this] { OnCancel(); });
}

void UIMsgBoxController::OnConfirm() {
  // Copied before the close, because a close with destruction may take the member with it. The
  // callback runs last, so whatever it opens comes after this box's close call.
  auto callback = _onButtonOk;
  CloseWindowWithinUIMgr(true);
  if (callback) callback();
}

void UIMsgBoxController::OnCancel() {
  // The same order as in OnConfirm, for the same reason.
  auto callback = _onButtonCancel;
  CloseWindowWithinUIMgr(true);
  if (callback) callback();
}

bool UIMsgBoxController::OnBack() {
  // The key takes the cancel path, so that whoever waits on the box hears of it; a box that must be
  // answered keeps the press.
  if (!_canBackClose) return true;
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
  OnCancel();
  return true;
}

ENGINE_REGISTER_COMPONENT(UIMsgBoxController, UIPopWindowController);
