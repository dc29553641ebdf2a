// The triple-match mode's debug options (built into debug builds only): levels, items, the generator's
// stored levels and the mode's save data.
#pragma once
#include <string>
#include <vector>

#include "debug/DebugCfg.h"

class TMatchDebugCfg {
 public:
  // The 29 options, in the debug window's order.
  static std::vector<DebugCfg> GetDebugCfg();
  // Creates the folder `path` when missing, then (over)writes `path`/`filename` with `info` and a line end.
  // False, with a line, when `filename` is not a plain file name or the file cannot be written.
  static bool CreateFile(const std::string& path, const std::string& filename, const std::string& info);
};
