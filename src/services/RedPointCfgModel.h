// The red-point node table: every badge key in registration order, parents before their children.
#pragma once
#include <memory>
#include <string>

#include <tsl/ordered_map.h>

#include "services/RedPointConfig.h"

class RedPointCfgModel {
 public:
  using Table = tsl::ordered_map<std::string, std::shared_ptr<RedPointConfig>>;
  void Init();
  const Table& Cfgs() const { return _cfgs; }

 private:
  Table _cfgs;
};
