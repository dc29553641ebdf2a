// UI effect flights and the fly effect manager: piece counts and stagger, end actions after their delay, pieces
// following a target or stopping when it goes, the caller's own object flown once, and counting numbers.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/backends/DrawList.h"
#include "engine/core/GameObject.h"
#include "engine/media/AnimationClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/FlyEffectManager.h"
#include "ui/effects/Rotate.h"
#include "ui/effects/ShinyEffect.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/media/SpriteRenderer.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Starts flights and shine effects, steps the engine's clock and reads what is left: child counts,
// positions, texts and material values. The two managers are reached through Instance(), and the
// pieces they make hang under some transform, so counting its children tells how many still exist.
// Callbacks bump a local counter, and checking it shortly before and after the due time brackets
// the moment of the call. Elapsed time adds up through a test, so a longer or shorter step shifts
// the checks that follow it.
class EffectFlightsTest : public engine::testing::EngineTest {
 protected:
  // Counts sprite and diamond pieces, which sit under the shared effect root. Prefab pieces flown
  // to a target hang under that target instead and are not seen here.
  size_t Pieces() { return EffectManager::Instance()->EffectRoot()->childCount(); }
};

TEST_F(EffectFlightsTest, SpriteFlightsMakeTheirPiecesStaggerThemAndRunTheEndActionAfterItsTime) {
  struct Case {
    int32_t n;
    int32_t sprites, prefabs;
  } cases[] = {{0, 2, 1}, {9, 2, 1}, {10, 4, 4}, {25, 8, 8}, {30, 10, 10}, {1000, 10, 10}};
  // The count grows in steps and stops at 10: 30 and 1000 both give 10. Zero still gives 2 sprites
  // or 1 prefab, and the two kinds differ below 10 units but agree from there on in these cases.
  for (const auto& c : cases) {
    EXPECT_EQ(EffectManager::PieceCount(c.n, false), c.sprites) << c.n;
    EXPECT_EQ(EffectManager::PieceCount(c.n, true), c.prefabs) << c.n;
  }
  auto* effects = EffectManager::Instance();
  int ended = 0;
  // The 25 units make 8 pieces, as in the table above. The returned time is longer than the 0.5 s
  // flight, so it is not the moment the end action runs.
  EXPECT_NEAR(effects->FlySprite(nullptr, Vector2(0, 0), Vector2(100, 100), 0.5f, 25, [&] { ++ended; }, 1.5f),
              0.5f + 0.84f, 1e-4f);
  EXPECT_EQ(Pieces(), 8u);
  RunFrames(1);
  auto* last = EffectManager::Instance()->EffectRoot()->GetChild(7);
  EXPECT_EQ(last->position(), Vector3(0, 0, 0)) << "the last piece waits 0.21 s";
  // With the single frame before it this comes to just under 0.5 s, so the action is still due.
  // The next 0.1 s passes that mark, while the last piece, leaving at 0.21 s, flies on until about
  // 0.71 s.
  RunSeconds(0.45f);
  EXPECT_EQ(ended, 0);
  RunSeconds(0.1f);
  EXPECT_EQ(ended, 1) << "after the time, while later pieces still fly";
  EXPECT_GT(Pieces(), 0u);
  RunSeconds(0.5f);
  EXPECT_EQ(Pieces(), 0u) << "each piece destroys itself";

  // Diamonds wait for the last piece to leave before the end action.
  effects->FlyDiamonds(Vector2(0, 0), Vector2(10, 10), 0.5f, 1, [&] { ++ended; });
  // The counter already stands at 1 from the sprite flight. At 0.52 s a plain 0.5 s wait would
  // have raised it, so staying at 1 shows the extra delay, which is over by 0.62 s.
  RunSeconds(0.52f);
  EXPECT_EQ(ended, 1);
  RunSeconds(0.1f);
  EXPECT_EQ(ended, 2);
}

