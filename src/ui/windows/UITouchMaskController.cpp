// Touch mask requests and the taps that release them.
#include "ui/windows/UITouchMaskController.h"

#include "engine/core/Time.h"
#include "framework/core/SubSystem.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

namespace {

// Counts requests for a tap-blocking window: ShowMask adds one, HideMask takes one away, and the
// window closes when none is left. The count lives outside the window, in a static that the
// singleton reset clears. Enough taps on the mask give up one request through the same HideMask
// that code calls.
struct MaskState {
  engine::Ref<UITouchMaskController> ui;
  std::vector<int32_t> stack;  // one entry per outstanding request
};

MaskState& State() {
  static MaskState state;
  static bool hooked = (Framework::detail::RegisterSingletonReset([] { State() = MaskState{}; }), true);
  (void)hooked;
  return state;
}

}  // namespace

UITouchMaskController* UITouchMaskController::sUI() { return State().ui.get(); }
size_t UITouchMaskController::OutstandingRequests() { return State().stack.size(); }

void UITouchMaskController::ShowMask(int32_t limit) {
  auto& s = State();
  // An empty reference opens a window even with requests outstanding, so the mask returns while
  // their count is kept.
  if (s.stack.empty() || !s.ui) {
    auto* window = UIManager::Instance()->OpenTarvelWindow(UINameConst::UITouchMask, UIWindowLayer::Tips,
                                                           UIWindowType::PopupTip, {});
    s.ui = engine::Ref<UITouchMaskController>(dynamic_cast<UITouchMaskController*>(window));
  }
  CommonUtils::Log("UITouchMask Show", ColorOfLog::black);
  // Counted even when no window came up, so the matching HideMask still finds an entry.
  s.stack.push_back(limit);
  if (auto* mask = s.ui.get()) {
    // The newest request sets the limit and restarts the tap count: after ShowMask(20) and then
    // ShowMask(5), the fifth tap releases one request.
    mask->m_MaxClick = limit;
    mask->m_ClickCount = 0;
  }
}

void UITouchMaskController::HideMask() {
  auto& s = State();
  if (s.stack.empty()) {
    CommonUtils::LogError("No UITouchMask to Hide");
    return;
  }
  CommonUtils::Log(TextFormat::Format("UITouchMask Hide at Frame {0}", engine::Time::frameCount()), ColorOfLog::black);
  // Which entry goes makes no difference, since the stored limits are not read back. Two shows and
  // one hide leave one entry and the mask stays; the second hide empties the list and closes it.
  s.stack.erase(s.stack.begin());
  if (s.stack.empty()) {
    if (auto* mask = s.ui.get()) mask->CloseWindowWithinUIMgr(true);
    s.ui = nullptr;
  }
}

void UITouchMaskController::HideMask(UITouchMaskController*) {
  CommonUtils::Log("HideMask By UserClicked", ColorOfLog::magenta);
  HideMask();
}

void UITouchMaskController::PrivateAwake() {
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  auto* child = FindObj("Mask");
  if (!child) {
    CommonUtils::LogError("UITouchMask has no Mask child");
    return;
  }
  auto button = child->GetComponent<engine::Button>();
  // A mask child without a button gets one here, as the taps are counted through its click event.
  if (!button) button = child->AddComponent<engine::Button>();
  button->onClick.AddListener([this] { OnMaskClicked(); });
}

void UITouchMaskController::OnMaskClicked() {
  ++m_ClickCount;
  if (m_ClickCount >= m_MaxClick) {
    CommonUtils::Log("Close UITouchMask By Click", ColorOfLog::magenta);
    HideMask(this);
  }
}

ENGINE_REGISTER_COMPONENT(UITouchMaskController, UIWindow);
