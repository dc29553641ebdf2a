// Every shipped break, hit, reward and flight effect throws particles that the draw list draws where the effect
// stands; an effect of nothing but its still sprite reads as a piece vanishing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/UI.h"
#include "support/EngineTest.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Effects that animate a sprite of their own instead (the magic hat's states).
bool AnimatesInstead(const std::string& name) { return name.rfind("MagicHat", 0) == 0; }

std::vector<std::string> EffectPrefabs(const char* folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(std::string(HALVORY_ASSETS_DIR) + "/" + folder)) {
    std::string file = e.path().filename().string();
    const std::string ext = ".prefab.json";
    if (file.size() <= ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0) continue;
    std::string name = file.substr(0, file.size() - ext.size());
    if (!AnimatesInstead(name)) out.push_back(std::string(folder) + "/" + name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class ShippedEffectParticlesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Camera::SetScreenSize(1080, 1920);
    engine::Screen::SetResolution(1080, 1920);
    auto cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 8.0f;
    cam->cullingMask = -1;
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    engine::DrawList::Enable(true);
  }
  void TearDown() override {
    engine::DrawList::Enable(false);
    EngineTest::TearDown();
  }
  // Vertices drawn with and without the effect's particle renderers, a few frames after it appeared.
  struct Drawn {
    size_t with = 0, without = 0;
    int particles = 0;
  };
  Drawn Draw(const std::string& path, bool inCanvas) {
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) return {};
    auto go = inCanvas ? engine::Instantiate(prefab, canvas->transform(), false) : engine::Instantiate(prefab);
    go->transform()->SetPosition(inCanvas ? go->transform()->position() : Vector3(1.0f, -2.0f, 0.0f));
    RunFrames(6);
    Drawn d;
    auto systems = go->GetComponentsInChildren<engine::ParticleSystem>(true);
    for (auto& ps : systems) d.particles += static_cast<int>(ps->looks().size());
    list.Build();
    d.with = list.vertices().size();
    for (auto& ps : systems) ps->renderer()->enabled = false;
    list.Build();
    d.without = list.vertices().size();
    engine::Destroy(go.get());
    RunFrames(1);
    return d;
  }
  engine::Ref<engine::Canvas> canvas;
  engine::DrawList list;
};

TEST_F(ShippedEffectParticlesTest, EveryBoardEffectThrowsParticlesThatAreDrawn) {
  auto paths = EffectPrefabs("Prefabs/MatchEffect");
  ASSERT_GT(paths.size(), 50u);
  for (const auto& path : paths) {
    Drawn d = Draw(path, false);
    EXPECT_GT(d.particles, 0) << path;
    EXPECT_GT(d.with, d.without) << path << ": its particles are drawn";
  }
}

TEST_F(ShippedEffectParticlesTest, EveryWindowEffectThrowsParticlesThatAreDrawn) {
  auto paths = EffectPrefabs("Effect/Prefabs");
  ASSERT_GE(paths.size(), 7u);
  for (const auto& path : paths) {
    Drawn d = Draw(path, true);
    EXPECT_GT(d.particles, 0) << path;
    EXPECT_GT(d.with, d.without) << path << ": its particles are drawn";
  }
}

// The board's effects name sprites that are shipped: a missing one is said each time an effect plays.
TEST_F(ShippedEffectParticlesTest, EveryBoardEffectsSpriteIsShipped) {
  auto paths = EffectPrefabs("Prefabs/MatchEffect");
  paths.push_back("Prefabs/Match/CombineEffect");
  for (const auto& path : paths) {
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    ASSERT_TRUE(prefab) << path;
    auto go = engine::Instantiate(prefab);
    engine::Destroy(go.get());
  }
  RunFrames(1);
  for (const auto& line : log) EXPECT_EQ(line.text.find("no asset at"), std::string::npos) << line.text;
}

// A prefab that does not parse is refused at load, so whatever plays it shows nothing.
TEST_F(ShippedEffectParticlesTest, EveryShippedPrefabParses) {
  int checked = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(HALVORY_ASSETS_DIR)) {
    const std::string file = e.path().string();
    if (!e.is_regular_file() || file.size() < 12 || file.compare(file.size() - 12, 12, ".prefab.json") != 0) continue;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(engine::Prefab::Parse(text.str(), e.path().filename().string())) << file;
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
