// Binding the story window's children.
#include "ui/story/UIStory.h"

#include "framework/utils/CommonUtilsLog.h"

namespace {
// Looks up the story window's parts by path once, on awake, and ties its three buttons to virtual
// handlers. PrivateAwake fills the members and only then calls Initialize, so a derived class can
// rework the buttons there. Opening calls Show; closing calls Hide or, when the window is to be
// destroyed, CleanUp. One pending delayed call is kept, and a new one replaces it.
const char* const kSide[2] = {"Left", "Right"};
}  // namespace

engine::GameObject* UIStory::Child(const std::string& path) const {
  engine::Transform* t = transform()->Find(path);
  // A missing child is only warned about: the member stays null, and its users have to test it.
  if (!t) CommonUtils::LogWarning("UIStory: no child " + path);
  return t ? t->gameObject() : nullptr;
}

engine::RectTransform* UIStory::Rect(const std::string& path) const {
  engine::GameObject* go = Child(path);
  return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

void UIStory::PrivateAwake() {
  // Paths are matched as written, so each string, "TopTargetlPosition" included, has to equal the
  // child's name in the window.
  _dialogTransform = Child("Root");
  _movieTransform = Child("Movie");
  _dialogBgImage = Part<engine::Image>("Root/DialogBgImage");
  _topOriginal = Rect("Root/TopOriginalPosition");
  _topTarget = Rect("Root/TopTargetlPosition");
  _topCover = Rect("Root/TopGroup");
  _topMaskImage = Part<engine::Image>("Root/TopGroup/TopMaskImage");
  _skipButton = Part<engine::Button>("Root/SkipButton");
  _bottomOriginal = Rect("Root/BottomOriginalPosition");
  _bottomTarget = Rect("Root/BottomTargetlPosition");
  _bottomCover = Rect("Root/BottomGroup");
  _bottomMaskImage = Part<engine::Image>("Root/BottomGroup/BottomMaskImage");
  _maskButton = Part<engine::Button>("Root/MaskButton");
  _continueButton = Part<engine::Button>("Movie/ContinueButton");
  const std::string bottom = "Root/BottomGroup/";
  const std::string dialog = std::string(kDialogGroup) + "/";
  for (int s = 0; s < 2; ++s) {
    // The side is the name's prefix: with s = 1 the portrait is looked up at
    // "Root/BottomGroup/RightNPCGroup".
    const std::string side = kSide[s];
    _portrait[s] = Rect(bottom + side + "NPCGroup");
    if (engine::GameObject* holder = Child(bottom + side + "NPCGroup/CharacterImage")) _imgPortrait[s] = holder->transform();
    _portraitOriginal[s] = Rect(bottom + side + "NPCOriginalPosition");
    _portraitTarget[s] = Rect(bottom + side + "NPCTargetPosition");
    _dialogBox[s] = Part<engine::Image>(dialog + side + "DialogGroup");
    _textDialog[s] = Part<engine::Text>(dialog + side + "DialogGroup/DialogText");
    _goNextTip[s] = Part<engine::Image>(dialog + side + "DialogGroup/CornerImage");
    _dialogPointer[s] = Part<engine::Image>(dialog + side + "DialogGroup/Image");
    _name[s] = Child(dialog + side + "CharacterNameGroup");
    _imgName[s] = Part<engine::Image>(dialog + side + "CharacterNameGroup/BgImage");
    _txtName[s] = Part<engine::Text>(dialog + side + "CharacterNameGroup/BgImage/NameText");
  }
  Initialize();
}

void UIStory::Initialize() {
  if (_skipButton) _skipButton->onClick.AddListener([this] { SkipButtonClicked(); });
  if (_maskButton) _maskButton->onClick.AddListener([this] { MaskButtonClicked(); });
  if (_continueButton) _continueButton->onClick.AddListener([this] { ContinueButtonClicked(); });
}

void UIStory::OnOpenWindow(const WindowArgs& objs) {
  Show(objs);
  UIWindow::OnOpenWindow(objs);
}

void UIStory::OnCloseWindow(bool destroy) {
  // Closing without destroying keeps the button listeners: they are added only on awake and would
  // be missing at the next opening.
  if (destroy)
    CleanUp();
  else
    Hide();
  UIWindow::OnCloseWindow(destroy);
}

void UIStory::OnDestroy() {
  CleanUp();
  UIWindow::OnDestroy();
}

// May run twice, on a destroying close and again in OnDestroy; removing the listeners and stopping
// the delay a second time changes nothing.
void UIStory::CleanUp() {
  for (auto* button : {_skipButton.get(), _maskButton.get(), _continueButton.get()})
    if (button) button->onClick.RemoveAllListeners();
  StopDelayedActions();
}

void UIStory::Delay(float seconds, engine::TweenCallback action) {
  StopDelayedActions();
  delayed_ = engine::Tween::DelayedCall(seconds, std::move(action), false);
}

void UIStory::StopDelayedActions() {
  if (delayed_) delayed_->Kill();
  delayed_.reset();
}
