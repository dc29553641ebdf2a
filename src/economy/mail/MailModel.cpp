// The mailbox: fetching, de-duplication by id, claiming through the server or locally, room-reward mail in
// the save, and the one-time claim-reward windows.
#include "economy/mail/MailModel.h"

#include <algorithm>
#include <exception>

#include "framework/core/EventDispatcher.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "analytics/QLBI.h"
#include "economy/UserData.h"
#include "engine/assets/JsonText.h"
#include "engine/platform/Prefs.h"
#include "sdk/util/DamagedSetting.h"

#include <nlohmann/json.hpp>

using QuenlowSDK::Network::API::APIManager;
using QuenlowSDK::Network::API::ErrorCodeName;
using namespace QuenlowSDK::Network::API::Protocol;

namespace {
// Keeps the list of current mails, filled from server replies and from room-reward ids in the
// save. A server claim is first noted as pending on disk, then sent, and is settled by its own
// answer or by a check at a later fetch; both ways end in FinishClaim, which uses the list of
// claimed ids to grant a mail once. Room rewards need no server and are granted on the spot. Apart
// from this, a one-time check queues the table rows whose mails the server reports as claimed, and
// their windows open one per call.
constexpr const char* kUnreadMailEvent = "THERE_IS_UNREAD_MAIL";
}

