// A triple-match level as the desktop back end draws it off-screen, reached from home by taps and won by the
// player bot: the preparation window, the level with its target cards and no space warning, the broom's glow, and the
// win window; the pictures are kept in the screenshot folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/BoardPixels.h"
#include "app/DecorationHome.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "economy/ItemModel.h"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageTMatch.h"
#include "support/TMatchPlayerBot.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchBoosterSystem.h"
#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "network/APIManager.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/triplematch/UIGuideController.h"
#include "ui/triplematch/UILevelPreparationController.h"
#include "ui/triplematch/UITMatchChestEntrance.h"
#include "ui/triplematch/UITMatchGetRewardView.h"
#include "ui/triplematch/UITMatchRootController.h"
#include "ui/triplematch/UISettlementFailController.h"
#include "ui/triplematch/UISettlementInterruptController.h"
#include "ui/triplematch/UISettlementTimeoutController.h"
#include "ui/triplematch/UITMatchMainController.h"
#include "ui/triplematch/UITMatchSuccessController.h"

namespace {

using engine::testing::SdlOffscreen;
using halvory::testing::BotEnd;
using halvory::testing::TMatchPlayDriver;
using halvory::testing::TMatchRun;
constexpr int32_t kBroom = 50011;
constexpr int32_t kCoin = 50001;

class SdlTMatchScreenshotTest : public halvory::testing::DrawnDecorationHome {
 protected:
  // A returning player with the mode open, at this main level, in the lobby.
  bool ToTheLobbyAt(int32_t level, const std::function<void()>& saved = {}) {
    if (!engine::SceneManager::LoadScene("Boot")) return false;
    if (!RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30)) return false;
    auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
    storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(30);
    if (!storage->SaveToLocal() || !storage->WaitForSaves()) return false;
    NewProcessOnTheSameData();
    engine::DrawList::Enable(true);  // the new process's back end wants its frames drawn
    if (!LandHome()) return false;
    // The new process has a storage manager of its own.
    QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(level);
    if (saved) saved();
    int sinceTap = 60;
    return RunUntil([&] {
      if (Scene() == SceneType::TMLobby) return true;
      if (++sinceTap >= 60)
        if (auto at = TMatchPlayDriver::ButtonPoint(UINameConst::UIMainGroup, "Root/BottomButtonGroup/ButtonTM")) {
          engine::testing::Tap(*at);
          sinceTap = 0;
        }
      return false;
    }, 60 * 10);
  }
  // A part lies wholly inside another (a label on its button, a window on the screen when `outer` is null).
  static void ExpectInside(engine::Transform* inner, engine::Transform* outer) {
    ASSERT_NE(inner, nullptr);
    const auto r = halvory::testing::ScreenRect(inner);
    const std::array<float, 4> o = outer ? halvory::testing::ScreenRect(outer)
                                         : std::array<float, 4>{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    EXPECT_TRUE(r[0] >= o[0] - 1 && r[1] >= o[1] - 1 && r[2] <= o[2] + 1 && r[3] <= o[3] + 1)
        << inner->gameObject()->name << " reaches out of " << (outer ? outer->gameObject()->name : std::string("the screen"));
  }
  static engine::Transform* In(const std::string& window, const std::string& path) {
    auto* w = UIManager::Instance()->GetOpenedWindowByPath(window);
    return w ? w->transform()->Find(path) : nullptr;
  }
};

// A picture a window shows is drawn from its atlas, not a plain placeholder shape.
void ExpectDrawn(engine::Transform* at, const std::string& what) {
  ASSERT_NE(at, nullptr) << what;
  EXPECT_TRUE(at->gameObject()->activeInHierarchy()) << what << " is not shown";
  auto image = at->gameObject()->GetComponent<engine::Image>();
  ASSERT_TRUE(image && image->sprite()) << what << " has no picture";
  EXPECT_TRUE(image->sprite()->texture) << what << ": " << image->sprite()->name << " is a plain placeholder";
}

TEST_F(SdlTMatchScreenshotTest, ALevelWithItsTargetCardsAndItsWinWindow) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(6)) << "the lobby was not reached";
  bool levelShot = false, winShot = false, burstShot = false;
  int winFrames = 0, prepFrames = 0, burstFrames = 0;
  const TMatchRun run = TMatchPlayDriver(6, 1, [&] {
    RunFrames(1);
    // A triple's burst shows over the interface, under the root canvas.
    if (burstFrames > 0 && ++burstFrames == 6) {
      Shoot("tmatch-level-triple");
      burstShot = true;
    }
    if (!burstFrames)
      for (const auto& ps : engine::FindObjectsOfType<engine::ParticleSystem>())
        if (ps->gameObject()->name.find("VFX_Mix") == 0 && ps->gameObject()->GetComponentInParent<engine::Canvas>()) {
          burstFrames = 1;
          break;
        }
    if (TMatchPlayDriver::IsOpen(UINameConst::UITMLevelPreparation) && ++prepFrames == 25) Shoot("tmatch-preparation");
    if (TMatchPlayDriver::IsOpen(UITMatchSuccessController::Path) && ++winFrames == 25 && !winShot) {
      Shoot("tmatch-level-won");
      winShot = true;
      // Each star's label reads whole on one line under its star.
      auto* win = UIManager::Instance()->GetOpenedWindowByPath(UITMatchSuccessController::Path);
      for (const char* star : {"Stars1", "Stars2", "Stars3"}) {
        auto* label = win->transform()->Find(std::string("Root/StarsGroup/") + star + "/PlayText");
        ASSERT_NE(label, nullptr) << star;
        auto text = label->gameObject()->GetComponent<engine::Text>();
        ASSERT_TRUE(text) << star;
        auto* rt = dynamic_cast<engine::RectTransform*>(label);
        EXPECT_FALSE(text->text().empty()) << star;
        EXPECT_EQ(text->lineCount(), 1) << star << ": \"" << text->text() << "\"";
        EXPECT_LE(text->preferredWidth(), rt->rect().width + 1.0f) << star << ": \"" << text->text() << "\"";
      }
    }
  }, {}, nullptr, [&](int64_t f) {
    if (f == 300) Shoot("tmatch-level-later");
    if (f != 90) return false;
    Shoot("tmatch-level");
    levelShot = true;
    // An item in the collector bobs over the middle of its slot's picture, not over the slot's upper edge.
    auto* env = TMatchEnvSystem::Instance();
    auto* camera = env->tMatchCamera.get();
    EXPECT_EQ(env->CollectorPos.size(), 7u);
    for (size_t k = 0; k < env->CollectorPos.size(); ++k) {
      auto* slot = env->Root->transform()->Find("Match3DScene(Clone)/AirWalls/Bottom/Collect/Mesh/Slot" + std::to_string(k));
      auto look = slot ? slot->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
      EXPECT_TRUE(look) << "slot " << k << " has no picture";
      if (!look) continue;
      const engine::Vector3 drawn = camera->WorldToScreenPoint(look->bounds().center);
      // The bob runs 0.2 down from the slot's point and back.
      const engine::Vector3 item = camera->WorldToScreenPoint(env->CollectorPos[k] - engine::Vector3(0, 0.1f, 0));
      EXPECT_NEAR(item.x, drawn.x, 3.0f) << "slot " << k;
      EXPECT_NEAR(item.y, drawn.y, 3.0f) << "slot " << k << ": the item sits " << item.y - drawn.y << " pixels off its slot";
    }
    // The space warning lies hidden under the collector's top edge while the collector is empty.
    auto* hud = UIManager::Instance()->GetOpenedWindowByPath(UITMatchMainController::Path);
    auto [x, y] = halvory::testing::RectCentrePixel(hud->transform()->Find("Root/TagGroup/BG"), kHeight);
    auto c = screen.At(x, y);
    EXPECT_FALSE(c.r > 200 && c.g < 90 && c.b < 90) << "the space warning shows in an empty level";
    return false;
  }).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_EQ(run.end, BotEnd::Win);
  EXPECT_TRUE(levelShot);
  EXPECT_TRUE(winShot);
  EXPECT_TRUE(burstShot) << "no triple's burst over the interface";
}

