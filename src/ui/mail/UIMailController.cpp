// The mail window: fills the panel for the mail on show, claims it through the mailbox and grants its rewards
// through the reward window, then moves on; after the last mail it closes and hides the home mail button.
#include "ui/mail/UIMailController.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "framework/core/SfxNameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/ResData.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UIGetRewardController.h"

namespace {
constexpr const char* kRewardPanel = "Root/MailItem/RightGroup";
constexpr const char* kPlainPanel = "Root/MailItem/RightGroupNone";
// The reward item (200 x 240) in a 180-high slot.
constexpr float kRewardItemScale = 0.72f;
}  // namespace

void UIMailController::PrivateAwake() {
  // Either panel may be missing: the Refs are then null, and SetMailData tests them before
  // switching a panel on or off.
  m_RewardNode = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), kRewardPanel));
  m_NonRewardNode = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), kPlainPanel));
  if (!m_RewardNode || !m_NonRewardNode) CommonUtils::LogWarning("UIMailController: a mail panel is missing");
  // The claim gives its own tick and click.
  AddClickListener(std::string(kRewardPanel) + "/ButtonClaim", [this] { OnClaimClicked(); });
  AddClickListener(std::string(kPlainPanel) + "/ButtonClaim", [this] { OnClaimClicked(); });
  BindEvent("Root/ButtonClose", [this] { CloseWindowWithinUIMgr(); });
}

void UIMailController::OnOpenWindow(const WindowArgs&) {
  // This is the window's own list, which NextMail shortens. It is filled only here, so mail
  // reaching the model while the window is open shows at the next opening.
  m_Mails = MailModel::Instance()->MailList();
  // A claim still waiting when the window was last closed would otherwise leave the claim button
  // dead.
  claiming_ = false;
  if (m_Mails.empty()) {
    // Nothing to show: the window closes rather than leave an empty panel.
    CloseWindowWithinUIMgr();
    return;
  }
  SetMailData(m_Mails.front());
}

// With no current mail, a late tap on the claim button ends in the null branch of OnClaimClicked
// and claims nothing.
void UIMailController::OnCloseWindow(bool) { m_CurMail = nullptr; }

// Shows one mail in the panel that suits it, with rewards or without, and makes it the one
// OnClaimClicked will claim.
void UIMailController::SetMailData(const MailModel::MailPtr& mail) {
  if (!mail) return;
  const bool reward = mail->HasReward();
  engine::GameObject* panel = reward ? m_RewardNode.get() : m_NonRewardNode.get();
  if (m_RewardNode) m_RewardNode->SetActive(reward);
  if (m_NonRewardNode) m_NonRewardNode->SetActive(!reward);
  // The message text lies under a differently named scroll view in each panel, so both labels are
  // looked up anew for every mail.
  m_TitleText = NodeViews::ComponentAt<engine::Text>(panel, "Title");
  m_ContentText = NodeViews::ComponentAt<engine::Text>(
      panel, reward ? "Scroll ViewText/Viewport/Content/Text" : "Scroll View/Viewport/Content/Text");
  if (reward) FillRewards(mail->GetRewards());
  // A mail may name its own button text; an empty key falls back to the general claim label.
  std::string key = mail->ButtonTextKey();
  if (key.empty()) key = "UI_button_claim_text";
  const std::string label = LocalizationManager::Instance()->GetLocalizedString(key);
  NodeViews::SetText(m_RewardNode.get(), "ButtonClaim/Text", label);
  NodeViews::SetText(m_NonRewardNode.get(), "ButtonClaim/Text", label);
  if (m_TitleText) m_TitleText->SetText(mail->Title());
  if (m_ContentText) m_ContentText->SetText(mail->Content());
  m_CurMail = mail;
}