// Points into the live save record, or is null until the storage is up and loaded. Callers test it
// each time and do not keep it.
QuenlowSDK::Storage::StorageMailData* MailModel::Saved() {
  using QuenlowSDK::Storage::StorageManager;
  if (!Framework::Manager<StorageManager>::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return &StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->MailData();
}

bool MailModel::HasRewardMail() const {
  return std::any_of(m_CurMails.begin(), m_CurMails.end(),
                     [](const MailPtr& m) { return m->Type == MailType::RoomReward; });
}

void MailModel::ReadSavedNodeReward() {
  // Before the save is loaded there is nothing to read yet; a later call reads it.
  auto* saved = Saved();
  if (first_readed || !saved) return;
  // The ids are copied, so the loop does not depend on the saved list staying unchanged while the
  // design rows are looked up.
  const std::vector<int32_t> ids(saved->RoomRewards().begin(), saved->RoomRewards().end());
  for (int32_t id : ids) {
    std::optional<RoomRewardRow> row = GetRoomNodeReward ? GetRoomNodeReward(id) : std::nullopt;
    if (!row) {
      CommonUtils::LogWarning(TextFormat::Format("saved room reward mail {0} has no design row; skipped", id));
      continue;
    }
    // The mail copies the row, so the pointer to this loop's local value need not outlive the
    // call.
    m_CurMails.push_back(std::make_shared<RoomRewardMail>(&*row));
  }
  // Set even when some ids were skipped, so a second call does not add the same mails again.
  first_readed = true;
}

void MailModel::RequestMailList() {
  CommonUtils::Log("Start RequestMailList");
  // The answer can come after the model is gone, so each callback tests this reference before
  // using it.
  engine::Ref<MailModel> self(this);
  APIManager::Instance()->Send<CListMail, SListMail>(
      CListMail(),
      [self](const SListMail& reply) {
        if (self) self->OnResponseMailList(reply);
      },
      [self](ErrorCode code, const std::string& message, const SListMail*) {
        if (self) self->OnRequestMailsError(code, message);
      });
  // Both calls run as soon as the list request is sent and do not wait for its reply.
  CheckMailClaim();
  SettlePendingClaims();
}

// Merges the reply into the list and never removes from it: a mail already listed is kept as it
// is, and one missing from the reply stays.
void MailModel::OnResponseMailList(const SListMail& reply) {
  for (const auto& mail : reply.mails()) {
    if (mail.mail_id().empty()) {
      CommonUtils::LogError("null Mail when OnResponseMailList");
      continue;
    }
    if (HasServerMail(mail.mail_id())) continue;
    // A mail whose rewards were granted stays out even if the server still lists it.
    if (ClaimedBefore(mail.mail_id())) continue;
    m_CurMails.push_back(std::make_shared<ServerMail>(&mail));
  }
  CommonUtils::Log(TextFormat::Format("OnResponseMailList success , mails count : {0}", reply.mails_size()));
  UpdateMailStat();
}

void MailModel::OnRequestMailsError(ErrorCode code, const std::string& message) {
  CommonUtils::LogError("OnRequestMailsError : " + ErrorCodeName(code) + " " + message);
}

bool MailModel::HasServerMail(const std::string& mail_id) const {
  return std::any_of(m_CurMails.begin(), m_CurMails.end(), [&](const MailPtr& m) {
    auto* server = m->Type == MailType::Server ? dynamic_cast<const ServerMail*>(m.get()) : nullptr;
    return server && server->MailID() == mail_id;
  });
}

// Raised whenever the list holds a mail of either kind; whether it has been read is not looked at.
void MailModel::UpdateMailStat() {
  if (m_CurMails.empty()) return;
  Framework::EventDispatcher::Instance()->DispatchEvent(kUnreadMailEvent);
}

// Room-reward mail is granted here and onSuc runs before the call returns. Server mail only starts
// a request, and its result comes later through one of the callbacks. A null mail returns without
// calling either of them.
void MailModel::ClaimMail(const MailPtr& mail, std::function<void(const MailPtr&)> onSuc, std::function<void()> onFail) {
  if (!mail) return;
  if (mail->Type == MailType::RoomReward) {
    // Granted with the mail's removal from the save in one commit; onSuc only shows them.
    RemoveMail(mail);
    const auto rewards = mail->GetRewards();
    // A mail whose ids have no bonus rows is still removed and reported as a success, with nothing
    // granted.
    if (!rewards.empty())
      UserData::Instance()->AddRes(rewards, static_cast<int32_t>(ItemChangeReason::MailSystem), mail->GetID());
    if (Saved()) Commit();
    if (onSuc) onSuc(mail);
    return;
  }
  auto server = std::dynamic_pointer_cast<ServerMail>(mail);
  if (mail->Type != MailType::Server || !server) return;
  // Opened before the request and closed first thing in both callbacks, even when the model is
  // gone by then.
  if (OpenWaiting) OpenWaiting(30.0f);
  const std::string id = server->MailID();
  // On disk before the server can claim it, so that a claim whose answer is lost is still settled.
  Notes().pending[id] = server->GetRewards();
  StoreNotes();
  if (!Commit(true)) CommonUtils::LogError("mail " + id + ": the claim note is not saved");
  CClaimMail request;
  request.set_mail_id(id);
  CommonUtils::Log("Claim mail Id : " + id);
  engine::Ref<MailModel> self(this);
  // The pending note goes when the server has answered that this id is not claimed by this request.
  auto drop = [self, id] {
    // An erase that finds no note returns 0, so nothing is written when the note has already been
    // settled another way.
    if (!self || !self->Notes().pending.erase(id)) return;
    self->StoreNotes();
    Commit();
  };
  APIManager::Instance()->Send<CClaimMail, SClaimMail>(
      request,
      [self, server, onSuc, onFail, drop](const SClaimMail& reply) {
        if (CloseWaiting) CloseWaiting();
        // With the model gone nothing is granted and neither callback runs. The pending note stays
        // stored, so a later fetch can settle the claim.
        if (!self) return;
        // An answer for another id does not count as a claim of this mail: the note is dropped,
        // nothing is granted and onFail runs.
        if (reply.mail_id() != server->MailID()) {
          CommonUtils::LogError("Req claim mail " + server->MailID() + ", response ok " + reply.mail_id());
          drop();
          if (onFail) onFail();
          return;
        }
        // Grants and records before onSuc runs, so a window opened there shows rewards the wallet
        // already holds.
        self->FinishClaim(server->MailID(), server->GetRewards());
        CommonUtils::Log("Claimed mail : " + server->MailID() + "success ");
        if (onSuc) onSuc(server);
      },
      [onFail, drop](ErrorCode code, const std::string& message, const SClaimMail* reply) {
        if (CloseWaiting) CloseWaiting();
        const std::string line = "OnClaimError : " + ErrorCodeName(code) + " " + message;
        if (code == ErrorCode::NETWORK_ERROR) CommonUtils::Log(line);
        else CommonUtils::LogError(line);
        // Without the server's answer the claim may have landed: the next fetch asks.
        if (reply) drop();
        if (onFail) onFail();
      });
}

// Saves through the storage manager once a save is loaded, and through the preferences before
// that. With wait set, the result covers the finished write; without it, the preferences path
// answers true before its background save is done.
bool MailModel::Commit(bool wait) {
  using QuenlowSDK::Storage::StorageManager;
  if (Framework::Manager<StorageManager>::HasInstance() && StorageManager::Instance()->Inited()) {
    auto* storage = StorageManager::Instance();
    return storage->SaveToLocal() && (!wait || storage->WaitForSaves());
  }
  if (wait) return engine::Prefs::Save();
  engine::Prefs::SaveInBackground();
  return true;
}

// Reads text such as {"pending":{"m1":[[2,50]]},"claimed":["m0"]}, where m1 still owes 50 of item
// 2 and m0 is done. One bad entry rejects the whole text: the answer is nullopt and why holds the
// reason, so half-read notes are never used.
std::optional<MailModel::ClaimNotes> MailModel::ParseClaimNotes(const std::string& text, std::string& why) {
  try {
    if (auto at = engine::JsonTooDeepAt(text)) throw std::runtime_error("nested too deep at byte " + std::to_string(*at));
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::runtime_error("not an object");
    ClaimNotes notes;
    // A missing key reads as empty; a key of the wrong type is an error.
    const auto pending = json.value("pending", nlohmann::json::object());
    const auto claimed = json.value("claimed", nlohmann::json::array());
    if (!pending.is_object() || !claimed.is_array()) throw std::runtime_error("pending or claimed of the wrong type");
    for (const auto& [id, rewards] : pending.items()) {
      if (!rewards.is_array()) throw std::runtime_error("rewards of " + id + " are not a list");
      auto& list = notes.pending[id];
      for (const auto& r : rewards) {
        // The order matters: the size is tested before the elements are read, and their type
        // before their value. [2, 50] passes, while [2, -1], [2, 2.5] and [2] are refused.
        if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() || !r[1].is_number_integer() ||
            r[1].get<int64_t>() < 0 || r[1].get<int64_t>() > INT32_MAX || r[0].get<int64_t>() < INT32_MIN ||
            r[0].get<int64_t>() > INT32_MAX)
          throw std::runtime_error("a reward of " + id + " is not [item, count]");
        ItemData item;
        item.id = static_cast<int32_t>(r[0].get<int64_t>());
        item.count = static_cast<int32_t>(r[1].get<int64_t>());
        list.push_back(item);
      }
    }
    for (const auto& id : claimed) {
      if (!id.is_string()) throw std::runtime_error("a claimed id is not text");
      notes.claimed.push_back(id.get<std::string>());
    }
    return notes;
  } catch (const std::exception& e) {
    why = e.what();
    return std::nullopt;
  }
}

