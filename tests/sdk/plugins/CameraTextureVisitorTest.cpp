// A camera's frame handed over after it is drawn, on demand into an off-screen target and every frame, and
// the visitor that copies one frame into its render texture on request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/RenderTexture.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RenderImage.h"
#include "sdk/plugins/CameraTextureVisitor.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

// Checks the hand-over of a drawn camera frame to components on the same object. A camera with a
// solid background renders into its own texture, and a receiver there is given the source and
// destination. FrameProbe records the call before passing the picture on, while
// CameraTextureVisitor also copies it to its RT when asked. Single-colour frames let one colour
// comparison stand for the whole image.
class FrameProbe : public engine::Behaviour, public engine::RenderImageReceiver {
 public:
  struct Call {
    engine::Color source;
    engine::RenderTexture* destination;
  };
  std::vector<Call> calls;
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override {
    // The colour is taken now, while the source still holds this frame. The destination is kept as
    // a bare pointer, for comparing only.
    calls.push_back({source->contents(), destination});
    // A receiver has to pass the picture on itself, because the target keeps what is blitted here.
    engine::Graphics::Blit(source, destination);
  }
};

class CameraTextureVisitorTest : public engine::testing::EngineTest {
 protected:
  // Clears to one colour with nothing else set up to draw, so the finished frame equals the
  // background. The target texture keeps the render off-screen.
  engine::Camera* MakeCamera(const engine::Color& background) {
    auto go = engine::GameObject::Create("PhotoCamera");
    auto* camera = go->AddComponent<engine::Camera>().get();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    camera->targetTexture = std::make_shared<engine::RenderTexture>(64, 32, 0);
    return camera;
  }
};

TEST_F(CameraTextureVisitorTest, AnOffScreenRenderAndEachFrameHandTheDrawnFrameToTheReceivers) {
  const engine::Color blue(0, 0, 1, 1);
  engine::Camera* camera = MakeCamera(blue);
  auto* probe = camera->gameObject()->AddComponent<FrameProbe>().get();
  camera->Render();
  ASSERT_EQ(probe->calls.size(), 1u) << "an on-demand render hands its frame over";
  EXPECT_EQ(probe->calls[0].source, blue) << "the source holds the drawn frame";
  EXPECT_EQ(probe->calls[0].destination, camera->targetTexture.get());
  EXPECT_EQ(camera->targetTexture->contents(), blue) << "what the receiver blits is what the target keeps";
  // One call from the explicit render plus one for each of two frames makes three.
  RunFrames(2);
  EXPECT_EQ(probe->calls.size(), 3u) << "each frame hands the frame over once";
  probe->SetEnabled(false);
  RunFrames(1);
  EXPECT_EQ(probe->calls.size(), 3u) << "a disabled receiver gets nothing";
}

TEST_F(CameraTextureVisitorTest, CopyRTOnceCapturesExactlyTheNextFrameAndPassesEveryFrameOn) {
  std::vector<std::string> log;
  engine::testing::CaptureSdkLog(log);
  const engine::Color red(1, 0, 0, 1);
  engine::Camera* camera = MakeCamera(red);
  auto* visitor = camera->gameObject()->AddComponent<CameraTextureVisitor>().get();
  visitor->RT = std::make_shared<engine::RenderTexture>(64, 32, 0);
  // Cleared to a colour other than the camera's red, so an unwanted copy would show.
  visitor->RT->Clear(engine::Color::clear());
  camera->Render();
  EXPECT_EQ(visitor->RT->contents(), engine::Color::clear()) << "nothing copied unasked";
  visitor->SetCopyRTOnce(true);
  camera->Render();
  EXPECT_EQ(visitor->RT->contents(), red);
  EXPECT_EQ(camera->targetTexture->contents(), red) << "the picture itself is unchanged";
  // Two renders but one line: the render without a request logged nothing.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "Camera[PhotoCamera]:Blit a render texture");
  visitor->RT->Clear(engine::Color::clear());
  // No new request was made, so the cleared RT has to stay as it is.
  camera->Render();
  EXPECT_EQ(visitor->RT->contents(), engine::Color::clear()) << "one frame only";
  visitor->SetCopyRTOnce(true);
  // Reading uses the request up, so whoever asks first gets it and a second read in the same frame
  // sees false.
  EXPECT_TRUE(visitor->CopyRTOnce());
  EXPECT_FALSE(visitor->CopyRTOnce()) << "reading clears the flag";
}

}  // namespace
