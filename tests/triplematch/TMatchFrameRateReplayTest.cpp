// Replays of shipped triple-match levels at other frame rates and again in the same process: the same seed and
// the same touches and booster bar taps at the same logic frames end on the same pile, collector, result, time
// left and success window.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TMatchLevelFixture.h"
#include "economy/ItemModel.h"
#include "framework/core/ServiceHooks.h"
#include "storage/records/StorageTMatch.h"

namespace {
using namespace tmatch_testing;
using TMatch::TMatchPlayState;

class TMatchFrameRateReplayTest : public TMatchLevelTest {
 protected:
  static constexpr int64_t kFrames = 720;  // logic frames of play compared
  static constexpr uint32_t kSeed = 5;

  struct Tap {
    int64_t frame;
    engine::Vector2 point;
    bool operator==(const Tap&) const = default;
  };
  // What a replay comes to at logic frame kFrames.
  struct End {
    std::vector<float> pile;  // id and position of each lying item, in the register's order
    std::vector<float> start;  // the same on the first logic frame
    std::vector<int32_t> slots;
    size_t removed = 0;
    std::string result;
    int64_t resultFrame = -1;
    int64_t successFrame = -1;  // the success window opened
    float timeLeft = -1.0f;
    int32_t boostersHeld = -1;
    bool operator==(const End&) const = default;
  };

  static TMatchPlayState* Play() {
    return dynamic_cast<TMatchPlayState*>(TMatch::TMatchStateSystem::Instance()->curState());
  }
  // A finger down at the tap's frame and lifted two frames later, as a tap at 60 frames a second reads.
  static void Queue(TMatchPlayState& play, const Tap& tap) {
    play.QueueTouch({tap.frame, true, tap.point});
    play.QueueTouch({tap.frame + 2, false, tap.point});
  }
  // The item to tap next, as a careful player picks: one whose kind waits in the collector, most first, else the
  // kind the level asks for most; none when nothing lies free.
  std::optional<engine::Vector2> Choose() const {
    std::map<int32_t, int> held;
    for (const auto& slot : TMatchCollectorSystem::Instance()->CollectItems())
      if (slot) ++held[slot->Id()];
    std::optional<engine::Vector2> best;
    int bestScore = -1;
    for (const auto& item : TMatchItemSystem::Instance()->Items()) {
      engine::Vector2 p;
      std::shared_ptr<TMatchBaseItem> found;
      if (item->OperState() != OperStateType::Scene || !PointOf(item->Id(), p, &found) || found != item) continue;
      int score = held.count(item->Id()) ? 10 + held[item->Id()] : 0;
      if (auto* hud = TMatchMainModel::Opened())
        for (const auto& task : hud->Tasks())
          if (task.id == item->Id()) score += 1 + std::min(task.cnt, 5);
      if (score > bestScore) bestScore = score, best = p;
    }
    return best;
  }

  static constexpr int32_t kBoosterStock = 2;

