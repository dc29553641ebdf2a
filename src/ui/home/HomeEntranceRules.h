// What the home screen's entrances read to decide whether they show and what their countdowns say. The
// defaults ask the game's models; a test or another build can put its own answers in.
#pragma once
#include <memory>
#include <string>

#include "monetisation/BundleDiscountJson.h"

namespace engine {
class GameObject;
}

class HomeEntranceRules {
 public:
  virtual ~HomeEntranceRules() = default;
  virtual bool HasUnReadMail() const;
  virtual bool HasRoomResToDownLoad() const;
  virtual bool IsDownloadingRoomRes() const;
  // Refreshes the rewarded-video shop's state first.
  virtual bool IsRVShopOpen();
  virtual std::string RVShopRestTime() const;
  virtual bool IsEndlessShopShown() const;
  virtual std::string EndlessShopRemainTime() const;
  virtual bool IsClickShopEntrance() const;
  virtual void SetClickShopEntrance();
  virtual int32_t CurShopDiscountID() const;
  // The active bundle at the lobby position after the strategies updated it; null for none.
  virtual std::shared_ptr<BundleDiscountJson> LobbyBundle();
  virtual std::string LobbyBundleLeftTime() const;
  virtual bool IsBattlePassShown() const;
  // Gives the home screen's shown pass entrance object its widget while the pass runs.
  virtual void AttachBattlePassEntrance(engine::GameObject* entrance);
  virtual bool IsTMatchUnlocked() const;
  virtual int32_t TMatchMainLevel() const;
  // The triple-match ticket is held or running on time, and the mode's reminder is on.
  virtual bool TMatchRedPoint() const;
};
