// The chests' progress windows.
#include "ui/triplematch/UITMatchChestController.h"

#include <algorithm>

#include "economy/ItemBarModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/TextFormat.h"
#include "services/LocalizationManager.h"
#include "triplematch/chest/TMatchChestModels.h"
#include "ui/UIManager.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Draws a chest's progress once, as its window opens. The base window fills the slider and the
// plan text through two virtuals, which the star and level windows answer from their own models.
// Changes in a model while the window is up are not followed. The level window then adds its help
// text from a short coroutine.
constexpr const char* kSlider = "Root/InsideGroup/Slider";
constexpr const char* kPlanText = "Root/InsideGroup/Slider/PlanText";

// A threshold of 0 or less gives an empty bar instead of a division by zero; 3 of 4 gives 0.75.
float Share(int32_t counter, int32_t threshold) {
  return threshold > 0 ? static_cast<float>(counter) / static_cast<float>(threshold) : 0.0f;
}
}  // namespace

void UITMatchChestController::PrivateAwake() {
  BindEvent("Root/ContinueButton/Button", [this] { CloseWindowWithinUIMgr(true); });
  BindEvent("Root/CloseButton", [this] { CloseWindowWithinUIMgr(true); });
}

void UITMatchChestController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  // An empty layout on top hides the lobby's currency bar while the window is up.
  HideItemBar();
  if (auto slider = NodeViews::ComponentAt<engine::Slider>(gameObject(), kSlider)) {
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(1.0f);
    // The range is set before the value so that the share is read on a 0 to 1 scale. The clamp
    // also covers derived windows that return more than 1.
    slider->SetValue(std::clamp(SliderValue(), 0.0f, 1.0f));
  }
  NodeViews::SetText(gameObject(), kPlanText, PlanText());
}

// The currency bar's layout is given back when the window is destroyed, provided the bar's model
// still exists.
void UITMatchChestController::OnDestroy() {
  if (ItemBarModel::HasInstance()) ItemBarModel::Instance()->Hide(this);
}

// ---- star chest ----

UITMatchStarChestController* UITMatchStarChestController::Open() {
  return UIManager::Instance()->OpenWindowWithType<UITMatchStarChestController>(Path, nullptr, UIWindowType::PopupTip,
                                                                               UIWindowLayer::Tips);
}

float UITMatchStarChestController::SliderValue() const {
  auto* model = TMatchStarChestModel::Instance();
  return std::min(Share(model->TotalStars(), model->Threshold()), 1.0f);
}

std::string UITMatchStarChestController::PlanText() const {
  auto* model = TMatchStarChestModel::Instance();
  // The count stops at the goal: 12 stars towards 10 read 10/10.
  return TextFormat::Format("{0}/{1}", std::min(model->Threshold(), model->TotalStars()), model->Threshold());
}

// ---- level chest ----

UITMatchLevelChestController* UITMatchLevelChestController::Open() {
  return UIManager::Instance()->OpenWindowWithType<UITMatchLevelChestController>(Path, nullptr, UIWindowType::PopupTip,
                                                                                UIWindowLayer::Tips);
}

float UITMatchLevelChestController::SliderValue() const {
  auto* model = TMatchLevelChestModel::Instance();
  // Left uncapped, since OnOpenWindow clamps it: 12 of 10 gives 1.2 here and a full bar on screen.
  return Share(model->TotalLevel(), model->Threshold());
}

std::string UITMatchLevelChestController::PlanText() const {
  auto* model = TMatchLevelChestModel::Instance();
  return TextFormat::Format("{0}/{1}", model->TotalLevel(), model->Threshold());
}

// Puts the main level at which the chest fills into the localised sentence.
std::string UITMatchLevelChestController::HelpText() const {
  return LocalizationManager::Instance()->GetLocalizedStringWithFormat(
      "&key.UI_common_level_desc", std::to_string(TMatchLevelChestModel::Instance()->TargetLevel()));
}

void UITMatchLevelChestController::OnOpenWindow(const WindowArgs& args) {
  UITMatchChestController::OnOpenWindow(args);
  // The text is built now and handed over by value, so the coroutine owns its copy after this call
  // has returned.
  StartCoroutine(SetHelpLater(HelpText()));
}

engine::Routine UITMatchLevelChestController::SetHelpLater(std::string text) {
  // Waits in real time, so a stopped game clock does not hold the text back.
  co_await engine::WaitForSecondsRealtime{0.01f};
  NodeViews::SetText(gameObject(), "Root/InsideGroup/HelpText", text);
}

// The base leaves SliderValue and PlanText pure and can't be created itself, so it is registered
// as a base for the two windows below.
ENGINE_REGISTER_COMPONENT_BASE(UITMatchChestController, UIWindowController);
ENGINE_REGISTER_COMPONENT(UITMatchStarChestController, UITMatchChestController);
ENGINE_REGISTER_COMPONENT(UITMatchLevelChestController, UITMatchChestController);
