// The camera shake: it moves about the rest taken at its start and ends exactly there, and its noise stays
// within 0 to 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "match3/effects/CameraShake1.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

using engine::Vector3;

class CameraShake1Test : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
};

TEST_F(CameraShake1Test, AShakeMovesAboutTheRestTakenAtItsStartAndEndsExactlyThere) {
  CameraShake1::DoShake(nullptr, 0.2f, 0.5f, 10);
  EXPECT_TRUE(LogContains("Shake1 null obj"));
  auto camera = engine::GameObject::Create("Camera");
  camera->transform()->SetPosition(Vector3(1, 2, -10));
  CameraShake1::DoShake(camera->transform(), 0.2f, 0.5f, 10);
  ASSERT_TRUE(camera->GetComponent<CameraShake1>()) << "added by the shake";
  float moved = 0;
  for (int i = 0; i < 15; ++i) {  // 12 frames of shake, then the frame back at rest
    RunFrames(1);
    const Vector3 p = camera->transform()->localPosition();
    moved = std::max(moved, (p - Vector3(1, 2, -10)).magnitude());
    EXPECT_EQ(p.z, -10.0f);
    EXPECT_LE(std::fabs(p.x - 1), 0.25f);
  }
  EXPECT_GT(moved, 0.0f);
  EXPECT_EQ(camera->transform()->localPosition(), Vector3(1, 2, -10)) << "a 0.2 s shake ends at rest";
  // Between shakes the node is its own: the next shake rests where it was moved to.
  camera->transform()->SetLocalPosition(Vector3(5, 5, -10));
  RunFrames(3);
  EXPECT_EQ(camera->transform()->localPosition(), Vector3(5, 5, -10));
  CameraShake1::DoShake(camera->transform(), 0.1f, 0.5f, 10);
  RunSeconds(0.3f);
  EXPECT_EQ(camera->transform()->localPosition(), Vector3(5, 5, -10));

  for (float x : {0.0f, 1.0f, -3.0f, 7.0f}) EXPECT_FLOAT_EQ(CameraShake1::PerlinNoise(x, 0), 0.5f) << x;
  for (float x = -5.0f; x < 5.0f; x += 0.37f) {
    const float n = CameraShake1::PerlinNoise(x, x * 0.5f);
    EXPECT_GE(n, 0.0f);
    EXPECT_LE(n, 1.0f);
  }
}

}  // namespace
