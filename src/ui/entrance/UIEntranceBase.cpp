// Activity entrance: parts found by path, the look switch, the count-down and the guarded tap.
#include "ui/entrance/UIEntranceBase.h"

#include <cmath>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/net/Reachability.h"
#include "framework/core/Events.h"
#include "framework/scene/ComponentUtils.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "progress/activity/Model.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "ui/widgets/RedPointController.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/NoticeController.h"

namespace {
engine::Ref<engine::GameObject> ChildObject(engine::Transform* root, const char* path) {
  return engine::Ref<engine::GameObject>(NodeViews::Node(root ? root->gameObject() : nullptr, path));
}
template <typename T>
engine::Ref<T> ChildComponent(engine::Transform* root, const char* path) {
  return NodeViews::ComponentAt<T>(root ? root->gameObject() : nullptr, path);
}
// The first descendant with the name, depth first; a walk made once, at set-up.
engine::Transform* FindDescendant(engine::Transform* root, const std::string& name) {
  for (int i = 0; i < root->childCount(); ++i) {
    engine::Transform* child = root->GetChild(i);
    if (child->gameObject()->name == name) return child;
    if (auto* found = FindDescendant(child, name)) return found;
  }
  return nullptr;
}
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}
const char* kActivityUpdate = Framework::ActivityUpdateEvent::Type;
const char* kDownloadFinish = "DOWNLOAD_FINISH";
}  // namespace

// Nested parts are looked up relative to their group, so a missing group leaves its parts empty as
// well. Code using them checks each reference, which lets a layout omit what it does not need.
void UIEntranceBase::FindParts() {
  engine::Transform* root = transform();
  _countDownGroup = ChildObject(root, "Root/Countdown");
  _countDownTxt = _countDownGroup ? ChildComponent<engine::Text>(_countDownGroup->transform(), "Count")
                                  : engine::Ref<engine::Text>();
  _progressGroup = ChildObject(root, "Root/Progress");
  _progressValue = _progressGroup ? _progressGroup->GetComponent<engine::Slider>() : engine::Ref<engine::Slider>();
  _progressTxt = _progressGroup ? ChildComponent<engine::Text>(_progressGroup->transform(), "Count")
                                : engine::Ref<engine::Text>();
  _downProgressGroup = ChildObject(root, "DownGroup");
  engine::Ref<engine::GameObject> downSlider =
      _downProgressGroup ? ChildObject(_downProgressGroup->transform(), "Progress") : engine::Ref<engine::GameObject>();
  _downProgressValue = downSlider ? downSlider->GetComponent<engine::Slider>() : engine::Ref<engine::Slider>();
  _downProgressTxt = downSlider ? ChildComponent<engine::Text>(downSlider->transform(), "Count")
                                : engine::Ref<engine::Text>();
  engine::Transform* red = FindDescendant(root, "Reminder");
  reminderObj = red ? engine::Ref<engine::GameObject>(red->gameObject()) : engine::Ref<engine::GameObject>();
}

void UIEntranceBase::Start() {
  _currentResState = IsActivityResReady();
  // The parts must be found before OnResStateChanged, which shows and hides them through these
  // references.
  FindParts();
  OnResStateChanged(_currentResState);
  if (reminderObj) {
    if (_useRemind) {
      reminder = reminderObj->AddComponent<RedPointController>();
      reminder->SetData(redKey().value_or(""), nullptr);
      SetRedValue();
    } else {
      reminderObj->SetActive(false);
    }
  }
  // The main screen's guarded click: the common click sound, and one tap at a time across buttons.
  if (auto button = GetComponent<engine::Button>()) {
    engine::Ref<UIEntranceBase> self(this);
    Framework::ButtonUtils::Add(button.get(), [self] {
      if (self) self->OnClickCall();
    });
  }
  // Fills the text at once; otherwise it would wait until the first _delay period had passed.
  if (_countDownTxt) UpdateTime();
  engine::Ref<UIEntranceBase> self(this);
  // One listener serves both events, so a finished download goes through OnActivityUpdate too. The
  // same object is kept for removal in OnDestroy.
  _updateListener = Framework::EventListener([self](Framework::BaseEvent& e) {
    if (self) self->OnActivityUpdate(e);
  });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(kActivityUpdate, _updateListener);
  bus->AddEventListener(kDownloadFinish, _updateListener);
  _listening = true;
}