// Level 10 asks for five kinds: every item of the field lies below the row of target cards, when the level
// starts and after the windmill's shuffle.
TEST_F(SdlTMatchScreenshotTest, OnLevel10EveryItemLiesBelowTheTargetCardsAlsoAfterAShuffle) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(10)) << "the lobby was not reached";
  int checks = 0;
  auto expectBelowCards = [&](const char* when) {
    auto* hud = UIManager::Instance()->GetOpenedWindowByPath(UITMatchMainController::Path);
    ASSERT_NE(hud, nullptr);
    float cardsBottom = static_cast<float>(kHeight);
    int cards = 0;
    for (engine::Transform* card : hud->transform()->Find("Root/TaskGroup/Content")->children())
      if (card->gameObject()->activeInHierarchy()) {
        cardsBottom = std::min(cardsBottom, halvory::testing::ScreenRect(card)[1]);
        ++cards;
      }
    ASSERT_EQ(cards, 5) << when;
    auto* camera = TMatchEnvSystem::Instance()->tMatchCamera.get();
    int items = 0;
    for (const auto& item : TMatchItemSystem::Instance()->Items()) {
      if (item->OperState() != OperStateType::Scene || !item->Obj()) continue;
      auto look = item->Obj()->GetComponentInChildren<engine::SpriteRenderer>();
      ASSERT_TRUE(look) << item->Id();
      // The look is a flat picture turned to the camera: its box's corners on the screen hold what is drawn.
      const engine::Bounds b = look->bounds();
      float top = -1e9f;
      for (int k = 0; k < 8; ++k) {
        const engine::Vector3 corner(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y, k & 4 ? b.max().z : b.min().z);
        top = std::max(top, camera->WorldToScreenPoint(corner).y);
      }
      EXPECT_LE(top, cardsBottom + 1) << when << ": item " << item->Id() << " reaches " << top - cardsBottom
                                      << " pixels into the target cards' band";
      ++items;
    }
    EXPECT_GT(items, 20) << when;
    ++checks;
  };
  const TMatchRun run = TMatchPlayDriver(10, 1, [&] { RunFrames(1); }, {}, nullptr, [&](int64_t f) {
    if (f == 120) {
      Shoot("tmatch-level10");
      expectBelowCards("at the start");
      auto* model = TMatchModel::Instance();
      TMatchBoosterSystem::Instance()->UseWindmill(*ItemModel::Instance()->GetConfigById(model->InnerBoostWindmillItemId));
    }
    if (f == 300) {
      Shoot("tmatch-level10-shuffled");
      expectBelowCards("after the shuffle");
    }
    return f <= 300;
  }).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_EQ(checks, 2);
}

