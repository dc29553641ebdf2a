// The player's mailbox while the game runs: server mail fetched from the mail service and room-reward mail
// kept in the save, claimed one at a time; beside it the one-time claim-reward mail of the ad design table.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/tables/TableColumns.h"
#include "economy/mail/MailData.h"
#include "framework/core/Manager.h"
#include "network/APIManager.h"
#include "network/proto/mail.pb.h"

namespace QuenlowSDK::Storage {
class StorageMailData;
}

// A row of the ad table's mail-claim-reward list: the mail whose reward a window offers.
struct MailClaimRewardDataJson {
  std::string mail_id;
  std::string open_ui;
  std::string param;
  TABLE_COLUMNS(MailClaimRewardDataJson, mail_id, open_ui, param);
};

class MailModel : public Framework::Manager<MailModel> {
 public:
  using ErrorCode = QuenlowSDK::Network::API::ErrorCode;
  using MailPtr = std::shared_ptr<MailData>;

  // What the mailbox needs of the layers above it, put in by the start-up.
  // The room-node reward row of an id, or none.
  static inline std::function<std::optional<RoomRewardRow>(int32_t)> GetRoomNodeReward;
  // The ad table's mail-claim-reward rows, in table order.
  static inline std::function<std::vector<MailClaimRewardDataJson>()> GetAllMailReward;
  // Opens a window by path with one argument; throws or answers false when it cannot.
  static inline std::function<bool(const std::string& path, const std::string& param)> OpenWindow;
  // The waiting overlay over a claim (time-out in seconds), and its close.
  static inline std::function<void(float)> OpenWaiting;
  static inline std::function<void()> CloseWaiting;
  // A floating hint.
  static inline std::function<void(const std::string&)> ShowHint;

  bool HasUnReadMail() const { return !m_CurMails.empty(); }
  bool HasRewardMail() const;
  std::vector<MailPtr> MailList() const { return m_CurMails; }
  bool HasMailClaimReward() const { return !m_ReadyToClaimRewards.empty(); }

  // Puts the saved room-reward mail into the mailbox, once per run. A saved id without a design row is
  // skipped with a line, so the rest of the mailbox still loads.
  void ReadSavedNodeReward();
  void RequestMailList();
  void CheckMailClaim();
  void OnResponseMailList(const QuenlowSDK::Network::API::Protocol::SListMail& reply);
  void OnRequestMailsError(ErrorCode code, const std::string& message);
  bool HasServerMail(const std::string& mail_id) const;
  void UpdateMailStat();
  // Claims one mail. A server mail's claim is noted on disk before it is sent; the answer grants its
  // rewards, removes it and records it in one save commit, before onSuc shows them. A claim whose answer was
  // lost (the game ended, or the network failed) is settled at the next fetch by asking the server.
  void ClaimMail(const MailPtr& mail, std::function<void(const MailPtr&)> onSuc, std::function<void()> onFail);
  void RemoveMail(const MailPtr& md);
  // A null row logs an error and is skipped.
  void SendRoomNodeRewardMail(const std::vector<const RoomRewardRow*>& list);
  void OnResponseMailCheck(const QuenlowSDK::Network::API::Protocol::SCheckClaimMails& reply);
  void OnResponseMailCheckError(ErrorCode code, const std::string& message);
  void AddMail2Claim(const std::string& mail_id);
  // Settles the noted claims: a claimed one is granted once, an unclaimed one dropped.
  void SettlePendingClaims();
  void OnResponsePendingClaims(const QuenlowSDK::Network::API::Protocol::SCheckClaimMails& reply);

  // The claim notes, kept in the settings store beside the save and committed with it: the server mails whose
  // claim went out unsettled, with their rewards, and the latest ones granted here (so that a mail listed
  // again is not granted twice).
  static constexpr const char* kClaimsKey = "MailClaims";
  static constexpr size_t kClaimedServerMailsKept = 64;
  struct ClaimNotes {
    std::map<std::string, std::vector<ItemData>> pending;
    std::vector<std::string> claimed;
  };
  // The stored form ({"pending": {id: [[item, count], ...]}, "claimed": [id, ...]}); none, and why, when it
  // does not read.
  static std::optional<ClaimNotes> ParseClaimNotes(const std::string& text, std::string& why);
  std::vector<std::string> PendingClaims();
  bool ClaimedBefore(const std::string& mail_id);
  void ClaimMailClaimReward();

 private:
  // The save's mail record; null before the save is loaded.
  static QuenlowSDK::Storage::StorageMailData* Saved();
  // Grants, removes and records one claimed server mail, then commits the save once.
  void FinishClaim(const std::string& mail_id, const std::vector<ItemData>& rewards);
  // Commits the save with the notes set so far; `wait` blocks until they are on disk.
  static bool Commit(bool wait = false);
  ClaimNotes& Notes();
  void StoreNotes();

  std::vector<MailPtr> m_CurMails;
  bool first_readed = false;
  std::vector<MailClaimRewardDataJson> m_ReadyToClaimRewards;
  bool m_MailRewardsChecked = false;
  bool settling_ = false;
  bool notesRead_ = false;
  ClaimNotes notes_;
};

namespace ServerCMD {
// Sends a claim for the mail id and ignores the answer; `recall` is never called.
void ClaimEmailAward(const std::string& emailId, std::function<void(const void*)> recall);
// The localised server-error text of the code (its key ends with the code) as a floating hint.
void ShowServerError(int32_t error);
}  // namespace ServerCMD
