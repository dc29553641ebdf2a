// Feeds the ad table the rows a test names: the other lists empty, one global row, version 0 (so a test may
// feed it again), and sets up the ad sub-system so that a fresh save holds its user layer. Throws when the text
// does not read.
#pragma once
#include <nlohmann/json.hpp>

#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdSubSystem.h"

namespace ad_testing {

inline void UseAdTable(nlohmann::json rows) {
  for (const char* key : {"rvad", "bonus", "rvshoplist", "rvshopchain", "control", "activitycontrol"})
    if (!rows.contains(key)) rows[key] = nlohmann::json::array();
  if (!rows.contains("version")) rows["version"] = {{{"adVersion", 0}}};
  if (!rows.contains("global")) rows["global"] = nlohmann::json::array({nlohmann::json::object()});
  Quenlow::AdDataConfigManager::Instance()->InitConfigsByText(rows.dump());
  AdSubSystem::Instance()->Init();
}

// A control row of layer 100, order 1 (the layer a fresh save gets) with these fields.
inline nlohmann::json Control(nlohmann::json fields) {
  fields["user_type"] = 100;
  fields["order"] = 1;
  return nlohmann::json::array({fields});
}

}  // namespace ad_testing
