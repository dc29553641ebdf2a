// Variants of particle systems: capture, text, read and apply for each of the fourteen kinds, and item effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "home/view/AnimItemEffect.h"
#include "home/view/ParticleSystemVariants.h"
#include "sdk/asset/FilePathTools.h"
#include "support/EngineTest.h"

namespace {

using namespace Home::Core;
using engine::ParticleSystem;

class ParticleSystemVariantTest : public engine::testing::EngineTest {
 protected:
  // The component belongs to its GameObject, so the reference returned is good only while that
  // object lives. Keeping the object in the fixture's list makes it last for the whole test,
  // however many systems are made under the same name.
  ParticleSystem& NewSystem(const std::string& name = "ps") {
    auto go = engine::GameObject::Create(name);
    objects.push_back(go);
    return *go->AddComponent<ParticleSystem>();
  }
  // Matches by substring and counts a log line once even if the text occurs in it twice, so
  // callers can look for a fragment without knowing the whole line.
  size_t Lines(const std::string& text) const {
    size_t n = 0;
    for (const auto& line : log)
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }
  std::vector<engine::Ref<engine::GameObject>> objects;
};

// Each case alters one group of settings on a fresh system, writes the difference from an
// untouched one as text, and applies that text to a third system. The third must then be
// indistinguishable from the altered one.
TEST_F(ParticleSystemVariantTest, EachKindRoundTripsThroughItsText) {
  struct Case {
    const char* kind;
    std::function<void(ParticleSystem&)> change;
  };
  const std::vector<Case> cases = {
      {"PSSpecialVariant", [](ParticleSystem& p) { p.emission.SetBursts({{0.5f, 7.0f}, {1.0f, 3.0f, 2, 0.2f}}); }},
      {"PSCommonVariant", [](ParticleSystem& p) { p.useAutoRandomSeed = false; p.randomSeed = 42; }},
      {"PSMainVariant",
       [](ParticleSystem& p) {
         // One member of each value form is changed here: a plain number, a two-constant curve, a
         // two-colour gradient, an enumeration and a vector. A fault in reading or writing one
         // form therefore shows up in this case.
         p.main.duration = 2.0f;
         p.main.startLifetime = engine::MinMaxCurve(1.0f, 3.0f);
         p.main.startColor = engine::MinMaxGradient(engine::Color(1, 0, 0, 1), engine::Color(0, 0, 1, 1));
         p.main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
         p.main.ringBufferLoopRange = engine::Vector2(0.2f, 0.8f);
       }},
      {"PSEmissionVariant", [](ParticleSystem& p) { p.emission.rateOverTime = engine::MinMaxCurve(25.0f); }},
      {"PSShapeVariant",
       [](ParticleSystem& p) {
         p.shape.shapeType = engine::ParticleSystemShapeType::Box;
         p.shape.scale = engine::Vector3(2, 3, 4);
       }},
      {"PSVelocityOverLifetimeVariant",
       [](ParticleSystem& p) { p.velocityOverLifetime.enabled = true; p.velocityOverLifetime.radial = 2.0f; }},
      {"PSLimitVelocityOverLifetimeVariant", [](ParticleSystem& p) { p.limitVelocityOverLifetime.dampen = 0.5f; }},
      {"PSForceOverLifetimeVariant",
       [](ParticleSystem& p) { p.forceOverLifetime.space = engine::ParticleSystemSimulationSpace::World; }},
      {"PSColorOverLifetimeVariant",
       [](ParticleSystem& p) { p.colorOverLifetime.color = engine::MinMaxGradient(engine::Color(0, 1, 0, 0.5f)); }},
      {"PSSizeOverLifetimeVariant", [](ParticleSystem& p) { p.sizeOverLifetime.separateAxes = true; }},
      {"PSSizeBySpeedVariant", [](ParticleSystem& p) { p.sizeBySpeed.range = engine::Vector2(1, 5); }},
      {"PSRotationOverLifetimeVariant", [](ParticleSystem& p) { p.rotationOverLifetime.z = engine::MinMaxCurve(1.5f); }},
      {"PSTextureSheetAnimationVariant",
       [](ParticleSystem& p) {
         p.textureSheetAnimation.numTilesX = 4;
         // The value 3 has two bits set, so the mask has to survive as a combination of flags and
         // not just as a single one.
         p.textureSheetAnimation.uvChannelMask = static_cast<engine::UVChannelFlags>(3);
       }},
      {"PSRendererVariant",
       [](ParticleSystem& p) {
         p.renderer()->sortingOrder = 9;
         p.renderer()->lightProbeUsage = engine::LightProbeUsage::CustomProvided;
       }},
  };
  for (const auto& c : cases) {
    auto& source = NewSystem();
    auto& change = NewSystem();
    c.change(change);
    // The order of arguments matters: the first system is the reference, and the text holds the
    // second one's values where the two differ.
    std::string text = ParticleSystemVariantUtils::Serialize(source, change);
    auto json = VariantJson::ParseOrdered(text);
    // Exactly one key proves two things: the change was noticed, and it did not spill into another
    // kind's record. Without this check an unnoticed change would also pass the final comparison,
    // since both sides would miss it.
    ASSERT_EQ(json.size(), 1u) << c.kind << ": " << text;
    EXPECT_EQ(json.begin().key(), std::string("Home.Core.") + c.kind);
    auto& dest = NewSystem();
    ParticleSystemVariantUtils::Deserialize(dest, json);
    // Comparing through Serialize again covers all the kinds at once, so a value applied to the
    // wrong group is found as well.
    EXPECT_EQ(ParticleSystemVariantUtils::Serialize(change, dest), "{}") << c.kind << ": " << text;
  }
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(ParticleSystemVariantTest, EqualSystemsGiveAnEmptyTextAndAnAutomaticSeedIsNeverRecorded) {
  auto& a = NewSystem();
  auto& b = NewSystem();
  b.emission.SetBursts(a.emission.bursts);
  EXPECT_EQ(ParticleSystemVariantUtils::Serialize(a, b), "{}");
  // The seed differs now, but b still picks its seed automatically, so the number means nothing
  // and the text stays empty.
  b.randomSeed = 77;
  EXPECT_EQ(ParticleSystemVariantUtils::Serialize(a, b), "{}");
  // With a as the reference holding false, the record carries b's value, true. The seeds of the
  // two are still left out, because it is the second system's automatic seed that decides.
  a.useAutoRandomSeed = false;
  auto json = VariantJson::ParseOrdered(ParticleSystemVariantUtils::Serialize(a, b));
  EXPECT_EQ(json.dump(), R"({"Home.Core.PSCommonVariant":{"useAutoRandomSeed":{"use":true,"value":true}}})");
  // An empty object has no groups to apply, so b keeps the seed it had.
  ParticleSystemVariantUtils::Deserialize(b, VariantJson::ParseOrdered("{}"));
  EXPECT_EQ(b.randomSeed, 77u);
}

TEST_F(ParticleSystemVariantTest, EnumerationsReadFromTheirNumberAndTheTextOrderIsKept) {
  auto& p = NewSystem();
  // Both are filled first, so that the empty list and the empty name in the record have something
  // to remove.
  p.emission.SetBursts({{0.1f, 5.0f}});
  p.renderer()->sharedMaterial = "glow";
  // The record mixes the forms the reader has to accept: an enumeration as a number or as a
  // numeric string, a member without its use flag, a class nobody knows, and the special record as
  // JSON held inside a string.
  ParticleSystemVariantUtils::Deserialize(p, VariantJson::ParseOrdered(R"({
      "Home.Core.PSRendererVariant": {"sortMode": {"use": true, "value": 3}},
      "Unknown.Class": {"x": 1},
      "Home.Core.PSMainVariant": {"simulationSpace": {"value": 2}, "stopAction": {"use": false, "value": "1"},
                                  "startSpeed": {"use": true, "value": {"m_Mode": 3, "m_ConstantMin": 1, "m_ConstantMax": 4}}},
      "Home.Core.PSSpecialVariant": "{\"use_bursts\":true,\"bursts\":[],\"use_shareMaterial\":true,\"shareMaterial\":\"\"}"
  })"));
  EXPECT_EQ(p.renderer()->sortMode, engine::ParticleSystemSortMode::YoungestInFront);
  EXPECT_EQ(p.main.simulationSpace, engine::ParticleSystemSimulationSpace::Custom);
  EXPECT_EQ(p.main.stopAction, engine::ParticleSystemStopAction::Disable);  // present means in use
  EXPECT_EQ(p.main.startSpeed.mode, engine::ParticleSystemCurveMode::TwoConstants);
  EXPECT_EQ(p.main.startSpeed.constantMax, 4.0f);
  EXPECT_TRUE(p.emission.bursts.empty());  // an empty list removes every burst
  EXPECT_EQ(p.renderer()->sharedMaterial, "");
  // The unknown class is passed over in silence, unlike an unknown member of a known class, which
  // is logged.
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(ParticleSystemVariantTest, BadMembersAreLoggedAndSkippedAndARefusedValueEndsItsGroup) {
  auto& p = NewSystem();
  ParticleSystemVariantUtils::Deserialize(p, VariantJson::ParseOrdered(R"({
      "Home.Core.PSMainVariant": {"noSuchSetting": {"use": true, "value": 1}, "duration": {"use": true, "value": "x"},
                                  "loop": {"use": true, "value": false}, "simulationSpace": {"use": true, "value": 9}},
      "Home.Core.PSTextureSheetAnimationVariant": {"fps": {"use": true, "value": 12}, "enabled": {"use": true, "value": true}, "numTilesX": {"use": true, "value": 0},
                                                   "numTilesY": {"use": true, "value": 3}}
  })"));
  // The three faults are of different sorts, and none stops the group: loop stands after the
  // unreadable duration in the text and is still applied.
  EXPECT_EQ(Lines("Home.Core.PSMainVariant has no member noSuchSetting"), 1u);
  EXPECT_EQ(Lines("can not Deserialize Single \"x\""), 1u);
  EXPECT_EQ(Lines("can not Deserialize Enum 9"), 1u);
  EXPECT_FALSE(p.main.loop);
  EXPECT_EQ(p.main.duration, 0.0f);  // in use with its unread value, as the record keeps it
  // Members apply in declaration order: numTilesX refuses 0, so the members after it are not applied.
  EXPECT_EQ(p.textureSheetAnimation.numTilesX, 1);
  EXPECT_EQ(p.textureSheetAnimation.numTilesY, 1);
  EXPECT_EQ(p.textureSheetAnimation.fps, 30.0f);  // declared after numTilesX too
  // In the text enabled comes after fps, yet it is applied and fps is not. It is declared before
  // numTilesX, so it was already set when the value 0 was refused.
  EXPECT_TRUE(p.textureSheetAnimation.enabled);
  EXPECT_EQ(Lines("numTilesX refuses 0"), 1u);

  // A wrong shape throws, where a bad member is only logged. The four texts are a group that is a
  // number, a special record whose inner text is cut short, a special record given as an object
  // instead of a string, and a list at the top. Each is valid JSON outside, so it is Deserialize
  // that throws and not ParseOrdered.
  for (const char* bad : {R"({"Home.Core.PSMainVariant": 3})", R"({"Home.Core.PSSpecialVariant": "{"})",
                          R"({"Home.Core.PSSpecialVariant": {"use_bursts": true}})", "[]"})
    EXPECT_THROW(ParticleSystemVariantUtils::Deserialize(p, VariantJson::ParseOrdered(bad)), std::invalid_argument) << bad;
}

// The special record's materials load from the room's material folder: the package's, or a downloaded bundle's.
class ParticleMaterialTest : public ParticleSystemVariantTest {
 protected:
  void SetUp() override {
    ParticleSystemVariantTest::SetUp();
    // The overlay is a global setting of Resources, so the earlier value is kept for TearDown to
    // put back; otherwise later tests would load from this test's folder.
    before = engine::Resources::overlay();
    const std::string overlay = dataDir + "/overlay";
    std::filesystem::create_directories(overlay + "/RoomRes/Materials");
    std::ofstream(overlay + "/RoomRes/Materials/Glow.mat.json") << R"({"shader": "Sprites/Default"})";
    // This file reads as JSON but names a shader that does not exist, which separates a material
    // that fails to load from one that is absent.
    std::ofstream(overlay + "/RoomRes/Materials/Broken.mat.json") << R"({"shader": "Custom/None"})";
    engine::Resources::SetOverlay(overlay);
  }
  void TearDown() override {
    engine::Resources::SetOverlay(before);
    ParticleSystemVariantTest::TearDown();
  }
  // Applies a record that sets both materials onto a system whose slots held other names.
  engine::ParticleSystemRenderer& Cover(const std::string& shared, const std::string& trail) {
    auto& p = NewSystem();
    // A name that is neither the requested one nor empty, so a slot that Cover left alone can be
    // told from one it set or cleared.
    p.renderer()->sharedMaterial = "before";
    p.renderer()->trailMaterial = "before";
    PSSpecialVariant special;
    special.use_shareMaterial = special.use_trailMaterial = true;
    special.shareMaterial = shared;
    special.trailMaterial = trail;
    special.Cover(&p);
    return *p.renderer();
  }
  std::string before;
};

TEST_F(ParticleMaterialTest, APackagedMaterialIsKeptAndOneThatDoesNotLoadClearsItsSlot) {
  struct Case {
    const char* name;
    const char* kept;
    bool refused;
  } cases[] = {
      {"Glow", "Glow", false},
      {"NoSuch", "", false},
      {"Broken", "", true},  // the reader's line says why
      {"", "", false},
  };
  for (const auto& c : cases) {
    // Needed for the case after Broken: its error lines would otherwise still be in the log when
    // the empty name is checked.
    log.clear();
    auto& renderer = Cover(c.name, c.name);
    EXPECT_EQ(renderer.sharedMaterial, c.kept) << c.name;
    EXPECT_EQ(renderer.trailMaterial, c.kept) << c.name;
    EXPECT_EQ(Lines("no shader is named \"Custom/None\"") > 0, c.refused) << c.name;
    EXPECT_EQ(CountLog(engine::LogType::Error) > 0, c.refused) << c.name;
  }
}

TEST_F(ParticleMaterialTest, AMaterialOnlyInADownloadedBundleIsKept) {
  const std::string bundle = QuenlowSDK::Asset::FilePathTools::GetBundleLoadPath("roomres/materials.ab");
  std::filesystem::create_directories(std::filesystem::path(bundle).parent_path());
  // The stream is a temporary, closed at the end of this statement, so the whole bundle is on disk
  // before Cover looks for it.
  std::ofstream(bundle, std::ios::binary) << engine::AssetBundle::Pack("roomres/materials.ab", {},
                                                                       {{"Trail.mat.json", "{}"}}, false);
  // The two slots get different names to show that they are resolved separately: having the bundle
  // in place keeps Trail but does not help a name that is in neither source.
  auto& renderer = Cover("Trail", "NoSuch");
  EXPECT_EQ(renderer.sharedMaterial, "Trail");
  EXPECT_EQ(renderer.trailMaterial, "");
}

class AnimItemEffectTest : public ParticleSystemVariantTest {
 protected:
  // The raw pointers handed out by both helpers stay usable because the fixture's list holds the
  // objects behind them.
  engine::Transform* Child(engine::Transform* parent, const std::string& name) {
    auto go = engine::GameObject::Create(name);
    objects.push_back(go);
    go->transform()->SetParent(parent, false);
    return go->transform();
  }
  engine::Transform* Root(const std::string& name) {
    auto go = engine::GameObject::Create(name);
    objects.push_back(go);
    return go->transform();
  }
};

TEST_F(AnimItemEffectTest, CoverPlacesByPathAndGivesTheRootItsFlagBackUnlessAVariantDoesNotRead) {
  auto* root = Root("fx");
  auto* glow = Child(root, "glow");
  auto* twin = Child(root, "glow");
  auto* deep = Child(glow, "spark");
  auto& ps = *glow->gameObject()->AddComponent<ParticleSystem>();
  // A path starts with the root's own name, so the bare name finds the root itself and not a child
  // called that.
  EXPECT_EQ(AnimItemEffect::GetNode(root, "fx"), root);
  EXPECT_EQ(AnimItemEffect::GetNode(root, "fx/glow"), glow);  // the first of two equal names
  EXPECT_EQ(AnimItemEffect::GetNode(root, "fx/glow/spark"), deep);
  EXPECT_EQ(AnimItemEffect::GetNode(root, "fx/none"), nullptr);
  (void)twin;

  AnimItemEffect effect;
  effect.objectName = "fx";
  // The second entry reaches two levels down, and the third names a path that is not in the tree,
  // which Cover has to pass over without failing.
  effect.transformVariants = {{"fx", false, {1, 2, 3}, {0, 0, 90}, {2, 2, 2}}, {"fx/glow/spark", true, {4, 0, 0}, {}, {1, 1, 1}},
                              {"fx/missing", true, {}, {}, {}}};
  // The object at fx/glow/spark has no particle system, so its record has nothing to apply to and
  // must be skipped.
  effect.particleSystemVariants = {{"fx/glow", R"({"Home.Core.PSMainVariant":{"duration":{"use":true,"value":3}}})"},
                                   {"fx/glow/spark", R"({"Home.Core.PSMainVariant":{"duration":{"use":true,"value":9}}})"}};
  effect.Cover(root);
  EXPECT_FALSE(root->gameObject()->activeSelf());  // recorded inactive, so it stays inactive
  EXPECT_EQ(root->localPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(deep->localPosition(), engine::Vector3(4, 0, 0));
  EXPECT_EQ(ps.main.duration, 3.0f);

  // The root is now recorded as active but is still inactive from the first Cover. That it stays
  // inactive after the throw shows the flag is given back only once the variants have been
  // applied.
  effect.transformVariants[0].active = true;
  effect.particleSystemVariants[0].json = R"({"Home.Core.PSMainVariant":7})";
  EXPECT_THROW(effect.Cover(root), std::invalid_argument);
  EXPECT_FALSE(root->gameObject()->activeSelf()) << "a variant text that does not read leaves the root inactive";

  // With no records at all, Cover must still end with the root as it found it, here active.
  root->gameObject()->SetActive(true);
  AnimItemEffect empty;
  empty.Cover(root);
  EXPECT_TRUE(root->gameObject()->activeSelf());
}

TEST_F(AnimItemEffectTest, CaptureRecordsThreeLevelsAndOnlyParticleSystemsOnBothSides) {
  // Both trees have the same names and depth, so paths taken from one can be found in the other.
  // Only main gets a particle system on b, which leaves fx/a as the one path where both sides have
  // something to compare.
  auto build = [&](bool withSecondSystem) {
    auto* root = Root("fx");
    auto* a = Child(root, "a");
    auto* b = Child(a, "b");
    Child(b, "c");  // too deep to be recorded
    a->gameObject()->AddComponent<ParticleSystem>();
    if (withSecondSystem) b->gameObject()->AddComponent<ParticleSystem>();
    return root;
  };
  auto* source = build(false);
  auto* main = build(true);
  main->Find("a")->gameObject()->GetComponent<ParticleSystem>()->main.loop = false;
  main->Find("a")->SetLocalPosition({5, 0, 0});
  AnimItemEffect effect;
  effect.objectName = "fx";
  // The reference comes first, as in Serialize, and the recorded position (5, 0, 0) is main's. The
  // transforms are listed even where nothing changed, parents before children.
  effect.Variants(source, main);
  std::vector<std::string> paths;
  for (const auto& v : effect.transformVariants) paths.push_back(v.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"fx", "fx/a", "fx/a/b"}));
  EXPECT_EQ(effect.transformVariants[1].pos, engine::Vector3(5, 0, 0));
  // Stops the test on a wrong size, since the next line indexes the list.
  ASSERT_EQ(effect.particleSystemVariants.size(), 1u);
  EXPECT_EQ(effect.particleSystemVariants[0].path, "fx/a");

  // What was captured applies back onto a copy of the reference.
  auto* copy = build(false);
  // The copy starts out like the reference, so the two values checked below can only have come
  // from the captured records.
  effect.Cover(copy);
  EXPECT_FALSE(copy->Find("a")->gameObject()->GetComponent<ParticleSystem>()->main.loop);
  EXPECT_EQ(copy->Find("a")->localPosition(), engine::Vector3(5, 0, 0));
}

}  // namespace
