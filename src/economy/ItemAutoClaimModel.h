// Items granted by themselves: timed claims (tickets refilling while below their maximum, made up at once for
// the time the game was closed) and the one-time grants of initial items to a new or older profile.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "config/tables/GameConfigManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Manager.h"

class ItemAutoClaimModel : public Framework::Manager<ItemAutoClaimModel> {
 public:
  using ItemConfig = Quenlow::Config::Game::ItemConfig;

  // The rows whose AutoClaim is not 0, in table order.
  void InitCfg();
  void InitCfg(const std::vector<ItemConfig>& rows);
  void ClaimInitItem();
  void Init();
  void Release();
  // Milliseconds to the next claim (0 or below when one is due); -1 without a saved entry.
  int64_t GetNextClaimCD(int32_t id);
  int64_t MilisecondsBeforeEnergyFull();
  bool inited() const { return isInit; }

  // Whether the triple-match mode is unlocked; the mode registers the answer (none: locked).
  static inline std::function<bool()> IsTMatchUnlocked;

  void Update() override;

 private:
  void AutoClaimItem();
  void OnItemChange(Framework::BaseEvent& evt);
  const ItemConfig* Row(int32_t id) const;

  std::vector<ItemConfig> autoClaimItemConfigs;
  float updateTime = 0;
  static constexpr float updateInterval = 1.0f;
  bool isInit = false;
  Framework::EventListener _listener;
};
