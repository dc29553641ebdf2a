// Camera capture into image bytes, and the file listings confined to the persistent data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Screen.h"
#include "framework/utils/myHelp.h"
#include "ui/widgets/PhotoGraphBuilder.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using CaptureAndFilesTest = engine::testing::EngineTest;

TEST_F(CaptureAndFilesTest, CaptureTakesTheTargetOrScreenSizeAndEncodes) {
  Screen::SetResolution(640, 360);
  auto go = GameObject::Create("PhotoCamera");
  auto camera = go->AddComponent<Camera>();
  // Switched off before the builder sees it, so the later activeSelf check proves CamCapture puts
  // the state back; with an active object it would pass even if the capture left the object on.
  go->SetActive(false);
  PhotoGraphBuilder builder(camera.get(), PhotoGraphBuilder::ImageFormat::PNG);
  EXPECT_EQ(builder.Image()->width, 640) << "no target texture: the screen size";
  EXPECT_TRUE(LogContains("PhotoGraphBuilder.ResetImage width = 640, height = 360"));

  // The texture is assigned after the builder was made, so SetCamera is called again with the same
  // camera before the new size is read.
  camera->targetTexture = std::make_shared<RenderTexture>(64, 32, 24);
  builder.SetCamera(camera.get());
  EXPECT_EQ(builder.Image()->width, 64);
  EXPECT_EQ(builder.Image()->height, 32);
  const int renders = camera->renderCount();
  auto png = builder.CamCapture();
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(camera->renderCount(), renders + 1);
  EXPECT_FALSE(go->activeSelf()) << "the camera object's state comes back";
  // Starts at 1x1, so the width of 64 checked below can come only from the decoded bytes.
  Texture2D decoded(1, 1);
  EXPECT_TRUE(decoded.LoadImage(*png));
  EXPECT_EQ(decoded.width, 64);

  for (auto format : {PhotoGraphBuilder::ImageFormat::JPG, PhotoGraphBuilder::ImageFormat::TGA}) {
    builder.SetImageFormat(format);
    auto bytes = builder.CamCapture();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_FALSE(bytes->empty());
  }
  // The loop left the builder on TGA, which keeps an alpha channel; switching to JPG changes the
  // image to three channels at once, without a capture.
  EXPECT_EQ(builder.Image()->format(), TextureFormat::RGBA32);
  builder.SetImageFormat(PhotoGraphBuilder::ImageFormat::JPG);
  EXPECT_EQ(builder.Image()->format(), TextureFormat::RGB24);
}

class DataFolderFiles : public CaptureAndFilesTest {
 protected:
  void SetUp() override {
    CaptureAndFilesTest::SetUp();
    // Write and Full both build on root, so it has to be set before the first Write.
    root = fs::path(Application::persistentDataPath());
    Write("Docs/a.txt");
    Write("Docs/a.txt.meta");
    Write("Docs/sub/b.txt");
    Write("Docs/sub/deeper/c.txt");
    Write("Docs/other/a.txt");
    Write("secret.txt");
  }
  // The path must be relative, since an absolute one would replace root in the / operator. Folders
  // are made first because ofstream does not create them, and the temporary stream closes at the
  // end of its statement, so the file is complete on return.
  void Write(const std::string& rel) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << "x";
  }
  std::string Full(const std::string& rel) const { return (root / rel).generic_string(); }
  fs::path root;
};

TEST_F(DataFolderFiles, ListingsSkipMetaFilesAndSearchOwnFilesFirst) {
  // The comparison covers order as well as content: the files come sorted by path at every depth,
  // without a.txt.meta.
  EXPECT_EQ(myHelp::GetAllFile("Docs"), (std::vector<std::string>{Full("Docs/a.txt"), Full("Docs/other/a.txt"),
                                                                    Full("Docs/sub/b.txt"),
                                                                    Full("Docs/sub/deeper/c.txt")}));
  // Folders are listed one level deep: Docs/sub/deeper is absent although it lies under Docs/sub.
  EXPECT_EQ(myHelp::GetAllDirectory("Docs"), (std::vector<std::string>{Full("Docs/other"), Full("Docs/sub")}));
  // Two files are called a.txt; the one directly in Docs wins over Docs/other/a.txt.
  EXPECT_EQ(myHelp::FindAndGetFilePath("a.txt", "Docs"), Full("Docs/a.txt"));
  EXPECT_EQ(myHelp::FindAndGetFilePath("c.txt", "Docs"), Full("Docs/sub/deeper/c.txt"));
  EXPECT_EQ(myHelp::FindAndGetFilePath("none.txt", "Docs"), "");
}

TEST_F(DataFolderFiles, PathsOutsideTheDataFolderAreRefused) {
  // The link leads from Docs back to the folder above it, so following it would reach Docs again
  // without end and also bring in secret.txt.
  fs::create_symlink(root, root / "Docs" / "loop");
  EXPECT_EQ(myHelp::GetAllFile("Docs").size(), 4u) << "a linked folder is not followed";
  // "Docs//sub" and "./Docs" lead to real folders on disk, so the form of the path is judged and
  // not just where it ends up; "Missing" is well formed but does not exist.
  for (const std::string bad : {"", "..", "Docs/../..", "/etc", "Docs//sub", "Missing", "./Docs", "Docs\\sub"}) {
    // Cleared for each path, so a message left by an earlier one cannot satisfy the log check.
    log.clear();
    EXPECT_TRUE(myHelp::GetAllFile(bad).empty()) << bad;
    EXPECT_TRUE(myHelp::GetAllDirectory(bad).empty()) << bad;
    EXPECT_EQ(myHelp::FindAndGetFilePath("a.txt", bad), "") << bad;
    EXPECT_TRUE(LogContains("目标路径不对")) << bad;
  }
  EXPECT_EQ(myHelp::FindAndGetFilePath("", "Docs"), "");
}

TEST_F(DataFolderFiles, AssetRelativePathDropsTheDataFolder) {
  const std::string data = Application::dataPath();
  EXPECT_EQ(myHelp::GetAssetRelativePathFormFullPath(data + "/Configs/a.json"), "Configs/a.json");
  // A path that does not start with the data folder keeps all its parts; just its backslashes are
  // turned.
  EXPECT_EQ(myHelp::GetAssetRelativePathFormFullPath("x\\y\\z.txt"), "x/y/z.txt");
}

}  // namespace