// Loads the stored notes on first use and afterwards returns the same member, so changes through
// the reference are changes to the model. They last only after StoreNotes and Commit.
MailModel::ClaimNotes& MailModel::Notes() {
  if (notesRead_) return notes_;
  // Set before the read, so damaged text is handled once and the model goes on with empty notes.
  notesRead_ = true;
  if (!engine::Prefs::HasKey(kClaimsKey)) return notes_;
  std::string why;
  if (auto notes = ParseClaimNotes(engine::Prefs::GetString(kClaimsKey), why))
    notes_ = std::move(*notes);
  else
    QuenlowSDK::MoveAsideDamagedSetting(kClaimsKey, why, "unsettled mail claims are not granted");
  return notes_;
}

// Writes notes_ as it stands, without loading it. Notes() must have run before, or the stored
// claims would be replaced by an empty set. Each caller follows it with Commit to get the value
// saved.
void MailModel::StoreNotes() {
  nlohmann::json pending = nlohmann::json::object();
  for (const auto& [id, rewards] : notes_.pending) {
    auto& list = pending[id] = nlohmann::json::array();
    // The braces make a two-element array, the [item, count] pair that ParseClaimNotes expects.
    for (const auto& r : rewards) list.push_back({r.id, r.count});
  }
  engine::Prefs::SetString(kClaimsKey, nlohmann::json{{"pending", pending}, {"claimed", notes_.claimed}}.dump());
}

std::vector<std::string> MailModel::PendingClaims() {
  std::vector<std::string> out;
  for (const auto& [id, rewards] : Notes().pending) out.push_back(id);
  return out;
}

bool MailModel::ClaimedBefore(const std::string& mail_id) {
  const auto& claimed = Notes().claimed;
  return std::find(claimed.begin(), claimed.end(), mail_id) != claimed.end();
}

