// Energy (lives) as far as the game uses it yet: the maximum and its raises by source.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "framework/core/Manager.h"

class EnergyModel : public Framework::Manager<EnergyModel> {
 public:
  // The base maximum of the global design row (5 before it is loaded) plus every raise.
  int32_t MaxEnergyNum() const;
  int32_t MaxEnergy() const { return MaxEnergyNum(); }
  // Sets the raise of the maximum kept under `key`; a negative raise is logged and kept as 0.
  void SetEnergyMax(const std::string& key, int32_t value);
  // Unlimited-life time remains.
  bool IsEnergyUnlimited() const;
  // Fewer than one life and no unlimited time.
  bool IsEnergyEmpty() const;
  // With unlimited time succeeds without spending; otherwise spends when enough is held, else false with
  // nothing changed.
  bool CostEnergy(int32_t costNum, int32_t r, const std::string& data1 = "", const std::string& data2 = "",
                  const std::string& data3 = "");

 private:
  std::unordered_map<std::string, int32_t> _tmEnergyDic;
};