TEST_F(EffectFlightsTest, APrefabPieceFollowsItsTargetAndStaysWhereItIsWhenTheTargetGoes) {
  auto target = engine::GameObject::Create("Target");
  target->transform()->SetPosition(Vector3(10, 0, 0));
  auto prefab = engine::GameObject::Create("Coin");
  // One piece on a one second flight. It is made under the target at once, which is why it can be
  // fetched before a frame has run.
  EffectManager::Instance()->FlyPrefab(prefab.get(), Vector3(0, 0, 3), target->transform(), 1.0f, 1, nullptr, 1);
  ASSERT_EQ(target->transform()->childCount(), 1u);
  auto* piece = target->transform()->GetChild(0);
  RunSeconds(0.5f);
  Vector3 half = piece->position();
  EXPECT_GT(half.x, 1.0f);
  // The target stands at z 0, yet the piece keeps the z of 3 it started with: the flight moves it
  // in x and y only.
  EXPECT_EQ(half.z, 3.0f);
  // Reparented away so that the piece outlives its target.
  auto keep = engine::GameObject::Create("Keep");
  // Keeping the world position on this change of parent means that the stop measured below is not
  // caused by the move.
  piece->SetParent(keep->transform(), true);
  engine::Destroy(target.get());
  RunFrames(1);
  Vector3 stopped = piece->position();
  // Only half of the one second flight had been used, so 0.8 s runs past its planned end. The
  // piece must neither move on nor destroy itself then.
  RunSeconds(0.8f);
  ASSERT_EQ(keep->transform()->childCount(), 1u) << "it stays";
  EXPECT_EQ(keep->transform()->GetChild(0)->position(), stopped);
}

TEST_F(EffectFlightsTest, TheFlyManagerFliesTheCallersObjectOnceAndCountsNumbers) {
  auto* fly = FlyEffectManager::Instance();
  auto src = engine::GameObject::Create("Src");
  auto dst = engine::GameObject::Create("Dst");
  dst->transform()->SetPosition(Vector3(0, 8, 0));
  auto view = engine::GameObject::Create("View");
  int landed = 0;
  // Zero units still return the plain flight time, so a caller that waits on the result gets a
  // usable number even though its callback will not run.
  EXPECT_FLOAT_EQ(fly->Fly(src->transform(), dst->transform(), view.get(), nullptr, nullptr, [&] { ++landed; }, 0, 0.5f,
                           0, false, 1, 1),
                  0.5f);
  RunSeconds(1.0f);
  EXPECT_EQ(landed, 0) << "no units: no call";

  EXPECT_FLOAT_EQ(fly->Fly(src->transform(), dst->transform(), view.get(), nullptr, nullptr, [&] { ++landed; }, 3, 0.5f,
                           0, false, 1, 1.81f),
                  0.95f);
  // The callback comes between 0.7 and 0.9 s, later than the 0.5 s flight time but before the
  // returned 0.95 s has passed.
  RunSeconds(0.7f);
  EXPECT_EQ(landed, 0) << "the one object flies for the last unit's time";
  RunSeconds(0.2f);
  EXPECT_EQ(landed, 1);
  EXPECT_NEAR(view->transform()->position().y, 8.0f, 0.05f) << "it stays where it landed";
  EXPECT_TRUE(view->activeSelf());
  RunSeconds(0.5f);
  // Three units travel as one object, so the callback runs once and not three times.
  EXPECT_EQ(landed, 1);

  auto go = engine::GameObject::Create("Number");
  auto text = go->AddComponent<engine::Text>();
  int counted = 0;
  // Increasing ends on the sum of the two amounts: 1234000 + 567 is shown as 1,234,567, with
  // thousands separators.
  EXPECT_FLOAT_EQ(fly->PlayNumIncreaseAnim(text.get(), FlyAnimationData(201, 1234000, 567), [&] { ++counted; }), 1.0f);
  RunSeconds(1.1f);
  EXPECT_EQ(text->text(), "1,234,567");
  EXPECT_EQ(counted, 1);
  // Reducing takes the second argument from the third: 1234567 - 67 leaves 1,234,500. A null
  // callback is accepted.
  fly->PlayNumReduceAnim(text.get(), FlyAnimationData(201, 67, 1234567), nullptr);
  RunSeconds(1.1f);
  EXPECT_EQ(text->text(), "1,234,500");
  // The cast gives the null pointer a type, since the call takes a text or a label. The time is
  // returned as usual, but the callback is dropped along with the count.
  EXPECT_FLOAT_EQ(fly->PlayNumIncreaseAnim(static_cast<engine::Text*>(nullptr), FlyAnimationData(201, 5, 0),
                                           [&] { ++counted; }),
                  1.0f);
  RunSeconds(1.1f);
  EXPECT_EQ(counted, 1) << "no text: nothing runs";
  // Through a localised label: the count replaces its term, so a language change keeps it.
  auto label = go->AddComponent<LocalizeTextMeshProUGUI>();
  label->Term = "UI_button_ok";
  EXPECT_FLOAT_EQ(fly->PlayNumIncreaseAnim(label.get(), FlyAnimationData(201, 9000, 1500), [&] { ++counted; }), 1.0f);
  RunSeconds(0.5f);
  // Checked halfway through the count: the term is already gone before the final number, 9000 +
  // 1500, is shown.
  EXPECT_TRUE(label->Term.empty());
  RunSeconds(0.6f);
  EXPECT_EQ(text->text(), "10,500");
  EXPECT_EQ(counted, 2);
  label->Localize();
  EXPECT_EQ(text->text(), "10,500");
}

