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

 private:
  std::unordered_map<std::string, int32_t> _tmEnergyDic;
};