  // Plays `level` from the seed at the drawn frame times `dts` (repeated), with the bar taps `boosts`. With `choose`
  // the taps are chosen between logic frames (at 60 frames a second, one logic frame a frame) and recorded in
  // `taps`; else `taps` are given.
  End Replay(int32_t level, const std::vector<float>& dts, std::vector<Tap>& taps, bool choose,
             const std::vector<TMatchPlayState::BoostTap>& boosts) {
    auto row = TMatchModel::Instance()->GetLevel(level);
    auto shipped = row ? TMatchModel::Instance()->GetLayout(level, row->LayoutId) : nullptr;
    EXPECT_TRUE(shipped) << "level " << level;
    if (!shipped) return {};
    // The save as before the first replay: a won replay moves the main level on and adds to the hatter's streak,
    // which choose the hatter's drops.
    auto* record = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>();
    record->SetMainLevel(level);
    record->SetMainLevelFailCnt(0);
    record->GlodenHatter().SetWinningStreakCnt(0);
    auto* stock = ItemModel::Instance();
    for (const auto& boost : boosts)
      if (int32_t held = stock->GetNum(boost.itemId); held < kBoosterStock) stock->Add(boost.itemId, kBoosterStock - held);
    engine::Random::InitState(kSeed);
    TMatchMainModel::Instance()->Open();
    auto param = std::make_shared<FsmParamTMatch>();
    param->level = level;
    param->layoutCfg = std::make_shared<Layout>(*shipped);
    EXPECT_EQ(engine::Physics::OverlapSphere(Vector3::zero(), 1000.0f).size(), 0u) << "a level before left solids";
    host = std::make_unique<TMatchSystem>();
    host->Enter(param);

    End end;
    Framework::EventListener won([&](Framework::BaseEvent&) {
      if (end.result.empty()) end.result = "win", end.resultFrame = host->logicFrame();
    });
    Framework::EventListener lost([&](Framework::BaseEvent&) {
      if (end.result.empty()) end.result = "fail", end.resultFrame = host->logicFrame();
    });
    auto* bus = Framework::EventDispatcher::Instance();
    bus->AddEventListener(TMatchEventName::WIN, won);
    bus->AddEventListener(TMatchEventName::FAIL, lost);
    TMatchLevelWindows::Served().openSuccess = [&] { end.successFrame = host->logicFrame(); };
    bool queued = false, done = false;
    for (size_t tick = 0; !done && tick < 20000; ++tick) {
      if (choose && host->playing() && Play() && host->logicFrame() >= 60 && host->logicFrame() % 20 == 0)
        if (auto p = Choose()) {
          taps.push_back({host->logicFrame() + 1, *p});
          Queue(*Play(), taps.back());
        }
      Frame(dts[tick % dts.size()]);
      if (!queued && host->playing()) {
        queued = true;
        EXPECT_LT(host->logicFrame(), 60) << "play began late";
        host->DelayCall(10 - host->logicFrame(), [&] {
          for (const auto& item : TMatchItemSystem::Instance()->Items()) {
            const auto at = item->Obj()->transform()->position();
            end.start.insert(end.start.end(), {static_cast<float>(item->Id()), at.x, at.y, at.z});
          }
        });
        host->DelayCall(kFrames - host->logicFrame(), [&] {
          for (const auto& item : TMatchItemSystem::Instance()->Items()) {
            if (item->OperState() != OperStateType::Scene || !item->Obj()) continue;
            const auto at = item->Obj()->transform()->position();
            end.pile.insert(end.pile.end(), {static_cast<float>(item->Id()), at.x, at.y, at.z});
          }
          end.slots = SlotIds();
          end.removed = TMatchItemSystem::Instance()->CollectItems().size();
          end.timeLeft = TMatchSystem::LevelController->LevelData()->LastTimes;
          end.boostersHeld = 0;
          for (const auto& boost : boosts) end.boostersHeld += stock->GetNum(boost.itemId);
          done = true;
        });
        if (!choose)
          for (const Tap& tap : taps) Queue(*Play(), tap);
        for (const auto& boost : boosts) Play()->QueueBoost(boost);
      }
    }
    EXPECT_TRUE(done) << "level " << level << " never reached logic frame " << kFrames;
    bus->RemoveEventListener(TMatchEventName::WIN, won);
    bus->RemoveEventListener(TMatchEventName::FAIL, lost);
    TMatchLevelWindows::Served().openSuccess = nullptr;
    TMatchMainModel::Instance()->Close();
    host->Exit();
    host.reset();
    RunFrames(1);
    return end;
  }
};

TEST_F(TMatchFrameRateReplayTest, ShippedLevelsEndTheSameAtAnyFrameRateAndWhenPlayedAgain) {
  const std::vector<std::pair<std::string, std::vector<float>>> rates = {
      {"12 fps", {1 / 12.0f}},  {"20 fps", {1 / 20.0f}},   {"30 fps", {1 / 30.0f}}, {"45 fps", {1 / 45.0f}},
      {"90 fps", {1 / 90.0f}},  {"144 fps", {1 / 144.0f}},
      {"uneven frame times", {1 / 90.0f, 1 / 15.0f, 1 / 40.0f, 1 / 24.0f, 1 / 120.0f, 1 / 11.0f, 1 / 61.0f}},
      {"60 fps again", {1 / 60.0f}},
  };
  // The interface is there before the first level, as in the game: every stage fits its walls to its anchors.
  Framework::ServiceHooks::UICamera();
  ItemModel::Instance()->InitCfg();
  TMatchModel::Instance()->Init();
  const auto* model = TMatchModel::Instance();
  // Level 9, once the whole bar is open: the magnet, the windmill, the broom and the frost over the chosen taps.
  const std::vector<std::pair<int32_t, std::vector<TMatchPlayState::BoostTap>>> levels = {
      {3, {}},
      {4, {}},
      {5, {}},
      {9,
       {{90, model->InnerBoostMagnetItemId},
        {130, model->InnerBoostWindmillItemId},
        {171, model->InnerBoostBroomItemId},
        {200, model->InnerBoostFrozenItemId}}},
  };
  for (const auto& [level, boosts] : levels) {
    std::vector<Tap> taps;
    const End first = Replay(level, {1 / 60.0f}, taps, true, boosts);
    ASSERT_GE(taps.size(), 5u) << "level " << level;
    EXPECT_GT(first.removed, 0u) << "level " << level << ": the taps made triples";
    EXPECT_EQ(first.boostersHeld, static_cast<int32_t>(boosts.size()) * (kBoosterStock - 1))
        << "level " << level << ": each booster took a charge";
    if (first.result == "win") {
      EXPECT_EQ(first.successFrame, first.resultFrame + TMatchNormalLevelController::kSuccessDelayFrames) << "level " << level;
    }
    for (const auto& [name, dts] : rates) {
      std::vector<Tap> given = taps;
      const End other = Replay(level, dts, given, false, boosts);
      EXPECT_EQ(other.start, first.start) << "level " << level << " at " << name;
      EXPECT_EQ(other.pile, first.pile) << "level " << level << " at " << name;
      EXPECT_EQ(other.slots, first.slots) << "level " << level << " at " << name;
      EXPECT_EQ(other.removed, first.removed) << "level " << level << " at " << name;
      EXPECT_EQ(other.result, first.result) << "level " << level << " at " << name;
      EXPECT_EQ(other.resultFrame, first.resultFrame) << "level " << level << " at " << name;
      EXPECT_EQ(other.successFrame, first.successFrame) << "level " << level << " at " << name;
      EXPECT_EQ(other.timeLeft, first.timeLeft) << "level " << level << " at " << name;
      EXPECT_EQ(other.boostersHeld, first.boostersHeld) << "level " << level << " at " << name;
    }
  }
}

}  // namespace