// The first level is the tutorial's nine items, its first item guide on screen over them.
TEST_F(SdlTMatchScreenshotTest, TheFirstLevelShowsItsGuideOverItsNineItems) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(1)) << "the lobby was not reached";
  int guideFrames = 0, arrowsSeen = 0;
  const TMatchRun run = TMatchPlayDriver(1, 1, [&] {
    RunFrames(1);
    auto* guide = UIGuideController::Get();
    const bool inLevel = TMatchSystem::LevelController && TMatchItemSystem::HasInstance() &&
                         !TMatchItemSystem::Instance()->Items().empty();
    if (inLevel && guide && guide->IsWindowOpened() && ++guideFrames == 20) {
      Shoot("tmatch-level1-guide");
      EXPECT_EQ(TMatchItemSystem::Instance()->Items().size(), 9u);
      // The speaker's portrait stands whole on the screen, beside the words.
      auto* say = guide->transform()->Find("NPCText/BgImage");
      ASSERT_NE(say, nullptr);
      if (say->gameObject()->activeInHierarchy()) {
        ExpectInside(say->Find("NPCAvater"), nullptr);
        halvory::testing::ExpectNoOverlap(say->Find("NPCAvater"), say->Find("Text"));
      }
    }
    // Every arrow the guide shows points at the item its finger taps, not at a corner of the screen.
    if (inLevel && guide && guide->IsWindowOpened() && guideFrames >= 20 && guideFrames < 400) {
      engine::Transform *finger = nullptr, *arrows = nullptr;
      for (const auto& t : guide->gameObject()->GetComponentsInChildren<engine::RectTransform>(true)) {
        if (t->gameObject()->name == "Finger") finger = t.get();
        if (t->gameObject()->name == GuideArrowView::TARGET_ARROW_ROOT) arrows = t.get();
      }
      if (finger && finger->gameObject()->activeInHierarchy() && arrows)
        for (engine::Transform* arrow : arrows->children()) {
          if (!arrow->gameObject()->activeInHierarchy()) continue;
          const auto a = halvory::testing::ScreenRect(arrow), f = halvory::testing::ScreenRect(finger);
          const float dx = (a[0] + a[2] - f[0] - f[2]) / 2, dy = (a[1] + a[3] - f[1] - f[3]) / 2;
          EXPECT_LT(std::hypot(dx, dy), 0.2f * kHeight) << "an arrow lies " << dx << ", " << dy << " pixels from the finger";
          ++arrowsSeen;
        }
    }
  }).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_EQ(run.end, BotEnd::Win);
  EXPECT_GE(guideFrames, 20) << "no guide showed";
  EXPECT_GT(arrowsSeen, 0) << "no guide arrow showed";
}

// Past both boosts' unlock levels the preparation window shows each boost's count, and a tap ticks it.
TEST_F(SdlTMatchScreenshotTest, ThePreparationWindowsBoostsWithTheirCountsAndATick) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(11)) << "the lobby was not reached";
  int prepFrames = 0;
  const std::string props = "Root/Root1/Layout/InsideGroup/PropsGruop/";
  TMatchPlayDriver driver(11, 1, [&] {
    RunFrames(1);
    if (TMatchPlayDriver::IsOpen(UINameConst::UITMLevelPreparation) &&
        TMatchPlayDriver::ButtonPoint(UINameConst::UITMLevelPreparation, props + "PropItem1/CheckTag") && ++prepFrames == 2)
      Shoot("tmatch-preparation-boosts");
  });
  const TMatchRun run = driver.ChooseBoosts({props + "PropItem1"}).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_GE(prepFrames, 2);
}

// Two wins in a row past the golden hat's unlock: the preparation window and the golden hats' help draw each
// hat the streak earns.
TEST_F(SdlTMatchScreenshotTest, TheGoldenHatsAreDrawnInThePreparationWindowAndTheirHelp) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(13, [] {
    QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->GlodenHatter().SetWinningStreakCnt(2);
  })) << "the lobby was not reached";
  int prepFrames = 0, hats = 0, helpHats = 0;
  const std::string& prep = UINameConst::UITMLevelPreparation;
  const std::string& help = UINameConst::UITMatchGoldenHatterHelp;
  // Each stage shown draws its hat, the hat's label clear of it, and the rewards it gives.
  auto drawnHats = [](const std::string& window, const std::string& group) {
    int n = 0;
    for (int i = 1; i <= 3; ++i) {
      const std::string stage = group + "/Item" + std::to_string(i);
      auto* icon = In(window, stage + "/Icon");
      if (!icon || !icon->gameObject()->activeInHierarchy()) continue;
      ExpectDrawn(icon, window + " hat " + std::to_string(i));
      ++n;
      if (auto* label = In(window, stage + "/Label")) halvory::testing::ExpectNoOverlap(label, icon);
      for (const char* prop : {"/Prop1", "/Prop2"})
        if (auto* reward = In(window, stage + prop); reward && reward->gameObject()->activeInHierarchy())
          ExpectDrawn(reward, window + " stage " + std::to_string(i) + prop);
    }
    return n;
  };
  const TMatchRun run = TMatchPlayDriver(13, 1, [&] {
    RunFrames(1);
    if (!TMatchPlayDriver::IsOpen(prep) || ++prepFrames != 20) return;
    Shoot("tmatch-preparation-golden-hats");
    hats = drawnHats(prep, "Root/Root1/Layout/Root2/InsideGroup");
    ASSERT_NE(UITMatchGoldenHatterHelp::Open(), nullptr);
    RunFrames(40);
    Shoot("tmatch-golden-hat-help");
    helpHats = drawnHats(help, "Root/InsideGroup/InsideGroup");
    engine::testing::PressKey(engine::KeyCode::Escape);
    RunFrames(30);
  }).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_GE(prepFrames, 20);
  EXPECT_GE(hats, 1) << "the preparation window shows no hat";
  EXPECT_EQ(helpHats, 3);
}