TEST_F(EffectFlightsTest, WorldFlightsBurstAtTheTargetAndCallAfterTheLastBurst) {
  auto* fly = FlyEffectManager::Instance();
  auto parent = engine::GameObject::Create("Parent");
  auto coin = engine::GameObject::Create("Coin");
  auto hit = engine::GameObject::Create("Hit");
  int done = 0;
  // The coin and the burst serve as patterns: both copies of the coin are under the parent as soon
  // as the call returns, before a frame has run.
  EXPECT_FLOAT_EQ(fly->FlyTransform(Vector3(0, 0, 0), Vector3(6, 6, 2), coin.get(), hit.get(), parent->transform(),
                                    [&] { ++done; }, 2, 0.5f, 0),
                  0.8f);
  EXPECT_EQ(parent->transform()->childCount(), 2u);
  RunSeconds(0.72f);  // both landed, each burst made where the target is
  // Two landed copies, not yet removed, plus one burst for each make four children. The last child
  // is therefore a burst.
  ASSERT_EQ(parent->transform()->childCount(), 4u);
  EXPECT_EQ(parent->transform()->GetChild(3)->position(), Vector3(6, 6, 2));
  EXPECT_EQ(done, 0);
  RunSeconds(0.5f);
  EXPECT_EQ(done, 1) << "half a second after the last burst";
  RunSeconds(0.2f);
  EXPECT_EQ(parent->transform()->childCount(), 0u) << "copies go 0.5 s after landing, bursts with their call";

  // Cancelled after two frames, well inside the 0.5 s flight. The 1.5 s wait outlasts the flight,
  // so a callback left behind would have raised the counter above 1.
  fly->FlyTransform(Vector3(0, 0, 0), Vector3(6, 6, 0), coin.get(), nullptr, parent->transform(), [&] { ++done; }, 3,
                    0.5f, 1);
  RunFrames(2);
  fly->DestroyFlyAnimation();
  RunSeconds(1.5f);
  EXPECT_EQ(parent->transform()->childCount(), 0u);
  EXPECT_EQ(done, 1) << "destroyed flights never land";
}

TEST_F(EffectFlightsTest, ThePathToolsSampleTheBentCurveAndFlyIt) {
  EXPECT_EQ(FlyTransformEffect::GetLerpPoint({Vector3(0, 0, 0), Vector3(4, 2, 0)}, 0.5f), Vector3(2, 1, 0));
  EXPECT_EQ(FlyTransformEffect::GetLerpPoint({Vector3(0, 0, 0), Vector3(2, 2, 0), Vector3(4, 0, 0)}, 2.0f),
            Vector3(4, 0, 0)) << "delta clamps to 1";
  auto points = FlyTransformEffect::GenerateBezierPoints(Vector3(1, 1, 0), Vector3(9, 5, 0), 10);
  // A count of 10 means ten steps, hence eleven points with both ends included. A count of 4 from
  // the origin gives 4 points instead of 5.
  ASSERT_EQ(points.size(), 11u);
  EXPECT_EQ(points.front(), Vector3(1, 1, 0));
  EXPECT_EQ(points.back(), Vector3(9, 5, 0));
  // From the origin the zero point is left out.
  EXPECT_EQ(FlyTransformEffect::GenerateBezierPoints(Vector3(0, 0, 0), Vector3(9, 5, 0), 4).size(), 4u);

  auto go = engine::GameObject::Create("Key");
  int done = 0;
  FlyTransformEffect::DoBezier(go->transform(), Vector3(1, 1, 0), Vector3(9, 5, 0), 0.5f, [&] { ++done; });
  RunSeconds(0.6f);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR((go->transform()->position() - Vector3(9, 5, 0)).magnitude(), 0.0f, 1e-3f);
}

