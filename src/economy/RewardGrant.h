// The reward window's own grant: a shown reward list added to the wallet before it is shown.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/utils/ResData.h"

class RewardGrant {
 public:
  // Each reward in list order through the wallet with the change reason and its four data, then one commit of
  // the save, so that closing the game while the window plays loses nothing.
  static void Grant(std::vector<ResData> rewards, int32_t reason, const std::string& data1 = "",
                    const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "");
};
