// The in-level boosters: a "GAME_ITEM_USE" request takes one of the item when it is one of the mode's
// resources and starts the routine of its type (magnet, broom, windmill, frozen, lightning, clock). Every
// routine waits through DelayCareDestory and ends at the first wait after the system is released.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "config/tables/GameConfigManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/SubSystem.h"
#include "triplematch/level/TMatchBaseItem.h"

class TMatchBoosterSystem : public Framework::GlobalSystem<TMatchBoosterSystem>, public Framework::IInitable {
 public:
  using ItemConfig = Quenlow::Config::Game::ItemConfig;
  using ItemPtr = std::shared_ptr<TMatchBaseItem>;

  static constexpr const char* kLightningEffect = "Prefabs/TMatch/VFX/VFX_Light";

  void Init() override;
  // Clears Enable, so that running routines end at their next wait.
  void Release() override;
  void OnBoostUseEvt(Framework::BaseEvent& evt);
  // A booster bar tap on `itemId`, served in a logic frame: the booster is used when it can act now (a magnet
  // that cannot asks for the low-space tip instead). False when it is not used.
  bool UseFromBar(int32_t itemId);

  static bool HaveInfinite(const ItemConfig& item);
  // The kind and count a magnet takes; `targetId` stays 0 without a target.
  void GetMagnetInfo(int32_t& targetId, int32_t& targetCnt) const;
  std::vector<ItemPtr> MagnetCandidates() const;
  bool CanUseMagnet(const ItemConfig& item) const;
  bool CanUseMagnetIgnoreInterval() const;
  bool CanUseBroom(const ItemConfig& item) const;
  bool CanUseWindmill(const ItemConfig& item) const;
  bool CanUseFrozen(const ItemConfig& item) const;

  void UseMagnet(const ItemConfig& item);
  void UseBroom(const ItemConfig& item);
  void UseWindmill(const ItemConfig& item);
  void UseFrozen(const ItemConfig& item);
  void UseLighting(const ItemConfig& item);
  void UseClock(const ItemConfig& item);
  // The lightning's triples over the scene now (their items marked `Exploed`), at most `maxTriples`.
  std::vector<std::vector<ItemPtr>> ChooseLightingTriples(int32_t maxTriples) const;

  bool magneting = false;
  bool magnetingPre = false;
  bool brooming = false;
  bool windmilling = false;
  bool frozening = false;

 private:
  // The type a booster acts as: an AddDuration row takes the type of the item its first parameter names.
  static int32_t EffectType(const ItemConfig& item);
  bool CanUseMagnetCore(bool busy) const;
  void StrikeNext(std::shared_ptr<std::vector<ItemPtr>> items, size_t index);
  Framework::EventListener onUse_;
  bool listening_ = false;
};
