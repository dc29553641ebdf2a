// The mailbox's look-ups and windows, put in from the start-up.
#include "app/MailModelWiring.h"

#include <any>

#include "app/Global.h"
#include "config/tables/TableColumns.h"
#include "economy/mail/MailModel.h"
#include "framework/utils/CommonUtilsLog.h"
#include "home/model/HomeDataConfigManager.h"
#include "monetisation/AdDataConfigManager.h"
#include "ui/UIManager.h"
#include "ui/windows/UIWaitingController.h"

// Fills the mailbox's static hooks with functions that reach the configuration and the windows, so
// MailModel itself need not know them. The functions capture nothing and look up their managers at
// each call.
void WireMailModel() {
  MailModel::GetRoomNodeReward = [](int32_t id) -> std::optional<RoomRewardRow> {
    const RoomRewardJson* row = HomeDataConfigManager::Instance()->GetRoomNodeReward(id);
    if (!row) return std::nullopt;
    return RoomRewardRow{row->id, row->rewards, row->roomResID, row->cond};
  };
  MailModel::GetAllMailReward = [] {
    std::vector<MailClaimRewardDataJson> rows;
    const auto& doc = Quenlow::AdDataConfigManager::Instance()->Document();
    // A missing or wrongly shaped section counts as no rewards: the list comes back empty.
    if (!doc.contains("mailclaimreward") || !doc["mailclaimreward"].is_array()) return rows;
    for (const auto& row : doc["mailclaimreward"]) {
      // The try sits inside the loop so that a bad row costs only itself: of three rows with the
      // second refused, two are returned.
      try {
        rows.push_back(Quenlow::Config::BindRow<MailClaimRewardDataJson>(row));
      } catch (const std::exception& e) {
        CommonUtils::LogWarning(std::string("Configs/UserGroup/ad: mailclaimreward row refused: ") + e.what());
      }
    }
    return rows;
  };
  MailModel::OpenWindow = [](const std::string& path, const std::string& param) {
    // Without a window manager this is false and nothing opens. The parameter travels as a
    // std::string inside std::any, so the window must take it out as that type.
    return Framework::Manager<UIManager>::HasInstance() && UIManager::Instance()->OpenWindow(path, {std::any(param)});
  };
  MailModel::OpenWaiting = [](float timeOut) {
    if (Framework::Manager<UIManager>::HasInstance()) WaitingManager::Instance()->OpenWindow(timeOut);
  };
  MailModel::CloseWaiting = [] {
    if (Framework::Manager<UIManager>::HasInstance()) WaitingManager::Instance()->CloseWindow();
  };
  MailModel::ShowHint = [](const std::string& text) { Global::ShowHint(text); };
}