// A level whose time runs out: the revive offer, the quit box and the fail window, each with its texts clear of
// one another and on the screen.
TEST_F(SdlTMatchScreenshotTest, TheReviveQuitAndFailWindowsKeepTheirTextsApartAndOnScreen) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(6)) << "the lobby was not reached";
  int reviveFrames = 0, quitFrames = 0, failFrames = 0;
  const std::string revive = UISettlementTimeoutController::Path, quit = UISettlementInterruptController::Path,
                    fail = UISettlementFailController::Path;
  const TMatchRun run = TMatchPlayDriver(6, 1, [&] {
    RunFrames(1);
    if (TMatchPlayDriver::IsOpen(revive) && ++reviveFrames == 25) {
      Shoot("tmatch-revive");
      ExpectInside(In(revive, "Root/layout2/PlayButton/NumberText (1)"), In(revive, "Root/layout2/PlayButton"));
      halvory::testing::ExpectNoOverlap(In(revive, "Root/layout2/PlayButton/NumberText (1)"),
                                        In(revive, "Root/layout2/PlayButton/Coin"));
      ExpectInside(In(revive, "Root/layout2/BGGroup"), nullptr);
      if (auto* gift = In(revive, "Root/ReviveGift"); gift && gift->gameObject()->activeInHierarchy()) ExpectInside(gift, nullptr);
    }
    if (TMatchPlayDriver::IsOpen(quit) && ++quitFrames == 25) {
      Shoot("tmatch-quit");
      // Every entry of the loss list shows a picture of what is lost, a number beside it or not.
      auto* w = UIManager::Instance()->GetOpenedWindowByPath(quit);
      int entries = 0;
      for (const auto& image : w->gameObject()->GetComponentsInChildren<engine::Image>())
        if (image->gameObject()->name == "Icon" && image->gameObject()->activeInHierarchy()) {
          ++entries;
          EXPECT_TRUE(image->sprite() && image->sprite()->texture)
              << "a lost thing shows no picture: " << (image->sprite() ? image->sprite()->name : std::string("none"));
        }
      EXPECT_GE(entries, 2) << "the stars and the ticket";
      // The stars lost are a picture without a number.
      engine::Transform* stars = nullptr;
      for (engine::Transform* entry : w->transform()->Find("Root/InsideGroup/Items")->children()) {
        if (!entry || !entry->Find("Icon")) continue;
        auto sprite = entry->Find("Icon")->gameObject()->GetComponent<engine::Image>()->sprite();
        if (entry->gameObject()->activeSelf() && sprite && sprite->name == "item_tmstar") stars = entry;
      }
      ASSERT_NE(stars, nullptr) << "no stars among the losses";
      EXPECT_TRUE(stars->Find("NumberText")->gameObject()->GetComponent<engine::Text>()->text().empty());
    }
    if (TMatchPlayDriver::IsOpen(fail) && ++failFrames == 25) {
      Shoot("tmatch-fail");
      halvory::testing::ExpectNoOverlap(In(fail, "Root/InsideGroup/Icon1"), In(fail, "Root/BGGroup/Title"));
      ExpectInside(In(fail, "Root/BGGroup"), nullptr);
    }
  }, {}, nullptr, [&](int64_t f) {
    if (f == 60) TMatch::Dispatch(TMatch::TMatchEventName::TIMEOUT);
    return false;
  }).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_EQ(run.end, BotEnd::Loss);
  EXPECT_GE(reviveFrames, 25);
  EXPECT_GE(quitFrames, 25);
  EXPECT_GE(failFrames, 25);
}

// A super-hard level's preparation window: its difficulty tag clear of the title and of the boosts' label.
TEST_F(SdlTMatchScreenshotTest, ASuperHardLevelsTagLiesClearOfThePreparationTexts) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(10)) << "the lobby was not reached";
  int prepFrames = 0;
  const std::string& prep = UINameConst::UITMLevelPreparation;
  // The bot plays the level on; only the window before it is checked here.
  TMatchPlayDriver(10, 1, [&] {
    RunFrames(1);
    if (!TMatchPlayDriver::IsOpen(prep) || ++prepFrames != 25) return;
    Shoot("tmatch-preparation-superhard");
    auto* tag = In(prep, "Root/Root1/DiffTag");
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->gameObject()->activeInHierarchy()) << "level 10 is super-hard";
    halvory::testing::ExpectNoOverlap(tag, In(prep, "Root/Root1/Layout/InsideGroup/Label"));
    halvory::testing::ExpectNoOverlap(tag, In(prep, "Root/Root1/BGGroup/Title"));
    halvory::testing::ExpectNoOverlap(tag, In(prep, "Root/UIEntrance1"));
  }).Play();
  EXPECT_GE(prepFrames, 25);
}

