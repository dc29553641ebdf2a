// The windows a purchase shows: the waiting overlay, the notices and the reward window.
#include "monetisation/PurchaseSubSystem.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIGetRewardController.h"
#include "ui/windows/UIWaitingController.h"

namespace {
// The constant exists for its initializer: Serve() runs during static initialization, and the
// comma expression then yields true. The callbacks go in a fixed order: open the waiting overlay,
// close it, show a notice, show rewards.
[[maybe_unused]] const bool kServed = (PurchaseSubSystem::Serve({
    [](float timeOut) { WaitingManager::Instance()->OpenWindow(timeOut, nullptr); },
    [] { WaitingManager::Instance()->CloseWindow(); },
    [](const std::string& desc, const std::string& title, const std::string& button) {
      auto data = std::make_shared<NoticeUIData>();
      data->DescString = desc;
      data->TitleText = title;
      data->OKButtonText = button;
      CommonUtils::OpenCommonConfirmWindow(data);
    },
    [](const std::vector<ResData>& rewards, int32_t reason, const std::string& data1, const std::string& data2,
       std::function<void()> onClose) {
      // The close callback is moved into the reward window, which takes it before the reason and
      // the data strings.
      UIGetRewardController::Show(rewards, std::move(onClose), reason, data1, data2, "", "", true);
    },
}), true);
}  // namespace
