// The triple-match revive table: its rows as the table reader binds them, then the check that refuses rows
// rewarding the player's own resources.
#include "FuzzSupport.h"

#include <exception>
#include <string>

#include "config/tables/TableColumns.h"
#include "triplematch/TMatchSettlementModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  std::vector<TMatchSettlementModel::Revive> rows;
  try {
    rows = Quenlow::Config::ParseArrayFile<TMatchSettlementModel::Revive>(std::string(fuzzing::Text(data, size)));
  } catch (const std::exception&) {
    return 0;  // refused by the table reader
  }
  TMatchSettlementModel::CheckReviveRows(rows);
  return 0;
}
