// The tutorial's tap texts ("x_y_x_y..." and "type_x_y"): the first byte picks the reader; a malformed text
// is logged and stops at its bad part, and whatever was queued is served on a small board.
#include "FuzzSupport.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "match3/MatchGameMain.h"

namespace {
MatchGame::MatchGameMain& Board() {
  static std::unique_ptr<MatchGame::MatchGameMain> main = [] {
    nlohmann::json blocks = nlohmann::json::array();
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) blocks.push_back({{"x", x}, {"y", y}});
    nlohmann::json j = {{"x_min", 0}, {"x_max", 2}, {"y_min", 0}, {"y_max", 2}, {"color_count", 2},
                        {"max_step", 5}, {"blocks", blocks}, {"level_target", {{"201", 5}}}};
    auto m = std::make_unique<MatchGame::MatchGameMain>();
    m->Factory().MakeViews = false;
    m->BuildBoard(MatchGame::ReadLayout(j.dump(), "fuzz"));
    return m;
  }();
  return *main;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  MatchGame::MatchGameMain& main = Board();
  if (data[0] % 2 == 0)
    main.SimBoardClick(text);
  else
    main.SimPowerUse(text);
  main.GameUpdate();
  return 0;
}
