// One mail of the mailbox behind one abstract type: server mail from the mail service and room-reward mail
// whose ids the save keeps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "economy/ItemData.h"
#include "network/proto/mail.pb.h"

enum class MailType : int32_t { Server = 0, RoomReward = 1 };

const char* MailTypeName(MailType type);

class MailData {
 public:
  explicit MailData(MailType type) : Type(type) {}
  virtual ~MailData() = default;

  const MailType Type;

  virtual std::string GetTitle() const = 0;
  virtual std::string GetContent() const = 0;
  virtual bool HasReward() const = 0;
  virtual bool HasLink() const { return false; }
  virtual void Jump2Link() const {}
  virtual std::string ButtonTextKey() const { return {}; }
  virtual std::vector<ItemData> GetRewards() const = 0;
  virtual std::string GetID() const = 0;

  std::string Title() const { return GetTitle(); }
  std::string Content() const { return GetContent(); }
};

class ServerMail : public MailData {
 public:
  using Mail = QuenlowSDK::Network::API::Protocol::Mail;
  // Throws std::invalid_argument "Init ServerMail with null mail" for a null mail.
  explicit ServerMail(const Mail* mail);

  const std::string& MailID() const { return m_Mail.mail_id(); }
  const std::string& MailImageUrl() const { return m_Mail.img_url(); }

  std::string GetTitle() const override;
  std::string GetContent() const override;
  bool HasReward() const override { return m_Mail.rewards_size() > 0; }
  bool HasLink() const override { return !m_Mail.link().empty(); }
  // Only http and https links reach the URL opener: a server text must not start another app's scheme.
  void Jump2Link() const override;
  std::string ButtonTextKey() const override { return m_Mail.button_key(); }
  std::vector<ItemData> GetRewards() const override;
  std::string GetID() const override;

 private:
  // The locale entry of the current language, else "en", else the mail's own texts.
  const Mail::MailInfo& Info() const;
  Mail m_Mail;
};

// A room-node reward row of the home design table: its id and the bonus ids it grants.
struct RoomRewardRow {
  int32_t id = 0;
  std::vector<int32_t> rewards;
  int32_t roomResID = 0;
  std::vector<int32_t> cond;
};

class RoomRewardMail : public MailData {
 public:
  // Throws std::invalid_argument "Init RoomRewardMail with null data" for a null row.
  explicit RoomRewardMail(const RoomRewardRow* data);

  int32_t ID() const { return m_Data.id; }
  int32_t People() const { return 0; }
  std::string PeopleAni() const { return {}; }

  std::string GetTitle() const override;
  std::string GetContent() const override;
  bool HasReward() const override { return !m_Data.rewards.empty(); }
  // The bonus rows of the row's ids, in order; an id without a bonus row gives nothing.
  std::vector<ItemData> GetRewards() const override;
  std::string GetID() const override;

 private:
  RoomRewardRow m_Data;
};

// Only http and https links open: a link from the server or a design table never starts another scheme.
bool IsWebLink(const std::string& link);
