// The name entry window.
#include "ui/story/UIYourNameController.h"

#include "framework/utils/CommonUtilsLog.h"
#include "home/story/StorySubSystem.h"
#include "services/HapticService.h"
#include "ui/home/UIMainGroupController.h"

using Home::Story::StoryPlayerName;

// Runs the name entry from opening until the story is told to go on. Confirm, the close button and
// back all answer the story sub-system first and then meet in _Close, and m_Closing lets only the
// first of them through. The input field may be missing, so each use of it is tested.
void UIYourNameController::PrivateAwake() {
  StoryPlayerName::EnsureStored();
  isPlayDefaultOpenAudio = true;
  isPlayDefaultCloseAudio = true;
  SetEffectUIAnimation(true);
  BindEvent(kClosePath, [this] { OnCloseClick(); });
  BindEvent(kConfirmPath, [this] { OnOKClick(); });
  if (engine::GameObject* field = FindObj(kInputPath)) {
    m_NameInput = field->GetComponent<UINameInputField>();
    if (!m_NameInput) m_NameInput = field->AddComponent<UINameInputField>();
    engine::Ref<UIYourNameController> self(this);
    // The handler holds a Ref and tests it, so a change reported after the window is gone does
    // nothing.
    m_NameInput->onValueChanged = [self](const std::string& name) {
      if (self) self->OnNameChanged(name);
    };
  } else {
    CommonUtils::LogError(std::string("UIYourNameController: no child ") + kInputPath);
  }
}

void UIYourNameController::OnOpenWindow(const WindowArgs& objs) {
  UIWindow::OnOpenWindow(objs);
  // _Close leaves the flag set, so a window opened again would ignore both buttons without this
  // reset.
  m_Closing = false;
  if (m_NameInput) {
    m_NameInput->SetText(StoryPlayerName::Stored());
    m_NameInput->SetFocused(true);
  }
  UIMainGroupController::AnimHide(false);
}

void UIYourNameController::OnNameChanged(const std::string& name) {
  // Length is counted in UTF-16 units, and a name of exactly kMaxUnits is left as typed.
  if (m_NameInput && StoryPlayerName::Utf16Length(name) > StoryPlayerName::kMaxUnits)
    m_NameInput->SetText(StoryPlayerName::Cut(name));
}

void UIYourNameController::OnOKClick() {
  if (m_Closing) return;
  HapticService::Vibrate();
  const std::string text = m_NameInput ? m_NameInput->text() : std::string();
  CommonUtils::Log(text, ColorOfLog::magenta);
  // With no input field the text is empty: no name is stored, yet the chain still gets its answer.
  StorySubSystem::Instance()->NameAnswered(&text);
  _Close();
}

void UIYourNameController::OnCloseClick() {
  if (m_Closing) return;
  HapticService::Vibrate();
  // Closed without a name: the stored one (the default) stays, and the chain counts as answered.
  StorySubSystem::Instance()->NameAnswered(nullptr);
  _Close();
}

bool UIYourNameController::OnBack() {
  OnCloseClick();
  return true;
}

void UIYourNameController::_Close() {
  m_Closing = true;
  if (m_NameInput) m_NameInput->SetFocused(false);
  if (UIMainGroupController::Instance) UIMainGroupController::TryAnimShow(false, true);
  // Comes after NameAnswered, so a name just confirmed is the one published.
  StoryPlayerName::Publish();
  // The trigger waits in the close callback, which captures nothing and so does not depend on this
  // window still existing.
  CloseWindowWithinUIMgr(true, [] { StorySubSystem::Instance()->TriggerStory(StoryTriggerType::CloseNameUI, 0); });
}

ENGINE_REGISTER_COMPONENT(UIYourNameController, UIWindow);