// The broom's glow sweeps over the collector, clear of the booster bar under it, and the items it throws back
// come down in the field.
TEST_F(SdlTMatchScreenshotTest, TheBroomsGlowLiesOverTheCollectorAndItsItemsLandInTheField) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(6)) << "the lobby was not reached";
  int64_t swept = -1;
  bool glowShot = false, landedShot = false;
  const std::string& hudPath = UITMatchMainController::Path;
  const TMatchRun run = TMatchPlayDriver(6, 1, [&] { RunFrames(1); }, {}, nullptr, [&](int64_t f) -> bool {
    auto* collector = TMatchCollectorSystem::Instance();
    const auto& slots = collector->CollectItems();
    const auto held = std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s != nullptr; });
    if (swept < 0 && f >= 120 && held >= 2) {
      ItemModel::Instance()->Add(kBroom, 1);
      TMatch::GameItemUseEvent use(kBroom);
      Framework::EventDispatcher::Instance()->DispatchEventImmediately(use);
      swept = f;
    }
    if (swept >= 0 && f == swept + 20) {
      Shoot("tmatch-level-broom");
      glowShot = true;
      auto* glow = In(hudPath, "Root/VFX_Broom");
      EXPECT_TRUE(glow && glow->gameObject()->activeInHierarchy()) << "no broom glow";
      if (!glow) return true;
      halvory::testing::ExpectNoOverlap(glow, In(hudPath, "Root/PropGroup"));
      // The middle slot, where the level camera shows it, lies under the glow.
      auto* env = TMatchEnvSystem::Instance();
      const engine::Vector3 slot = env->tMatchCamera->WorldToScreenPoint(env->CollectorPos[3]);
      const auto r = halvory::testing::ScreenRect(glow);
      EXPECT_TRUE(slot.x >= r[0] && slot.x <= r[2] && slot.y >= r[1] && slot.y <= r[3])
          << "the glow (" << r[0] << ", " << r[1] << ")-(" << r[2] << ", " << r[3] << ") misses the collector at "
          << slot.x << ", " << slot.y;
    }
    if (swept >= 0 && f == swept + 200) {
      Shoot("tmatch-level-broom-landed");
      landedShot = true;
      auto* env = TMatchEnvSystem::Instance();
      for (const auto& item : TMatchItemSystem::Instance()->Items())
        if (item->OperState() == OperStateType::Scene) {
          EXPECT_GE(item->Obj()->transform()->position().z, env->SceneBoundMin.z) << "item " << item->Id() << " lies on the tray";
        }
    }
    return swept >= 0 && f < swept + 200;  // the bot's hands stay off while the swept items land
  }).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_TRUE(glowShot) << "the tray never held two items";
  EXPECT_TRUE(landedShot);
}

// A won level fills the level chest; its reward window shows each reward's amount, and the coins it gives fly to
// the lobby's coin bar, which lies wholly on the screen and counts them in as they land.
TEST_F(SdlTMatchScreenshotTest, AWonLevelsChestShowsItsAmountsAndFliesItsCoinsToTheCoinBar) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance;
  ASSERT_TRUE(ToTheLobbyAt(9, [storage] {
    storage()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->LevelChest().SetTotalLevel(4);  // one win short
  })) << "the lobby was not reached";
  const TMatchRun run = TMatchPlayDriver(9, 1, [&] { RunFrames(1); }).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  ASSERT_EQ(run.end, BotEnd::Win);
  RunFrames(60);
  const std::string& top = UINameConst::UITMItemTop;
  auto* coinBar = In(top, "Root/Top/LayoutLeft/Left2");
  ASSERT_NE(coinBar, nullptr);
  ASSERT_EQ(coinBar->children().size(), 1u);
  ExpectInside(coinBar->children()[0], nullptr);
  ExpectInside(In(top, "Root/Top/LayoutLeft/Left1")->children()[0], nullptr);
  auto coinText = [coinBar] {
    auto texts = coinBar->gameObject()->GetComponentsInChildren<engine::Text>();
    return texts.empty() ? std::string() : texts.front()->text();
  };
  const int32_t before = ItemModel::Instance()->GetNum(kCoin);
  EXPECT_EQ(coinText(), std::to_string(before));
  Shoot("tmatch-lobby-chest-full");

  auto claim = TMatchPlayDriver::ButtonPoint(UINameConst::UITMatchRoot, "Root/ButtonGradeBox/ClaimButton");
  ASSERT_TRUE(claim.has_value()) << "the full chest shows no claim button";
  engine::testing::Tap(*claim);
  RunFrames(60);
  const std::string& view = UITMatchGetGradeRewardView::Path;
  ASSERT_TRUE(TMatchPlayDriver::IsOpen(view)) << TMatchPlayDriver::OpenWindows();
  Shoot("tmatch-lobby-chest-reward");
  ExpectDrawn(In(view, "Root/Box"), "the chest");
  int amounts = 0;
  for (const auto& text : UIManager::Instance()->GetOpenedWindowByPath(view)->gameObject()->GetComponentsInChildren<engine::Text>())
    if (text->gameObject()->name == "NumberText" && text->gameObject()->activeInHierarchy()) {
      EXPECT_GT(std::atoi(text->text().c_str()), 0) << "a reward without its amount";
      ++amounts;
    }
  EXPECT_GE(amounts, 1);
  const int32_t after = ItemModel::Instance()->GetNum(kCoin);
  ASSERT_GT(after, before) << "the chest's first reward is coins";
  EXPECT_EQ(coinText(), std::to_string(before)) << "the bar counts the coins as they land, not before";

  for (const char* button : {"Root/ClaimButton", "Root/ContinueButton"}) {
    auto at = TMatchPlayDriver::ButtonPoint(view, button);
    ASSERT_TRUE(at.has_value()) << button;
    engine::testing::Tap(*at);
    RunFrames(90);
  }
  bool shotInFlight = false;
  for (int i = 0; i < 120 && coinText() != std::to_string(after); ++i) {
    RunFrames(1);
    if (!shotInFlight && coinText() != std::to_string(before)) {
      Shoot("tmatch-lobby-chest-coins");
      shotInFlight = true;
    }
  }
  EXPECT_TRUE(shotInFlight) << "the bar never counted up";
  EXPECT_EQ(coinText(), std::to_string(after));
}

