// The mail window: the mailbox one mail at a time, oldest first, with its rewards and one claim button.
#pragma once
#include <functional>
#include <vector>

#include "economy/mail/MailModel.h"
#include "engine/core/GameObject.h"
#include "ui/UIWindow.h"

namespace engine {
class Text;
}

class UIMailController : public UIWindow {
 public:
  void SetMailData(const MailModel::MailPtr& mail);
  void OnClaimClicked();
  void ClaimRewards(const std::vector<ItemData>& rw, std::function<void()> claim_over);
  void NextMail();

  const MailModel::MailPtr& CurMail() const { return m_CurMail; }
  size_t MailsLeft() const { return m_Mails.size(); }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void FillRewards(const std::vector<ItemData>& rewards);

  engine::Ref<engine::GameObject> m_RewardNode;
  engine::Ref<engine::GameObject> m_NonRewardNode;
  engine::Ref<engine::Text> m_TitleText;
  engine::Ref<engine::Text> m_ContentText;
  std::vector<MailModel::MailPtr> m_Mails;
  MailModel::MailPtr m_CurMail;
  // Set while a claim waits on the server, so a second tap claims nothing twice.
  bool claiming_ = false;
};
