// Replays of shipped triple-match levels at other frame rates and again in the same process: the same seed and
// the same touches, booster bar taps and guide taps at the same logic frames end on the same pile, collector,
// result, time left and success window; with the tutorial's steps, they show and close at the same logic frames.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TMatchLevelFixture.h"
#include "economy/ItemModel.h"
#include "engine/core/GameObject.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchGuideSubSystem.h"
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
    // A tap on the guide's mask that answers its step, or on a bar booster through its hole, instead of a touch.
    enum class Kind { Touch, Guide, Boost } kind = Kind::Touch;
    int32_t itemId = 0;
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
    std::vector<std::string> steps;  // each tutorial step shown and closed, with its logic frame
    bool operator==(const End&) const = default;
  };

  static TMatchPlayState* Play() {
    return dynamic_cast<TMatchPlayState*>(TMatch::TMatchStateSystem::Instance()->curState());
  }
  // A finger down at the tap's frame and lifted two frames later, as a tap at 60 frames a second reads.
  static void Queue(TMatchPlayState& play, const Tap& tap) {
    if (tap.kind == Tap::Kind::Guide) return play.QueueGuideTap(tap.frame);
    if (tap.kind == Tap::Kind::Boost) return play.QueueBoost({tap.frame, tap.itemId});
    play.QueueTouch({tap.frame, true, tap.point});
    play.QueueTouch({tap.frame + 2, false, tap.point});
  }
  // The answer to the tutorial step on show, as a player follows it: a tap on the item it points at, the bar
  // booster through its hole, or the mask for a step that asks for a tap anywhere.
  std::optional<Tap> Answer(int64_t frame) const {
    auto* guide = TMatchGuideSubSystem::Instance();
    const auto* step = guide->CurrentConfig();
    if (!step || step->TargetTypes.empty() || !guide->IsShowingGuide()) return std::nullopt;
    const auto type = static_cast<GuideTargetType>(step->TargetTypes[0]);
    const std::string param = step->TargetParams.empty() ? "" : step->TargetParams[0];
    if (type == GuideTargetType::MatchBoost) return Tap{frame, {}, Tap::Kind::Boost, std::stoi(param)};
    if (step->ClickToFinishType == 3) return Tap{frame, {}, Tap::Kind::Guide};
    auto* target = guide->GetTarget(type, param);
    if (!target) return std::nullopt;
    const auto at = Cam()->WorldToScreenPoint(target->position());
    return Tap{frame, {at.x, at.y}};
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
  // The head-up window's guide targets: the bar's magnet and the task list.
  engine::Ref<engine::GameObject> barMagnet, taskList;

  static void ExpectSame(const End& other, const End& first, const std::string& what) {
    EXPECT_EQ(other.start, first.start) << what;
    EXPECT_EQ(other.pile, first.pile) << what;
    EXPECT_EQ(other.slots, first.slots) << what;
    EXPECT_EQ(other.removed, first.removed) << what;
    EXPECT_EQ(other.result, first.result) << what;
    EXPECT_EQ(other.resultFrame, first.resultFrame) << what;
    EXPECT_EQ(other.successFrame, first.successFrame) << what;
    EXPECT_EQ(other.timeLeft, first.timeLeft) << what;
    EXPECT_EQ(other.boostersHeld, first.boostersHeld) << what;
    EXPECT_EQ(other.steps, first.steps) << what;
  }

  void SetUpInterface() {
    // The interface is there before the first level, as in the game: every stage fits its walls to its anchors.
    Framework::ServiceHooks::UICamera();
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    barMagnet = engine::GameObject::Create("BoostMagnet");
    taskList = engine::GameObject::Create("GuideTips");
  }

  // Plays `level` from the seed at the drawn frame times `dts` (repeated), with the bar taps `boosts`. With `choose`
  // the taps are chosen between logic frames (at 60 frames a second, one logic frame a frame) and recorded in
  // `taps`; else `taps` are given.
  End Replay(int32_t level, const std::vector<float>& dts, std::vector<Tap>& taps, bool choose,
             const std::vector<TMatchPlayState::BoostTap>& boosts, bool tutorial = false) {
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
    // The tutorial as a new player meets it: no step finished yet, its window served, and the level's head-up
    // window's targets (the bar's magnet, the task list) registered as that window does before play.
    auto* guide = TMatchGuideSubSystem::Instance();
    guide->Release();
    guide->ClearCacheFinishedGuide();
    record->Guide().GuideFinished().Clear();
    End end;
    const auto served = TMatchGuideSubSystem::Served();
    bool shown = false;
    if (tutorial) {
      TMatchGuideSubSystem::Served() = {
          [&](const TMatchGuideSubSystem::Guide& g) {
            shown = true;
            end.steps.push_back(g.GuideId + " shown at " + std::to_string(host->logicFrame()));
          },
          [&] {
            if (shown) end.steps.push_back("closed at " + std::to_string(host->logicFrame()));
            shown = false;
          },
          [&] { return shown; }};
      const int32_t magnet = TMatchModel::Instance()->InnerBoostMagnetItemId;
      if (int32_t held = stock->GetNum(magnet); held < kBoosterStock) stock->Add(magnet, kBoosterStock - held);
      guide->RegisterTarget(GuideTargetType::MatchBoost, barMagnet->transform(), std::to_string(magnet));
      guide->RegisterTarget(GuideTargetType::MatchTaskList, taskList->transform(), "");
    } else {
      TMatchGuideSubSystem::Served() = {};
    }
    engine::Random::InitState(kSeed);
    TMatchMainModel::Instance()->Open();
    auto param = std::make_shared<FsmParamTMatch>();
    param->level = level;
    param->layoutCfg = std::make_shared<Layout>(*shipped);
    EXPECT_EQ(engine::Physics::OverlapSphere(Vector3::zero(), 1000.0f).size(), 0u) << "a level before left solids";
    host = std::make_unique<TMatchSystem>();
    host->Enter(param);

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
    int64_t answered = -100, since = 0;
    std::string step;
    for (size_t tick = 0; !done && tick < 20000; ++tick) {
      const int64_t frame = host->logicFrame();
      if (choose && host->playing() && Play() && guide->IsShowingGuide()) {
        // A step on show is answered a little after it opens, and again while it stays.
        if (guide->GetCurGuideId() != step) step = guide->GetCurGuideId(), since = frame;
        if (frame >= since + 16 && frame >= answered + 16 && frame % 4 == 0)
          if (auto tap = Answer(frame + 1)) {
            answered = frame;
            taps.push_back(*tap);
            Queue(*Play(), taps.back());
          }
      } else if (choose && host->playing() && Play() && frame >= 60 && frame % 20 == 0) {
        if (auto p = Choose()) {
          taps.push_back({frame + 1, *p});
          Queue(*Play(), taps.back());
        }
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
    guide->Release();
    TMatchGuideSubSystem::Served() = served;
    host.reset();
    RunFrames(1);
    return end;
  }
};

const std::vector<std::pair<std::string, std::vector<float>>> kRates = {
    {"12 fps", {1 / 12.0f}},  {"20 fps", {1 / 20.0f}},   {"30 fps", {1 / 30.0f}}, {"45 fps", {1 / 45.0f}},
    {"90 fps", {1 / 90.0f}},  {"144 fps", {1 / 144.0f}},
    {"uneven frame times", {1 / 90.0f, 1 / 15.0f, 1 / 40.0f, 1 / 24.0f, 1 / 120.0f, 1 / 11.0f, 1 / 61.0f}},
    {"60 fps again", {1 / 60.0f}},
};

TEST_F(TMatchFrameRateReplayTest, ShippedLevelsEndTheSameAtAnyFrameRateAndWhenPlayedAgain) {
  const auto& rates = kRates;
  SetUpInterface();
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
      ExpectSame(Replay(level, dts, given, false, boosts), first, "level " + std::to_string(level) + " at " + name);
    }
  }
}