// While a challenge week runs the level brings the week's collect items; the win window lists those the player
// took, each with its picture and its amount inside the window.
TEST_F(SdlTMatchScreenshotTest, TheWinWindowShowsTheWeeksItemsTakenAndThePassPointsWithTheirAmounts) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  clock->SetUtcMs(1767139200000);  // 2025-12-31 00:00 UTC, inside a challenge week
  ASSERT_TRUE(ToTheLobbyAt(19)) << "the lobby was not reached";
  // The week runs only once the server clock is known, as after a heartbeat.
  QuenlowSDK::Network::API::APIManager::Instance()->SaveServerTime(1767139200000);
  RunFrames(60 * 4);  // the week starts a few seconds into the lobby
  const std::string& win = UITMatchSuccessController::Path;
  int winFrames = 0, entries = 0, passPoints = 0;
  const TMatchRun run = TMatchPlayDriver(19, 1, [&] {
    RunFrames(1);
    if (!TMatchPlayDriver::IsOpen(win) || ++winFrames != 25) return;
    Shoot("tmatch-level-won-amounts");
    auto* items = In(win, "Root/InsideGroup/Items");
    ASSERT_NE(items, nullptr);
    for (auto* entry : items->children()) {
      if (!entry->gameObject()->activeSelf()) continue;
      ++entries;
      auto* number = entry->Find("NumberText");
      ASSERT_NE(number, nullptr);
      EXPECT_GT(std::atoi(number->gameObject()->GetComponent<engine::Text>()->text().c_str()), 0) << "an entry without its amount";
      auto icon = entry->Find("Icon")->gameObject()->GetComponent<engine::Image>();
      EXPECT_TRUE(icon->sprite()) << "an entry without its picture";
      // The pass's points are drawn as their sign, not as a bare disc.
      if (icon->sprite() && icon->sprite()->name == "ui_common_icon_entry_goldpass") {
        EXPECT_TRUE(icon->sprite()->texture) << "the pass's points have no picture";
        passPoints = std::atoi(number->gameObject()->GetComponent<engine::Text>()->text().c_str());
      }
      ExpectInside(number, In(win, "Root/BGGroup"));
      for (const char* star : {"Root/StarsGroup/Stars1/PlayText", "Root/StarsGroup/Stars2/PlayText"})
        halvory::testing::ExpectNoOverlap(entry, In(win, star));
    }
    for (const char* star : {"Root/StarsGroup/Stars1/PlayText", "Root/StarsGroup/Stars2/PlayText"})
      halvory::testing::ExpectNoOverlap(In(win, "Root/InsideGroup/Time"), In(win, star));
    if (entries) halvory::testing::ExpectNoOverlap(items, In(win, "Root/InsideGroup/Time"));
    halvory::testing::ExpectNoOverlap(items, In(win, "Root/PlayButton/Button"));
    ExpectInside(In(win, "Root/BGGroup"), nullptr);
  }).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_EQ(run.end, BotEnd::Win);
  EXPECT_GE(winFrames, 25);
  EXPECT_GE(entries, 1) << "the week's items taken are not listed";
  EXPECT_GT(passPoints, 0) << "the pass's points are not listed with their count";
}