TEST_F(EffectFlightsTest, TheShineDrivesOnlyAShineMaterialAndRotateTurnsAboutY) {
  // The same steps run over both shaders; the plain one is the control, where the values must stay
  // at 0.
  for (const char* shaderName : {"UI/Default", "UI/ShinyEffect"}) {
    SCOPED_TRACE(shaderName);
    auto go = engine::GameObject::Create("Button");
    auto image = go->AddComponent<engine::Image>();
    image->SetSprite(std::make_shared<engine::Sprite>());
    auto shared = std::make_shared<engine::Material>(engine::Shader::Register(shaderName));
    image->SetMaterial(shared);
    auto shine = go->AddComponent<ShinyEffect>();
    shine->m_Location = 0.3f;
    RunFrames(1);
    const bool shiny = std::string(shaderName).find("Shiny") != std::string::npos;
    EXPECT_EQ(shine->effectMaterial != nullptr, shiny);
    EXPECT_EQ(shared->GetFloat("_ShinyLocation"), 0.0f) << "the shared material is never written";
    // The image now holds a material of the shine's own, so 0.3 is read through the image while
    // the shared one stays at 0.
    EXPECT_FLOAT_EQ(image->material()->GetFloat("_ShinyLocation"), shiny ? 0.3f : 0.0f);
    shine->m_Width = 0.7f;
    // No frame runs after the width changes, so this call alone carries 0.7 into the material.
    shine->UpdateMaterial();
    EXPECT_FLOAT_EQ(image->material()->GetFloat("_ShinyWidth"), shiny ? 0.7f : 0.0f);
  }
  auto spinner = engine::GameObject::Create("Spinner");
  spinner->AddComponent<Rotate>();
  RunSeconds(0.5f);
  // Half a second gives about 50 degrees, a rate of 100 a second; the tolerance allows for whole
  // frames.
  EXPECT_NEAR(spinner->transform()->eulerAngles().y, 50.0f, 2.0f);
}

// Drawn, the image builds the material it draws with through the shine; a clip that animates the shine's
// values has them written into that material.
TEST_F(EffectFlightsTest, TheDrawnImageBuildsItsMaterialThroughTheShineAndAClipAnimatesIt) {
  // The image asks the shine for its material while being drawn, so drawing has to be on. The
  // switch is static and is turned off again at the end.
  engine::DrawList::Enable(true);
  auto canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  auto go = engine::GameObject::Create("Button");
  auto rt = go->AddComponent<engine::RectTransform>();
  rt->SetParent(canvas->transform(), false);
  rt->SetSizeDelta(Vector2(100, 100));
  auto image = go->AddComponent<engine::Image>();
  image->SetSprite(std::make_shared<engine::Sprite>());
  image->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Register("UI/ShinyEffect")));
  auto shine = go->AddComponent<ShinyEffect>();
  RunFrames(2);
  ASSERT_NE(shine->modifyMaterial, nullptr) << "the drawing asked the shine for the material";
  EXPECT_EQ(shine->modifyMaterial, image->material());
  EXPECT_EQ(image->materialForRendering(), image->material());

  // The location runs from 0 to 1 over one second, so a sample at 0.25 s gives 0.25. The second
  // track names a field the shine does not have and must do no harm.
  auto clip = engine::AnimationClip::FromJson(nlohmann::json::parse(R"({"name": "sweep", "length": 1,
    "tracks": [{"floats": [{"field": "m_Location", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
                           {"field": "m_NoSuchValue", "keys": [{"time": 0, "value": 5}]}]}]})"));
  clip->Sample(go.get(), 0.25, false);
  EXPECT_FLOAT_EQ(shine->m_Location, 0.25f);
  EXPECT_FLOAT_EQ(shine->modifyMaterial->GetFloat("_ShinyLocation"), 0.25f) << "written once the clip applied it";
  engine::DrawList::Enable(false);
}

// On a sprite renderer the shine drives the renderer's own copy of its shared material.
TEST_F(EffectFlightsTest, OnASpriteRendererTheShineDrivesTheRenderersOwnMaterial) {
  auto go = engine::GameObject::Create("Sparkle");
  auto renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::make_shared<engine::Sprite>();
  auto shared = std::make_shared<engine::Material>(engine::Shader::Register("Sprites/ShinyEffect"));
  renderer->SetSharedMaterial(shared);
  auto shine = go->AddComponent<ShinyEffect>();
  shine->m_Location = 0.4f;
  RunFrames(1);
  ASSERT_NE(shine->effectMaterial, nullptr);
  EXPECT_NE(shine->effectMaterial, shared) << "a copy of its own";
  // The renderer's shared slot now holds the copy, so the original has to be checked through the
  // local pointer.
  EXPECT_EQ(renderer->sharedMaterial(), shine->effectMaterial);
  EXPECT_FLOAT_EQ(shine->effectMaterial->GetFloat("_ShinyLocation"), 0.4f);
  EXPECT_EQ(shared->GetFloat("_ShinyLocation"), 0.0f) << "the shared material is never written";
}

}  // namespace
