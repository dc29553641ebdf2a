// The win streak's matchmaking window.
#include "ui/winstreak/UIWinStreakMatchController.h"

#include <array>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "services/LocalizationManager.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "engine/routines/Ease.h"
#include "engine/routines/Tween.h"
#include "engine/routines/Wait.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/TextFormat.h"
#include "progress/activity/TMWinStreak.h"
#include "triplematch/TMatchModel.h"
#include "ui/UIManager.h"
#include "ui/winstreak/UIWinStreakMainController.h"

using Activity::TMWinStreak::UIMe;
using Activity::TMWinStreak::UIRobot;
using WinStreak = Activity::TMWinStreak::Model;

namespace {
// Copies per row, from the row nearest the template upwards: 1+5+7+8+6+5+3 = 35.
// PlayHeadMatchAnimation numbers them 1 to 35 across the rows, so changing a row shifts the
// portrait index and timing of the copies after it.
constexpr std::array<int32_t, 7> kRows = {1, 5, 7, 8, 6, 5, 3};
}

void UIWinStreakMatchController::Open() { UIManager::Instance()->OpenActivityWindow(UINameConst::UIWinStreakStart); }

void UIWinStreakMatchController::PrivateAwake() {
  closeButton = engine::Ref<engine::GameObject>(GetItem("Root/ButtonClose"));
  tipText = engine::Ref<engine::GameObject>(GetItem("Root/Text"));
  vfx = engine::Ref<engine::GameObject>(GetItem("Root/MiddleGroup/VFX_Hint_Stars_001"));
  numberText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/MiddleGroup/NumberText"));
  prizeText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/TopGroup/PrizeGroup/NumberText"));
  if (auto* me = GetItem("Root/ButtomGroup/NameItemOne")) {
    myHead = me->GetComponent<UIMe>();
    if (!myHead) myHead = me->AddComponent<UIMe>();
  }
  if (auto* other = GetItem("Root/ButtomGroup/NameItemOther")) {
    otherHead = other->GetComponent<UIRobot>();
    if (!otherHead) otherHead = other->AddComponent<UIRobot>();
  }
  // Tip and close button stay hidden until PlayNumAni's counter completes.
  if (tipText) tipText->SetActive(false);
  if (closeButton) closeButton->SetActive(false);
  BindEvent("Root/ButtonClose", [this] { OnCloseClicked(); });
}

void UIWinStreakMatchController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  done = false;
  if (numberText) numberText->SetText("0/100");
  if (prizeText) prizeText->SetText(TextFormat::Format("{0:N0}", WinStreak::Instance()->RewardCnt()));
  if (vfx) vfx->SetActive(false);
  if (myHead) {
    myHead->gameObject()->SetActive(false);
    // The player's head goes last among its siblings, while AddOneRobot puts each copy first, so
    // no robot comes after it in the order.
    myHead->transform()->SetAsLastSibling();
  }
  if (otherHead) otherHead->gameObject()->SetActive(false);
  StartCoroutine(PlayHeadMatchAnimation());
  HideItemBar();
}

// Centres a row of count heads around 0 at 80 units apart, then shifts each by up to 24 either
// way. For count 5 the bases are -160, -80, 0, 80 and 160. The single head of row 0 instead
// mirrors the template: with the template at x = 120 it stands at -120.
float UIWinStreakMatchController::GetHeadX(int32_t hang, int32_t lie, int32_t count) const {
  if (hang == 0 && lie == 0) return otherHead ? -otherHead->transform()->localPosition().x : 0.0f;
  return static_cast<float>(lie) * 80.0f + (static_cast<float>(count) * 80.0f * -0.5f + 40.0f) +
         engine::Random::Range(-24.0f, 24.0f);
}

// An offset from the template's own height, which AddOneRobot adds: row 6 lies 300 above it, give
// or take 15.
float UIWinStreakMatchController::GetHeadY(int32_t hang) const {
  return static_cast<float>(hang) * 50.0f + engine::Random::Range(-15.000001f, 15.000001f);
}