void UIEntranceBase::OnDestroy() {
  // _listening is set at the end of Start, so an object destroyed before it started has nothing to
  // remove.
  if (!_listening || !Framework::EventDispatcher::HasInstance()) return;
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener(kActivityUpdate, _updateListener);
  bus->RemoveEventListener(kDownloadFinish, _updateListener);
  _listening = false;
}

// When ready, the flags decide whether progress and count-down show; when not, both are hidden
// whatever the flags say and the download group takes their place.
void UIEntranceBase::OnResStateChanged(bool state) {
  Show(_progressGroup, state && _useProgress);
  Show(_countDownGroup, state && _useCountDown);
  Show(_downProgressGroup, !state);
}

void UIEntranceBase::Update() {
  // Once ready, readiness is no longer polled here; OnClickCall is what sets the state back to
  // false.
  if (_currentResState) {
    CountDownTime();
    return;
  }
  if (IsActivityResReady()) {
    _currentResState = true;
    OnResStateChanged(true);
    return;
  }
  const float progress = GetProgress();
  if (_downProgressValue) _downProgressValue->SetValue(progress);
  if (_downProgressTxt) {
    // Whole percent, shown only when it changes: a steady bar formats nothing.
    const int percent = static_cast<int>(std::floor(progress * 100.0f));
    if (percent != _shownPercent) {
      _shownPercent = percent;
      _downProgressTxt->SetText(TextFormat::Format("{0}%", percent));
    }
  }
}

void UIEntranceBase::CountDownTime() {
  // Running covers both the open and the reward phase, so the entrance stays until both are over.
  // OnActivityUpdate is what shows it again.
  if (!Running()) {
    gameObject()->SetActive(false);
    return;
  }
  if (!_countDownTxt) return;
  _lastTime += engine::Time::deltaTime();
  if (_lastTime >= _delay) {
    // The remainder is dropped, not carried over: with _delay 1 and frames of 0.4 s, the third
    // frame reaches 1.2, refreshes and starts again from 0.
    _lastTime = 0.0f;
    UpdateTime();
  }
}

// The listener is registered with the dispatcher, not driven by Update, so a hidden entrance can
// come back through here when its activity runs again.
void UIEntranceBase::OnActivityUpdate(Framework::BaseEvent&) {
  if (!Running() || !gameObject()) return;
  gameObject()->SetActive(true);
  UpdateTime();
}

void UIEntranceBase::OnClickCall() {
  Quenlow::AudioManager::PlaySound("sfx_ui_btn_tap");
  // Checked again at the tap, since the activity may have ended since the last update.
  if (!Running()) {
    CommonUtils::LogError("活动没开始", false);
    return;
  }
  const std::string id = ActivityId();
  auto* registry = Activity::Model::Instance();
  // The registry checks the resources first and readiness is asked afresh below, so the tap does
  // not rely on the stored _currentResState.
  registry->CheckActivityResState(id);
  if (IsActivityResReady()) {
    OnClick();
    return;
  }
  CommonUtils::LogError("活动资源未准备好", false);
  auto* locale = LocalizationManager::Instance();
  auto notice = std::make_shared<NoticeUIData>();
  notice->TitleText = locale->GetLocalizedString("&key.UI_common_notice");
  // The connection only chooses the text of the notice; the download is attempted either way.
  const bool online = engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable;
  notice->DescString = locale->GetLocalizedString(online ? "UI_common_download_newroom" : "UI_download_resources_error");
  CommonUtils::OpenCommonConfirmWindow(notice);
  // Back in the downloading state, Update fills the bar again and watches for the resources to
  // become ready.
  _currentResState = false;
  OnResStateChanged(false);
  registry->AttemptResourceDownload(id);
}
