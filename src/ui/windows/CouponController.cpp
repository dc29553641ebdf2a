// Coupon gift window.
#include "ui/windows/CouponController.h"

#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/ui/Graphic.h"
#include "framework/utils/CommonUtilsTween.h"
#include "sdk/asset/ResourcesManager.h"

namespace {
// Shows the contents of a coupon gift and closes on its button. PrivateAwake finds the elements,
// so it must have run before SetData, which writes the texts and adds one prefab instance per item
// under ContentNode. The search here goes depth first and returns the first descendant with the
// given name, which lets SetData fill an item without knowing its exact layout.
engine::GameObject* Descendant(engine::Transform* root, const std::string& name) {
  for (engine::Transform* child : root->children()) {
    if (child->gameObject()->name == name) return child->gameObject();
    if (auto* found = Descendant(child, name)) return found;
  }
  return nullptr;
}
}  // namespace

void CouponController::PrivateAwake() {
  if (auto* go = FindObj("Coupon/Title")) TitleText = go->GetComponent<engine::Text>();
  if (auto* go = FindObj("Coupon/Text")) DescText = go->GetComponent<engine::Text>();
  if (auto* t = transform()->Find("Coupon/goods/Content")) ContentNode = engine::Ref<engine::Transform>(t);
  if (auto* go = FindObj("Coupon/Button")) Button = go->GetComponent<engine::Button>();
  BindEvent(Button.get(), [this] { OnClickButton(); });
}

void CouponController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  if (auto* t = transform()->Find("Coupon")) CommonUtils::TweenOpen(t, false);
}

void CouponController::SetData(std::vector<std::pair<int32_t, int32_t>> items, std::string title, std::string desc) {
  Items = std::move(items);
  TitleStr = std::move(title);
  DescStr = std::move(desc);
  // An empty title or description leaves the element's present text in place.
  if (!TitleStr.empty() && TitleText) TitleText->SetText(TitleStr);
  if (!DescStr.empty() && DescText) DescText->SetText(DescStr);
  if (!ContentNode) return;
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(ItemAsset);
  // Without the prefab the window still shows its title and description, just no items.
  if (!prefab) return;
  for (const auto& [id, count] : Items) {
    auto item = engine::Instantiate(prefab, ContentNode.get(), false);
    if (!item) continue;
    if (auto* text = Descendant(item->transform(), "Text"))
      if (auto t = text->GetComponent<engine::Text>()) t->SetText(UserData::ParseRewardNumText(static_cast<ResourceId>(id), count));
    if (auto* image = Descendant(item->transform(), "Image"))
      if (auto i = image->GetComponent<engine::Image>()) {
        i->SetSprite(UserData::GetResourceIcon(static_cast<ResourceId>(id)));
        // Follows SetSprite because the native size is that of the sprite the image now holds.
        i->SetNativeSize();
      }
  }
}

void CouponController::OnClickButton() {
  // The window stays up while the closing tween runs, so a second tap must not start another one.
  if (closing_) return;
  closing_ = true;
  auto* coupon = transform()->Find("Coupon");
  engine::Ref<CouponController> self(this);
  auto close = [self] {
    // The tween calls this later, so the window is looked up again through the reference and
    // skipped if it is gone.
    if (auto* w = self.get()) w->CloseWindowWithinUIMgr(true);
  };
  if (!coupon) {
    close();
    return;
  }
  CommonUtils::TweenClose(coupon, close);
}

ENGINE_REGISTER_COMPONENT(CouponController, UIWindow);