void UIWinStreakMatchController::AddOneRobot(float x, float y, int32_t index) {
  if (!otherHead) return;
  engine::Transform* parent = otherHead->transform()->parent();
  auto copy = engine::Instantiate(otherHead->gameObject(), parent, false);
  if (!copy) return;
  copy->transform()->SetAsFirstSibling();
  copy->transform()->SetLocalPosition(engine::Vector3(x, otherHead->transform()->localPosition().y + y, 0.0f));
  // The template may already be showing when it is copied, so the copy is switched off before its
  // own show animation is asked for.
  copy->SetActive(false);
  engine::Ref<UIRobot> robot = copy->GetComponent<UIRobot>();
  if (!robot) robot = copy->AddComponent<UIRobot>();
  auto* model = WinStreak::Instance();
  if (model->IsInitRobot()) robot->SetData(model->GetRobotPortraitId(index));
  // The value grows with the index, so the heads come in one after another: 0.12 to 0.22 for index
  // 1, 2.16 to 2.26 for index 35.
  robot->DoHeadShowAni(static_cast<float>(index + 1) * 0.06f + engine::Random::Range(0.0f, 0.1f));
}

engine::Routine UIWinStreakMatchController::PlayHeadMatchAnimation() {
  co_await engine::WaitForSeconds{0.67f};
  if (myHead) myHead->DoHeadShowAni(0.0f);
  if (otherHead) otherHead->DoHeadShowAni(0.0f);
  int32_t a = 1;
  for (size_t r = 0; r < kRows.size(); ++r) {
    const int32_t c = kRows[r];
    for (int32_t k = 0; k < c; ++k) {
      const float x = GetHeadX(static_cast<int32_t>(r), k, c);
      AddOneRobot(x, GetHeadY(static_cast<int32_t>(r)), a + k);
    }
    // Moves on to the next row's first index: row 0 uses 1, row 1 uses 2 to 6, row 2 uses 7 to 13,
    // and the last row ends at 35.
    a += c;
  }
  PlayNumAni();
}

// Runs the counter for 3 seconds and opens the way out at its end. OutQuint rushes the start:
// halfway through, the value is already about 97. The callbacks hold a Ref and test it, as the
// window can be gone before they run.
void UIWinStreakMatchController::PlayNumAni() {
  TMatchModel::Instance()->PlaySound("Yx_WinStreak_Match", false);
  engine::Ref<UIWinStreakMatchController> self(this);
  engine::Tween::Value<int32_t>(0, 100, 3.0f, [self](int32_t v) {
    if (!self) return;
    if (self->numberText) self->numberText->SetText(std::to_string(v) + "/100");
    if (v == 100 && self->vfx) self->vfx->SetActive(true);
  })->SetEase(engine::Ease::OutQuint)->SetTarget(this)->OnComplete([self] {
    if (!self) return;
    self->done = true;
    if (self->tipText) self->tipText->SetActive(true);
    if (self->closeButton) self->closeButton->SetActive(true);
  });
}

int32_t UIWinStreakMatchController::ShownHeads() const {
  if (!otherHead) return 0;
  int32_t n = 0;
  for (engine::Transform* child : otherHead->transform()->parent()->children())
    n += child->gameObject()->activeSelf() ? 1 : 0;
  return n;
}

void UIWinStreakMatchController::OnCloseClicked() {
  // Covers the button and the back key alike: until the counter completes, neither closes the
  // window.
  if (!done) return;
  // Gone at once, so the main window that follows stays above the lobby's.
  CloseWindowWithinUIMgr(true, nullptr, true);
  if (WinStreak::Instance()->IsValid()) UIWinStreakMainController::Open(0);
}

bool UIWinStreakMatchController::OnBack() {
  OnCloseClicked();
  return true;
}

ENGINE_REGISTER_COMPONENT(UIWinStreakMatchController, UIWindowController);
