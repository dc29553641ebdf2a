// Energy (id 301, the home-mode lives): the count, the timed refill while running and while the game is
// closed, the full refill for diamonds, and unlimited energy (id 302) during which spending is free.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "analytics/QLBI.h"
#include "framework/core/Manager.h"

class EnergyModel : public Framework::Manager<EnergyModel> {
 public:
  int32_t EnergyNumber() const;
  // The base maximum of the global design row (5 before it is loaded) plus every raise.
  int32_t MaxEnergyNum() const;
  int32_t MaxEnergy() const { return MaxEnergyNum(); }
  bool IsEnergyFull() const { return EnergyNumber() >= MaxEnergyNum(); }
  // Fewer than one life and no unlimited time.
  bool IsEnergyEmpty() const { return EnergyNumber() < 1 && !IsEnergyUnlimited(); }
  bool IsEnergyUnlimited() const { return EnergyUnlimitedLeftTime() > 0; }
  // Milliseconds of unlimited energy left (64-bit: a long period does not wrap), 0 when none.
  int64_t EnergyUnlimitedLeftTime() const;
  int64_t EnergyUnlimitedLeftShowTime() const;
  // Milliseconds to the next refill step, 0 when due.
  int64_t LeftAutoAddEnergyTime() const;
  std::string LeftAutoAddEnergyTimeStr() const;
  // Milliseconds until the base maximum, one energy per step.
  int64_t MilisecondsBeforeEnergyFull() const;

  // Cut to the maximum; a negative value is refused. Dropping from full starts the refill clock.
  bool SetEnergy(int32_t num);
  // False below 1; true also when nothing fits.
  bool AddEnergy(int32_t addNum, ItemChangeReason r);
  // Free while unlimited energy runs; false below 1 or past what is held.
  bool CostEnergy(int32_t costNum, ItemChangeReason r, const std::string& data1 = "", const std::string& data2 = "",
                  const std::string& data3 = "");
  void SetEnergyFull();
  // A full refill for diamonds; refused while full or without the price. The diamonds are recorded with
  // `costReason` (the out-of-lives window names its own), the energy with CoinBuy.
  bool BuyEnergyWithDiamond(ItemChangeReason costReason = ItemChangeReason::CoinBuy);
  // Extends a running period, or starts one from now; a negative time shortens it.
  void AddEnergyUnlimitedTime(int64_t timeMillSecond, ItemChangeReason r, const std::string& data1 = "",
                              const std::string& data2 = "", const std::string& data3 = "",
                              const std::string& data4 = "");
  void SetEnergyUnlimitedTimeDirectly(int64_t timeMillSecond);
  void SetEnergyUnlimitedTimeDelay(int64_t timeMillSecond) { UnlimitedDelayShowTime = timeMillSecond; }
  // Sets the raise of the maximum kept under `key`; a negative raise is logged and kept as 0.
  void SetEnergyMax(const std::string& key, int32_t value);
  void OnGameResReady() {}

  void Update() override;

  int64_t UnlimitedDelayShowTime = 0;
  bool IsEnergyUnlimitedState = false;

 private:
  // The stored refill clock, never later than now.
  int64_t LastAddTime() const;
  bool IsTimeToAutoAddEnergy() const;
  void AutoAddEnergy();

  std::unordered_map<std::string, int32_t> _tmEnergyDic;
};
