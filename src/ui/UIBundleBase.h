// The window base of the offers: the offer row it shows, the opener's close handler, and the money sale every
// offer window runs (one purchase at a time, the rewards shown and granted, the offer taken off its place).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/utils/ResData.h"
#include "monetisation/IBundleWindow.h"
#include "monetisation/StrategySubSystem.h"
#include "ui/UIWindow.h"

class UIBundleBase : public UIWindowController, public IBundleWindow {
 public:
  // Every offer window shows its row its own way; this base cannot.
  void SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) override;
  // A purchase is under way: taps and the back key are ignored until the store has answered.
  bool Buying() const { return m_Buying; }
  bool OnBack() override;
  const std::shared_ptr<BundleDiscountJson>& Bundle() const { return m_Bundle; }
  // The place's entrance shows what is left once an offer there was bought.
  static void RefreshEntrance(BundleShowPos pos);

 protected:
  void OnCloseWindow(bool destroy) override;
  // The row's bonus rewards, in the row's order; bonus ids without a row are left out.
  static std::vector<ResData> BundleRewards(const BundleDiscountJson& bundle);
  // The localised price of the row's purchase item; empty when the item is missing.
  static std::string BundlePrice(const BundleDiscountJson& bundle);
  // Buys the row's purchase item on the store, which grants the bundle whatever this window does; on success
  // only, `beforeGrant` runs with the product id just before the grant, and the rewards are shown as
  // `ShowAndFinish` shows them.
  void PurchaseBundle(const BundleDiscountJson& bundle, BundleShowPos pos,
                      std::function<void(const std::string& pid)> beforeGrant = nullptr);
  // Shows `rewards`, granted before; once the reward window closes, this window closes and the place's entrance
  // refreshes.
  void ShowAndFinish(std::vector<ResData> rewards, BundleShowPos pos, int32_t reason, const std::string& data1);

  // The close button: a click, then the close, unless a purchase runs.
  void CloseUnlessBuying();
  // A shown copy of the reward template under `group`; the copies go with the next ClearRewardCopies.
  engine::GameObject* AddRewardCopy(engine::GameObject* templ, engine::GameObject* group);
  void ClearRewardCopies();

  std::shared_ptr<BundleDiscountJson> m_Bundle;
  bool m_Buying = false;

 private:
  std::vector<engine::Ref<engine::GameObject>> m_RewardCopies;
  static void Finish(engine::Ref<UIBundleBase> self, std::vector<ResData> rewards, BundleShowPos pos,
                     int32_t reason, const std::string& data1);
};
