// The red-point key table: every marker key in table order, parents before their children.
#pragma once
#include <memory>
#include <string>

#include <tsl/ordered_map.h>

#include "framework/core/Manager.h"
#include "services/RedPointConfig.h"

class RedPointCfgModel : public Framework::Singleton<RedPointCfgModel> {
 public:
  using Table = tsl::ordered_map<std::string, std::shared_ptr<RedPointConfig>>;
  // Builds the table anew: a fresh node per key, unlinked, leaf and summing.
  void Init();
  Table Cfg;

 private:
  friend class Framework::Singleton<RedPointCfgModel>;
  RedPointCfgModel() = default;
};
