// A triple-match level entered and left again and again: what it made leaves the world; only the
// app-wide singletons its first run created stay.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "TMatchLevelFixture.h"

namespace {

using namespace tmatch_testing;

size_t LiveObjects() { return engine::FindObjectsOfType<engine::Transform>(true).size(); }

bool AppWide(const engine::Transform& t) {
  const engine::Transform* root = &t;
  while (root->parent()) root = root->parent();
  const std::string& name = root->gameObject()->name;
  // The debug console's overlays (a Debug build's) are made once for the whole run too.
  return name == "[RoutineRunner]" || name.ends_with("(Singleton)") || name == "DebugOverlays";
}

TEST_F(TMatchLevelTest, ALevelLeftAgainAndAgainLeavesOnlyTheAppWideSingletons) {
  std::vector<size_t> counts;
  for (int round = 0; round < 4; ++round) {
    EnterLevel({101}, {3}, {102, 103}, {6, 6});
    if (auto* hud = TMatchMainModel::Opened()) hud->Close();
    host->Exit();
    host.reset();
    RunFrames(10);
    counts.push_back(LiveObjects());
    for (auto& t : engine::FindObjectsOfType<engine::Transform>(true))
      EXPECT_TRUE(AppWide(*t)) << "round " << round << " left " << t->gameObject()->name;
  }
  for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[0]) << "round " << i;
}

}  // namespace
