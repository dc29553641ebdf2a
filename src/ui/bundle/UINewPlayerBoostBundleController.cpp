// The booster offer window.
#include "ui/bundle/UINewPlayerBoostBundleController.h"

#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "framework/utils/TextFormat.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Fills the booster offer from a bundle: title, discount, one copied cell per reward and the
// price. SetBundleData can run again on the same window, since it clears the earlier copies first.
// The buy button then sells the bundle that was set last, and without one it only plays its click.
const std::string kMiddle = "Root/MiddleGroup";
const std::string kGroup = "Root/MiddleGroup/Reward1";
const std::string kTemplate = "Root/MiddleGroup/Reward1/RewardItem1";
}  // namespace

void UINewPlayerBoostBundleController::PrivateAwake() {
  // The last argument turns the binder's click sound off; OnBuyClicked plays its own.
  BindEvent("Root/UIBg/ButtonClose", [this] { OnCloseClicked(); }, false);
  BindEvent(kMiddle + "/ButtonBuy", [this] { OnBuyClicked(); }, false);
}

void UINewPlayerBoostBundleController::SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) {
  m_Bundle = std::move(bundle);
  ClearRewardCopies();
  // A null bundle still removes the old reward cells, then leaves the texts as they are.
  if (!m_Bundle) return;
  // Without a title of its own the window keeps its general one.
  if (!m_Bundle->bundle_name.empty())
    NodeViews::SetText(gameObject(), "Root/UIBg/TextTitle",
                       LocalizationManager::Instance()->GetLocalizedString(m_Bundle->bundle_name));
  NodeViews::SetText(gameObject(), kMiddle + "/OffGroup/Text", TextFormat::Format("{0}%", m_Bundle->discount));
  engine::GameObject* templ = NodeViews::Node(gameObject(), kTemplate);
  engine::GameObject* group = NodeViews::Node(gameObject(), kGroup);
  for (ResData reward : BundleRewards(*m_Bundle)) {
    engine::GameObject* copy = AddRewardCopy(templ, group);
    // Template and group are the same for each reward, so the loop stops at the first copy that
    // cannot be made.
    if (!copy) break;
    const auto id = static_cast<ResourceId>(reward.id);
    NodeViews::SetSprite(copy, "Icon", UserData::GetResourceIcon(id));
    // A timed item shows its NumString in one group, a counted one its number in the other, so 3
    // pieces read "x3". Both groups are set on each copy, so it does not matter which one the
    // template had visible.
    const bool timed = UserData::IsTimeResource(id);
    NodeViews::Show(copy, "InfiniteCountGroup", timed);
    NodeViews::Show(copy, "CountGroup", !timed);
    if (timed) NodeViews::SetText(copy, "InfiniteCountGroup/Text", reward.NumString(""));
    else NodeViews::SetText(copy, "CountGroup/TextCenter", TextFormat::Format("x{0}", reward.num.Num()));
  }
  // The template is a sample cell and no reward, so it is hidden once the copies have been taken
  // from it.
  if (templ) templ->SetActive(false);
  NodeViews::SetText(gameObject(), kMiddle + "/ButtonBuy/Text", BundlePrice(*m_Bundle));
}

void UINewPlayerBoostBundleController::OnCloseClicked() { CloseUnlessBuying(); }

void UINewPlayerBoostBundleController::OnBuyClicked() {
  Quenlow::AudioManager::PlaySound("Click_common_1");
  // The offer leaves the place it was shown at.
  if (m_Bundle) PurchaseBundle(*m_Bundle, static_cast<BundleShowPos>(m_Bundle->pos));
}

ENGINE_REGISTER_COMPONENT(UINewPlayerBoostBundleController, UIWindow);