// While a week runs, the lobby's weekly box and the challenge window it opens show the week's item as the
// level brings it (an acorn this week), with the marks of their rewards drawn.
TEST_F(SdlTMatchScreenshotTest, TheWeeklyBoxAndItsWindowShowTheWeeksItemDrawn) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  clock->SetUtcMs(1767139200000);  // 2025-12-31 00:00 UTC, inside a challenge week
  ASSERT_TRUE(ToTheLobbyAt(19)) << "the lobby was not reached";
  QuenlowSDK::Network::API::APIManager::Instance()->SaveServerTime(1767139200000);
  for (int i = 0; i < 60 * 4; ++i) {
    RunFrames(1);
    if (TMatchGuideSubSystem::Instance()->IsShowingGuide()) TMatchGuideSubSystem::Instance()->FinishCurrent(GuideTargetType::None);
  }
  const std::string& lobby = UINameConst::UITMatchRoot;
  Shoot("tmatch-lobby-week");
  ExpectDrawn(In(lobby, "Root/WeekChallengeGroup/Play/Icon"), "the weekly box's item");
  ExpectDrawn(In(lobby, "Root/WeekChallengeGroup/Play/TaskSlider/TargetIcon/Icon"), "the weekly bar's item");
  auto at = TMatchPlayDriver::ButtonPoint(lobby, "Root/WeekChallengeGroup");
  ASSERT_TRUE(at.has_value());
  engine::testing::Tap(*at);
  RunFrames(60);
  const std::string& window = UINameConst::UITMatchWeeklyChallenge;
  ASSERT_TRUE(TMatchPlayDriver::IsOpen(window)) << TMatchPlayDriver::OpenWindows();
  Shoot("tmatch-weekly-window");
  auto* icon = In(window, "Root/MiddleGruop/Icon");
  ExpectDrawn(icon, "the window's item");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->gameObject()->GetComponent<engine::Image>()->sprite()->name, "item_weekly_acorn");
  // The locked rewards further on show a padlock.
  int locks = 0;
  for (const auto& image : In(window, "Root/MiddleGruop/RewardGroup")->gameObject()->GetComponentsInChildren<engine::Image>())
    if (image->gameObject()->name == "Lock" && image->gameObject()->activeInHierarchy()) {
      ExpectDrawn(image->transform(), "a locked reward's lock");
      ++locks;
    }
  EXPECT_GT(locks, 0) << "no reward is shown locked";
}

// Below its unlock level the weekly box shows a padlock, and a tap on it opens the lock window with its padlock.
TEST_F(SdlTMatchScreenshotTest, TheLockedWeeklyBoxAndItsLockWindowShowAPadlock) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(10)) << "the lobby was not reached";
  for (int i = 0; i < 120; ++i) {
    RunFrames(1);
    if (TMatchGuideSubSystem::Instance()->IsShowingGuide()) TMatchGuideSubSystem::Instance()->FinishCurrent(GuideTargetType::None);
  }
  const std::string& lobby = UINameConst::UITMatchRoot;
  ExpectDrawn(In(lobby, "Root/WeekChallengeGroup/Lock/Icon"), "the weekly box's lock");
  auto at = TMatchPlayDriver::ButtonPoint(lobby, "Root/WeekChallengeGroup");
  ASSERT_TRUE(at.has_value());
  engine::testing::Tap(*at);
  RunFrames(60);
  const std::string& window = UINameConst::UITMWeekChallengeLock;
  ASSERT_TRUE(TMatchPlayDriver::IsOpen(window)) << TMatchPlayDriver::OpenWindows();
  Shoot("tmatch-weekly-lock");
  ExpectDrawn(In(window, "Root/MiddleGruop/Icon"), "the lock window's padlock");
}

// Below the weekly challenge's and the chests' unlock levels, in each shipped language (German the longest of
// them): every text shown in the lobby keeps to its own box, and the bars and the lock stay on screen.
class SdlTMatchLockedLobbyTest : public SdlTMatchScreenshotTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SdlTMatchLockedLobbyTest, EveryTextKeepsToItsBox) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  const std::string locale = GetParam();
  ASSERT_TRUE(ToTheLobbyAt(3, [locale] {
    LocalizationManager::Instance()->current_locale = locale;
    LocaleConfigManager::Instance()->InitConfigs();
  })) << "the lobby was not reached";
  RunFrames(90);
  Shoot("tmatch-lobby-locked-" + locale);
  const std::string& lobby = UINameConst::UITMatchRoot;
  auto* lock = In(lobby, "Root/WeekChallengeGroup/Lock");
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->gameObject()->activeInHierarchy()) << "the challenge shows its lock below its level";
  auto* stars = In(lobby, "Root/ButtonStars");
  ASSERT_NE(stars, nullptr);
  EXPECT_FALSE(stars->gameObject()->activeInHierarchy());
  ExpectInside(In(lobby, "Root/WeekChallengeGroup"), nullptr);
  int texts = 0;
  for (const std::string* window : {&lobby, &UINameConst::UITMItemTop}) {
    auto* open = UIManager::Instance()->GetOpenedWindowByPath(*window);
    ASSERT_NE(open, nullptr) << *window << " is not open";
    for (const auto& text : open->gameObject()->GetComponentsInChildren<engine::Text>()) {
      if (text->text().empty()) continue;
      ++texts;
      auto* rt = static_cast<engine::RectTransform*>(text->transform());
      EXPECT_LE(text->preferredHeight(), rt->rect().height + 1.0f) << locale << " \"" << text->text() << "\" is cut off";
      EXPECT_EQ(text->text().rfind("&key.", 0), std::string::npos) << text->text();
      ExpectInside(text->transform(), nullptr);
      if (auto* box = text->transform()->parent(); box && box->gameObject()->GetComponent<engine::Image>())
        ExpectInside(text->transform(), box);
    }
  }
  EXPECT_GE(texts, 5);
}

INSTANTIATE_TEST_SUITE_P(Languages, SdlTMatchLockedLobbyTest, ::testing::Values("en", "de", "fr", "es", "pt"));