void UIMailController::FillRewards(const std::vector<ItemData>& rewards) {
  const size_t n = rewards.size();
  // Up to three rewards use "Scroll ViewReward"; from four on, "Scroll ViewRewards" takes over.
  // Each has its own content node and so its own set of slots.
  const bool many = n > 3;
  NodeViews::Show(m_RewardNode.get(), "Scroll ViewReward", !many);
  NodeViews::Show(m_RewardNode.get(), "Scroll ViewRewards", many);
  engine::GameObject* content =
      NodeViews::Node(m_RewardNode.get(), many ? "Scroll ViewRewards/Viewport/Content" : "Scroll ViewReward/Viewport/Content");
  if (!content) return;
  // Hides the template and the slots left by an earlier mail; the loop shows again only what is
  // needed. After a mail with 3 rewards, one with a single reward shows "Item0" while "Item1" and
  // "Item2" stay hidden.
  for (auto* child : content->transform()->children()) child->gameObject()->SetActive(false);
  engine::Transform* templ = content->transform()->Find("Item");
  for (size_t i = 0; i < n; ++i) {
    const std::string name = "Item" + std::to_string(i);
    engine::Transform* cell = content->transform()->Find(name);
    if (!cell && templ) {
      // Named for its index, so the next mail reuses it.
      auto copy = engine::Instantiate(templ->gameObject(), content->transform(), false);
      copy->name = name;
      // The shared reward item is drawn for the reward window: here it is shrunk to sit inside its slot.
      if (auto raw = UIGetRewardController::GetCommonRewardItemRaw())
        if (auto item = engine::Instantiate(raw, copy->transform(), false))
          item->transform()->SetLocalScale(engine::Vector3(kRewardItemScale, kRewardItemScale, 1.0f));
      cell = copy->transform();
    }
    if (!cell) continue;
    cell->gameObject()->SetActive(true);
    // A slot without children has no reward item to fill, and GetChild(0) below needs one.
    if (cell->childCount() == 0) continue;
    ResData data;
    data.id = rewards[i].id;
    data.num.Init(std::to_string(rewards[i].count));
    UIGetRewardController::FillCommonRewardItem(cell->GetChild(0)->gameObject(), data, true);
  }
}

void UIMailController::OnClaimClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  if (!m_CurMail) {
    CommonUtils::LogError("Claim a null mail");
    CloseWindowWithinUIMgr();
    return;
  }
  // Comes after the buzz and the click, so a repeated tap is felt and heard but sends no second
  // claim.
  if (claiming_) return;
  claiming_ = true;
  // The reply may come after the window object has gone, so both callbacks test this Ref before
  // touching the window.
  engine::Ref<UIMailController> self(this);
  // The failure callback is given no mail, and m_CurMail may have changed by then, so the mail is
  // kept here for the log line.
  auto failedMail = m_CurMail;
  MailModel::Instance()->ClaimMail(
      m_CurMail,
      [self](const MailModel::MailPtr& mail) {
        if (!self) return;
        // The model granted them with the mail's removal in one save commit: the window only shows them.
        if (mail->HasReward()) {
          // claiming_ stays set while the reward window is up; NextMail clears it once that window
          // reports back.
          self->ClaimRewards(mail->GetRewards(), [self] {
            if (self) self->NextMail();
          });
          return;
        }
        if (mail->HasLink()) mail->Jump2Link();
        self->NextMail();
      },
      [self, failedMail] {
        if (!self) return;
        CommonUtils::LogError("Mail " + failedMail->GetID() + " Claim Failed");
        // A failed mail is dropped from this window's list alone, so the player can go on to the
        // next one instead of being stuck on it.
        self->NextMail();
      });
}

// Converts the items one by one, keeping their order, and passes `claim_over` on to the reward
// window.
void UIMailController::ClaimRewards(const std::vector<ItemData>& rw, std::function<void()> claim_over) {
  std::vector<ResData> rewards;
  rewards.reserve(rw.size());
  for (const auto& item : rw) {
    ResData data;
    data.id = item.id;
    data.num.Init(std::to_string(item.count));
    rewards.push_back(std::move(data));
  }
  UIGetRewardController::Show(rewards, std::move(claim_over), static_cast<int32_t>(ItemChangeReason::MailSystem), "", "",
                              "", "");
}

// All outcomes of a claim meet here, which is why the claim lock is released in this place.
void UIMailController::NextMail() {
  claiming_ = false;
  // Removes the mail by value wherever it stands in the list. With no current mail nothing is
  // removed, and the front mail is shown.
  if (m_CurMail) m_Mails.erase(std::remove(m_Mails.begin(), m_Mails.end(), m_CurMail), m_Mails.end());
  m_CurMail = nullptr;
  if (m_Mails.empty()) {
    CloseWindowWithinUIMgr();
    // The home screen may not exist, so its button is hidden only when an instance is there.
    if (auto* home = UIMainGroupController::Instance.get()) home->HideMail();
    return;
  }
  SetMailData(m_Mails.front());
}

ENGINE_REGISTER_COMPONENT(UIMailController, UIWindow);