// Levels 1 and 5 with their tutorials: level 1's steps point at three items of one kind and then the task list
// (a tap anywhere), level 5's at the bar's magnet from its first logic frame. Each step and its answer fall on
// the same logic frames at any frame rate, and the levels end the same.
TEST_F(TMatchFrameRateReplayTest, LevelsWithTheirTutorialsEndTheSameAtAnyFrameRate) {
  SetUpInterface();
  for (const int32_t level : {1, 5}) {
    std::vector<Tap> taps;
    const End first = Replay(level, {1 / 60.0f}, taps, true, {}, true);
    ASSERT_GE(first.steps.size(), 2u) << "level " << level << ": a step showed and closed";
    if (level == 5) {
      EXPECT_EQ(first.steps.front().rfind("GUIDE_112 shown at ", 0), 0u) << first.steps.front();
    } else {
      EXPECT_GE(first.steps.size(), 8u) << "level 1: its four steps showed and closed";
    }
    EXPECT_GT(first.removed, 0u) << "level " << level << ": the taps made triples";
    for (const auto& [name, dts] : kRates) {
      std::vector<Tap> given = taps;
      ExpectSame(Replay(level, dts, given, false, {}, true), first, "level " + std::to_string(level) + " at " + name);
    }
  }
}

}  // namespace
