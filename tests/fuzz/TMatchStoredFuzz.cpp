// The triple-match tables, a stored generated level and a stored level result. The first byte picks the
// reader; the tables throw for a malformed text, the stored readers refuse it with a line and give null.
#include "FuzzSupport.h"

#include <exception>

#include "config/tables/TMatchConfigManager.h"
#include "config/tables/TableColumns.h"
#include "triplematch/TMatchLevelData.h"
#include "triplematch/TMatchModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  namespace T = Quenlow::Config::TMatch;
  using Quenlow::Config::ParseArrayFile;
  try {
    switch (data[0] % 8) {
      case 0: ParseArrayFile<T::Layout>(text); break;
      case 1: ParseArrayFile<T::Level>(text); break;
      case 2: ParseArrayFile<T::Item>(text); break;
      case 3: ParseArrayFile<T::LayoutDesign>(text); break;
      case 4: ParseArrayFile<T::LayoutGroupDesign>(text); break;
      case 5: ParseArrayFile<T::TargetDesign>(text); break;
      case 6: TMatchModel::TMacthDynamicCfg::Parse(text, 40, "fuzz input"); break;
      default: TMatchLevelData::Parse(text, "fuzz input"); break;
    }
  } catch (const std::exception&) {
  }
  return 0;
}