// Ends a claim for both the direct answer and the later check. Both can arrive for one mail, so
// the claimed list is asked before the grant and the second arrival only clears the note. The
// rewards are passed in because after a restart the mail itself may not be in the list.
void MailModel::FinishClaim(const std::string& mail_id, const std::vector<ItemData>& rewards) {
  m_CurMails.erase(std::remove_if(m_CurMails.begin(), m_CurMails.end(),
                                  [&](const MailPtr& m) {
                                    auto* server = m->Type == MailType::Server ? dynamic_cast<const ServerMail*>(m.get()) : nullptr;
                                    return server && server->MailID() == mail_id;
                                  }),
                   m_CurMails.end());
  auto& notes = Notes();
  // Erased before the claimed test, so the note goes on either path; a note left behind would be
  // asked about at each fetch.
  notes.pending.erase(mail_id);
  if (ClaimedBefore(mail_id)) {
    // Granted before: only the note was left.
    StoreNotes();
    Commit();
    return;
  }
  // The grant, the claimed id and the removed note are all in place before the Commit below, which
  // saves them after one another rather than leaving a gap between separate commits.
  if (!rewards.empty())
    UserData::Instance()->AddRes(rewards, static_cast<int32_t>(ItemChangeReason::MailSystem), mail_id);
  notes.claimed.push_back(mail_id);
  // New ids go to the back, so the front one is the oldest. The cap keeps the stored text from
  // growing without end; an id dropped here is no longer known as claimed.
  if (notes.claimed.size() > kClaimedServerMailsKept) notes.claimed.erase(notes.claimed.begin());
  StoreNotes();
  Commit();
}

void MailModel::SettlePendingClaims() {
  // One check runs at a time. Both callbacks clear the flag, so a failed check is tried again at
  // the next fetch.
  if (settling_ || Notes().pending.empty()) return;
  CCheckClaimMails request;
  for (const auto& [id, rewards] : Notes().pending) request.add_mail_ids(id);
  settling_ = true;
  engine::Ref<MailModel> self(this);
  APIManager::Instance()->Send<CCheckClaimMails, SCheckClaimMails>(
      request,
      [self](const SCheckClaimMails& reply) {
        if (!self) return;
        self->settling_ = false;
        self->OnResponsePendingClaims(reply);
      },
      [self](ErrorCode code, const std::string& message, const SCheckClaimMails*) {
        if (!self) return;
        self->settling_ = false;
        self->OnRequestMailsError(code, message);
      });
}

void MailModel::OnResponsePendingClaims(const SCheckClaimMails& reply) {
  // A copy, because the loop body erases from the live map, both directly and through FinishClaim.
  const auto pending = Notes().pending;
  bool dropped = false;
  for (const auto& [id, rewards] : pending) {
    auto it = reply.check_result().find(id);
    if (it == reply.check_result().end()) continue;  // not answered: asked again at the next fetch
    if (!it->second) {
      // Never claimed: the mail is still in the mailbox and can be claimed again.
      Notes().pending.erase(id);
      dropped = true;
      continue;
    }
    // Uses the rewards kept in the note, and stores and commits by itself. That is why the code
    // after the loop saves only when a note was dropped.
    FinishClaim(id, rewards);
  }
  if (!dropped) return;
  StoreNotes();
  Commit();
}

void MailModel::RemoveMail(const MailPtr& md) {
  if (!md) return;
  // Compares pointers, not ids, so only this very mail object leaves the list.
  m_CurMails.erase(std::remove(m_CurMails.begin(), m_CurMails.end(), md), m_CurMails.end());
  if (md->Type != MailType::RoomReward) return;
  auto* room = dynamic_cast<const RoomRewardMail*>(md.get());
  // Changes the record in memory only; ClaimMail commits it after the grant.
  if (auto* saved = Saved(); saved && room) saved->RoomRewards().Remove(room->ID());
}

void MailModel::SendRoomNodeRewardMail(const std::vector<const RoomRewardRow*>& list) {
  auto* saved = Saved();
  for (const RoomRewardRow* row : list) {
    if (!row) {
      CommonUtils::LogError("null RoomRewardJson when SendRoomNodeRewardMail");
      continue;
    }
    m_CurMails.push_back(std::make_shared<RoomRewardMail>(row));
    // The id alone is saved, and ReadSavedNodeReward builds the mail again from the design row.
    // With no save loaded, the mail lives only in this list.
    if (saved) saved->RoomRewards().Add(row->id);
  }
  UpdateMailStat();
}

