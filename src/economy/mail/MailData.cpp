// The two mail kinds: texts by locale, rewards and links.
#include "economy/mail/MailData.h"

#include <cctype>
#include <stdexcept>

#include "config/tables/MainDataConfigManager.h"
#include "engine/platform/UrlOpener.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "services/LocalizationManager.h"

// Gives server mail and room-reward mail one shape, so the mailbox can show and claim either
// through the base type. Each mail copies its source on construction, and texts and rewards are
// worked out from that copy when asked for. Server texts are picked by the current language and
// room-reward texts come from fixed keys. Rewards come out as item lists in both cases, and ids
// are prefixed with the kind.
const char* MailTypeName(MailType type) {
  switch (type) {
    case MailType::Server: return "Server";
    case MailType::RoomReward: return "RoomReward";
  }
  return "Unknown";
}

bool IsWebLink(const std::string& link) {
  auto starts = [&](const char* scheme) {
    const std::string s(scheme);
    if (link.size() <= s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(link[i])) != s[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

ServerMail::ServerMail(const Mail* mail) : MailData(MailType::Server) {
  // Tested before the copy below, which would otherwise read through a null pointer.
  if (!mail) throw std::invalid_argument("Init ServerMail with null mail");
  m_Mail = *mail;
}

const ServerMail::Mail::MailInfo& ServerMail::Info() const {
  const auto& infos = m_Mail.locale_mail_infos();
  if (!infos.empty()) {
    // Looked up at each call, so a language change shows the next time the title or text is read.
    auto it = infos.find(LocalizationManager::Instance()->current_locale);
    if (it != infos.end()) return it->second;
    it = infos.find("en");
    if (it != infos.end()) return it->second;
  }
  return m_Mail.mail_info();
}

std::string ServerMail::GetTitle() const { return Info().title(); }
std::string ServerMail::GetContent() const { return Info().message(); }

void ServerMail::Jump2Link() const {
  if (!IsWebLink(m_Mail.link())) {
    CommonUtils::LogWarning(TextFormat::Format("mail {0}: the link is not a web address and is not opened", MailID()));
    return;
  }
  engine::UrlOpener::OpenURL(m_Mail.link());
}

std::vector<ItemData> ServerMail::GetRewards() const {
  std::vector<ItemData> out;
  out.reserve(static_cast<size_t>(m_Mail.rewards_size()));
  for (const auto& r : m_Mail.rewards()) {
    ItemData item;
    item.id = static_cast<int32_t>(r.reward_id());
    item.count = static_cast<int32_t>(r.reward_value());
    out.push_back(item);
  }
  return out;
}

// The kind in front keeps the two sorts apart: server mail 7 is "Server_7" and room mail 7 is
// "RoomReward_7".
std::string ServerMail::GetID() const { return TextFormat::Format("{0}_{1}", MailTypeName(Type), MailID()); }

RoomRewardMail::RoomRewardMail(const RoomRewardRow* data) : MailData(MailType::RoomReward) {
  if (!data) throw std::invalid_argument("Init RoomRewardMail with null data");
  m_Data = *data;
}

std::string RoomRewardMail::GetTitle() const {
  return LocalizationManager::Instance()->GetLocalizedString("UI_mail_room_reward_title");
}
std::string RoomRewardMail::GetContent() const {
  return LocalizationManager::Instance()->GetLocalizedString("UI_mail_room_reward_text");
}

std::vector<ItemData> RoomRewardMail::GetRewards() const {
  std::vector<ItemData> out;
  for (int32_t id : m_Data.rewards) {
    const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(id);
    // HasReward looks only at the row's ids, so a mail can say it has rewards and still return an
    // empty list when none has a bonus row.
    if (!bonus) {
      CommonUtils::LogWarning(TextFormat::Format("room reward mail {0}: no bonus row {1}", m_Data.id, id));
      continue;
    }
    ItemData item;
    item.id = bonus->rewardid;
    item.count = bonus->num;
    out.push_back(item);
  }
  return out;
}

std::string RoomRewardMail::GetID() const { return TextFormat::Format("{0}_{1}", MailTypeName(Type), m_Data.id); }
