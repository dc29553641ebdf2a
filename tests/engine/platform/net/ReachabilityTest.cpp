// Reachability: the system's reading on the desktop, and a change seen within a second of frames.
#include "engine/platform/net/Reachability.h"

#include "support/EngineTest.h"

using namespace engine;

namespace {

class ReachabilityTest : public engine::testing::EngineTest {};

TEST_F(ReachabilityTest, TheDesktopReadsNoneOrLocalNetwork) {
  auto value = Reachability::internetReachability();
  EXPECT_TRUE(value == NetworkReachability::NotReachable || value == NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ReachabilityTest, AChangeIsSeenAtTheNextReadingHalfASecondLater) {
  Reachability::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  Reachability::Refresh();
  EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

  Reachability::SetOverride(NetworkReachability::NotReachable);
  RunSeconds(0.4f);
  EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  RunSeconds(0.2f);
  EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::NotReachable);
}

}  // namespace