void MailModel::CheckMailClaim() {
  if (m_MailRewardsChecked) return;
  // Set before anything is sent, so later fetches do not repeat the check, whether it fails or
  // finds nothing to ask.
  m_MailRewardsChecked = true;
  CCheckClaimMails request;
  auto* saved = Saved();
  if (GetAllMailReward)
    for (const auto& row : GetAllMailReward()) {
      // Rows whose window has already opened are left out; if no row remains, no request is sent.
      if (saved && saved->ClaimedMailReward().Contains(row.mail_id)) continue;
      request.add_mail_ids(row.mail_id);
    }
  if (request.mail_ids_size() == 0) return;
  engine::Ref<MailModel> self(this);
  APIManager::Instance()->Send<CCheckClaimMails, SCheckClaimMails>(
      request,
      [self](const SCheckClaimMails& reply) {
        if (self) self->OnResponseMailCheck(reply);
      },
      [self](ErrorCode code, const std::string& message, const SCheckClaimMails*) {
        if (self) self->OnResponseMailCheckError(code, message);
      });
}

void MailModel::OnResponseMailCheck(const SCheckClaimMails& reply) {
  // The map's order is not the server's; the table order decides which window opens first.
  if (!GetAllMailReward) return;
  for (const auto& row : GetAllMailReward()) {
    auto it = reply.check_result().find(row.mail_id);
    // Only an id answered with true is queued. One answered false or left out of the reply is
    // passed over.
    if (it != reply.check_result().end() && it->second) AddMail2Claim(row.mail_id);
  }
}

void MailModel::OnResponseMailCheckError(ErrorCode code, const std::string& message) {
  OnRequestMailsError(code, message);
}

void MailModel::AddMail2Claim(const std::string& mail_id) {
  if (!GetAllMailReward) return;
  for (const auto& row : GetAllMailReward())
    if (row.mail_id == mail_id) {
      // A mail waits in the queue at most once. The first table row with the id is used, and an
      // unknown id changes nothing.
      bool queued = std::any_of(m_ReadyToClaimRewards.begin(), m_ReadyToClaimRewards.end(),
                                [&](const MailClaimRewardDataJson& r) { return r.mail_id == mail_id; });
      if (!queued) m_ReadyToClaimRewards.push_back(row);
      return;
    }
}

// Opens one waiting window per call, oldest first, so several rewards need several calls.
void MailModel::ClaimMailClaimReward() {
  if (m_ReadyToClaimRewards.empty()) return;
  // Copied because the erase on the next line destroys the queued element.
  MailClaimRewardDataJson row = m_ReadyToClaimRewards.front();
  m_ReadyToClaimRewards.erase(m_ReadyToClaimRewards.begin());
  try {
    // A missing hook, a false answer and a standard exception all end in the log. The row has left
    // the queue by then, but its id is not saved as claimed, so a new model's check can queue it
    // again.
    if (!OpenWindow || !OpenWindow(row.open_ui, row.param))
      throw std::runtime_error("cannot open the window \"" + row.open_ui + "\" of mail " + row.mail_id);
  } catch (const std::exception& e) {
    CommonUtils::LogError(e.what());
    return;
  }
  // Recorded only after the window has opened; this is the list CheckMailClaim uses to skip a row.
  if (auto* saved = Saved()) saved->ClaimedMailReward().Add(row.mail_id);
}

namespace ServerCMD {

void ClaimEmailAward(const std::string& emailId, std::function<void(const void*)>) {
  CClaimMail request;
  request.set_mail_id(emailId);
  APIManager::Instance()->Send<CClaimMail, SClaimMail>(request, nullptr, nullptr);
}

void ShowServerError(int32_t error) {
  // The error number completes the text key, so error 12 looks up &key.UI_POPUP_SERVERERROR_12.
  std::string text = LocalizationManager::Instance()->GetLocalizedString("&key.UI_POPUP_SERVERERROR_" + std::to_string(error));
  if (MailModel::ShowHint) MailModel::ShowHint(text);
}

}  // namespace ServerCMD