// The chests' counts as a player meets them, from none to full, one and two digits, in each shipped language: the
// count is drawn over its bar (never beneath its fill), inside it and in its middle.
class SdlTMatchChestCountTest : public SdlTMatchScreenshotTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The light pixels of the count inside the bar, and those just below it.
  struct Drawn {
    int inside = 0, below = 0;
    float left = 1e9f, right = -1e9f;
  };
  Drawn CountPixels(engine::Transform* bar) const {
    const auto r = halvory::testing::ScreenRect(bar);  // left, bottom, right, top; y up
    const int top = kHeight - static_cast<int>(r[3]) + 1, bottom = kHeight - static_cast<int>(r[1]) - 1;
    const int height = bottom - top;
    // Clear of the bar's round ends, where the sky shows.
    const int x0 = static_cast<int>(r[0]) + height, x1 = static_cast<int>(r[2]) - height;
    Drawn d;
    for (int y = top; y < std::min(kHeight, bottom + height); ++y)
      for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
        const auto c = screen.At(x, y);
        const int least = std::min({c.r, c.g, c.b});
        // On the dark bar a small white count shows at least this light; below it, on the sky, only its cores.
        if (least < (y < bottom ? 120 : 200)) continue;
        if (y < bottom) {
          ++d.inside;
          d.left = std::min(d.left, static_cast<float>(x));
          d.right = std::max(d.right, static_cast<float>(x));
        } else {
          ++d.below;
        }
      }
    return d;
  }
};

TEST_P(SdlTMatchChestCountTest, EveryCountLiesOverItsBar) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  const std::string locale = GetParam();
  ASSERT_TRUE(ToTheLobbyAt(12, [locale] {
    LocalizationManager::Instance()->current_locale = locale;
    LocaleConfigManager::Instance()->InitConfigs();
  })) << "the lobby was not reached";
  for (int i = 0; i < 120; ++i) {
    RunFrames(1);
    if (TMatchGuideSubSystem::Instance()->IsShowingGuide()) TMatchGuideSubSystem::Instance()->FinishCurrent(GuideTargetType::None);
  }
  auto* tmatch = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>();
  struct Chest {
    const char* node;
    int32_t index, threshold;
  };
  // The level chest's first rows (5, 8 and 10 wins) and the star chest's first (20 stars).
  for (const Chest& chest : {Chest{"Root/ButtonGradeBox", 0, 5}, Chest{"Root/ButtonGradeBox", 1, 8},
                             Chest{"Root/ButtonGradeBox", 2, 10}, Chest{"Root/ButtonStars", 0, 20}}) {
    auto* entranceNode = In(UINameConst::UITMatchRoot, chest.node);
    ASSERT_NE(entranceNode, nullptr) << chest.node;
    auto entrance = entranceNode->gameObject()->GetComponent<UITMatchChestEntrance>();
    ASSERT_TRUE(entrance) << chest.node;
    auto* bar = entranceNode->Find("BG");
    for (int32_t count : {0, 1, 3, chest.threshold / 2, chest.threshold - 1, chest.threshold}) {
      const bool stars = std::string(chest.node) == "Root/ButtonStars";
      if (stars) {
        tmatch->StarChest().SetCurIndex(chest.index);
        tmatch->StarChest().SetTotalStars(count);
      } else {
        tmatch->LevelChest().SetCurIndex(chest.index);
        tmatch->LevelChest().SetTotalLevel(count);
      }
      entrance->UpdateProgress(false);
      RunFrames(2);
      const std::string label = std::to_string(count) + "/" + std::to_string(chest.threshold);
      auto text = bar->Find("Text")->gameObject()->GetComponent<engine::Text>();
      ASSERT_EQ(text->text(), label);
      const bool keep = (count == 3 && chest.threshold == 8) || (count == chest.threshold && chest.threshold >= 10);
      const std::string name = "tmatch-chest-count-" + locale + "-" + std::to_string(count) + "of" + std::to_string(chest.threshold);
      if (keep) {
        Shoot(name);
      } else {
        engine::DrawList::Main().Build();
        screen.Draw(engine::DrawList::Main());
      }
      const auto r = halvory::testing::ScreenRect(bar);
      const Drawn d = CountPixels(bar);
      EXPECT_GE(d.inside, 4 * static_cast<int>(label.size())) << locale << " " << label << " is not drawn over its bar";
      EXPECT_EQ(d.below, 0) << locale << " " << label << " runs under its bar";
      EXPECT_LE(text->preferredWidth(), static_cast<engine::RectTransform*>(bar)->rect().width) << label;
      EXPECT_LE(text->preferredHeight(), static_cast<engine::RectTransform*>(bar)->rect().height + 1.0f) << label;
      if (d.inside > 0) {
        EXPECT_NEAR((d.left + d.right) / 2, (r[0] + r[2]) / 2, (r[2] - r[0]) / 8) << locale << " " << label << " is off its middle";
      }
      // Also while the bar fills up to it, its glow turning at the bar's end.
      entrance->UpdateProgress(true);
      RunFrames(8);
      ASSERT_TRUE(entrance->InAction()) << "the bar does not fill";
      engine::DrawList::Main().Build();
      screen.Draw(engine::DrawList::Main());
      const Drawn filling = CountPixels(bar);
      EXPECT_GE(filling.inside, 4 * static_cast<int>(label.size())) << locale << " " << label << " is hidden as the bar fills";
      EXPECT_EQ(filling.below, 0) << locale << " " << label << " runs under its bar as it fills";
      RunFrames(60);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, SdlTMatchChestCountTest, ::testing::Values("en", "de", "fr", "es", "pt"));

}  // namespace
