// Folder confinement of paths.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/platform/Files.h"
#include "support/EngineTest.h"

namespace {

// Compares IsInsidePersistentData with a table of paths built from the persistent data folder. The
// folders and the link are made on disk first, so that existing, missing and linked paths are
// covered.
class FilesTest : public engine::testing::EngineTest {};

TEST_F(FilesTest, PathsInsideAndOutsideAFolder) {
  std::string root = engine::Application::persistentDataPath();
  std::filesystem::create_directories(root + "/a/b");
  // root/escape/x starts with the root as text but resolves to /tmp/x, so comparing strings alone
  // would accept it.
  std::filesystem::create_symlink("/tmp", root + "/escape");
  struct Case {
    std::string path;
    bool inside;
  } cases[] = {
      {root, true},
      {root + "/", true},
      {root + "/a/b/c.txt", true},
      {root + "/not-yet/made.txt", true},
      {root + "/a/../a/b", true},
      {root + "/../", false},
      {root + "/a/../../x", false},
      {root + "-sibling/x", false},
      {root + "/escape/x", false},
      {"/etc/passwd", false},
      {"", false},
  };
  for (auto& c : cases) EXPECT_EQ(engine::Files::IsInsidePersistentData(c.path), c.inside) << c.path;
}

}  // namespace
