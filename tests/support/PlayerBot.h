// A player bot for the match-3 board: it plays a level of the ladder in the board's own scene, tapping the largest
// group each turn through the engine's input, and checks on the way what the board promises a player.
#pragma once
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "framework/core/DebugSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Screen.h"
#include "services/AudioManager.h"
#include "services/SoundSubSystem.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/StackLock.h"
#include "match3/ConstData.h"
#include "match3/GoalStepManager.h"
#include "match3/LevelOutcome.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "analytics/QLBI.h"
#include "app/FirstRunGrant.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "framework/core/CoroutineManager.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/decoration/DecorationPurchase.h"
#include "home/model/HomeDataConfigManager.h"
#include "support/InputTesting.h"

namespace halvory::testing {

// A whole count from the environment variable `name`: `fallback` when unset or empty, "all" as `all` when
// given, anything else but a count from 1 to `max` refused.
inline uint64_t CountFromEnv(const char* name, uint64_t fallback, uint64_t max, std::optional<uint64_t> all = {}) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  if (all && std::string(text) == "all") return *all;
  char* end = nullptr;
  unsigned long long n = std::strtoull(text, &end, 10);
  if (*end != '\0' || n == 0 || n > max)
    throw std::invalid_argument(std::string(name) + ": bad count \"" + text + "\"");
  return n;
}
// Seeds 1..n per level: the wider sweep (scripts/playthrough) sets HALVORY_PLAYTHROUGH_SEEDS.
inline uint32_t PlaythroughSeedCount(uint32_t fallback) {
  return static_cast<uint32_t>(CountFromEnv("HALVORY_PLAYTHROUGH_SEEDS", fallback, 100000));
}
// The wider sweep is running: it sets the seed count.
inline bool PlaythroughLongForm() {
  const char* text = std::getenv("HALVORY_PLAYTHROUGH_SEEDS");
  return text && *text;
}

// A tap as the bot gave it: the board's logic frame when the finger went down, and the cell under it.
struct BotTap {
  int64_t frame = 0;
  int32_t x = 0, y = 0;
  bool operator==(const BotTap&) const = default;
};

// "frame:x_y" entries split by spaces, as a failed run prints them; a malformed entry throws naming it.
inline std::vector<BotTap> ParseTaps(const std::string& text) {
  std::vector<BotTap> taps;
  std::istringstream in(text);
  std::string entry;
  while (in >> entry) {
    BotTap t;
    char colon = 0, under = 0;
    std::istringstream e(entry);
    if (!(e >> t.frame >> colon >> t.x >> under >> t.y) || colon != ':' || under != '_' || e.peek() != EOF)
      throw std::invalid_argument("bad tap \"" + entry + "\"");
    taps.push_back(t);
  }
  return taps;
}

struct BotLimits {
  // Logic frames from a tap until the board takes taps again (its input lock is free).
  int32_t takesInputAgain = 150;
  // Logic frames from a tap until the board is quiet with something to take (a fly may chase falling targets
  // for a while; a piece stuck out of Normal is the watchdog's to catch).
  int32_t quietAgain = 600;
  // Taps beyond the level's step budget before a run counts as endless (a refused tap uses no step).
  int32_t spareTaps = 10;
  // Logic frames from the result until the board is quiet with every counted lock free (a win's bonus included).
  int32_t settlesAfterEnd = 900;
  // Rendered frames from the scene's load until the board first takes taps (the camera's entrance).
  int32_t firstInput = 150;
};

enum class BotEnd { None, Win, Loss };

struct BotRun {
  int32_t level = 0;
  uint32_t seed = 0;
  BotEnd end = BotEnd::None;
  std::vector<BotTap> taps;
  int64_t logicFrames = 0;  // the board's logic frames over the run, the ending included
  int32_t longestWait = 0;  // most logic frames from a tap to a quiet board
  std::string failure;      // empty when every check held

  bool Passed() const { return failure.empty() && end != BotEnd::None; }
  std::string TapList() const {
    std::string out;
    for (const BotTap& t : taps) out += fmt::format("{}{}:{}_{}", out.empty() ? "" : " ", t.frame, t.x, t.y);
    return out;
  }
  // What reproduces the run: the level, the seed and the taps.
  std::string Describe() const {
    const char* ends[] = {"no end", "win", "loss"};
    return fmt::format("level {} seed {}: {} after {} taps, {} logic frames{}{}\n  taps: {}", level, seed,
                       ends[static_cast<int>(end)], taps.size(), logicFrames, failure.empty() ? "" : "\n  failed: ",
                       failure, TapList());
  }
};

// The bot's choice on a quiet board: the largest same-colour group. A special counts as the group of four that
// makes one, and specials that touch (which fire together) add up. Ties, and the member tapped, are drawn from
// the bot's own seeded source.
class PlayerBot {
 public:
  explicit PlayerBot(uint32_t seed) : m_Draw(seed) {}

  std::optional<std::pair<int32_t, int32_t>> Choose(const MatchGame::MatchGameMain& board) {
    using namespace MatchGame;
    std::vector<std::vector<const GameBaseObject*>> best;
    size_t bestSize = 0;
    auto offer = [&](std::vector<const GameBaseObject*> cells, size_t size) {
      if (size < bestSize || cells.empty()) return;
      if (size > bestSize) best.clear();
      bestSize = size;
      best.push_back(std::move(cells));
    };
    for (const auto& g : board.SameColors()) {
      std::vector<const GameBaseObject*> cells;
      bool still = true;
      for (const GameBaseObject* m : g.members) {
        still = still && m->CurState == GameBaseObjectCurrentState::Normal;
        cells.push_back(m);
      }
      if (still) offer(cells, cells.size());
    }
    // Specials on top of their cells and at rest, joined with their four neighbours.
    std::vector<const GameBaseObject*> specials;
    for (const auto& p : board.Objects())
      if (IsTappableSpecial(board, p.get())) specials.push_back(p.get());
    std::vector<bool> taken(specials.size(), false);
    for (size_t i = 0; i < specials.size(); ++i) {
      if (taken[i]) continue;
      std::vector<const GameBaseObject*> cluster{specials[i]};
      taken[i] = true;
      for (size_t c = 0; c < cluster.size(); ++c)
        for (size_t j = 0; j < specials.size(); ++j)
          if (!taken[j] && std::abs(cluster[c]->BoardPosX - specials[j]->BoardPosX) +
                                   std::abs(cluster[c]->BoardPosY - specials[j]->BoardPosY) == 1) {
            taken[j] = true;
            cluster.push_back(specials[j]);
          }
      offer(cluster, 4 * cluster.size());
    }
    if (best.empty()) return std::nullopt;
    const auto& pick = best[m_Draw() % best.size()];
    const GameBaseObject* at = pick[m_Draw() % pick.size()];
    return std::make_pair(at->BoardPosX, at->BoardPosY);
  }

 private:
  static bool IsTappableSpecial(const MatchGame::MatchGameMain& board, const MatchGame::GameBaseObject* p) {
    using namespace MatchGame;
    if (!ConstData::IsItem(p->ObjectType) || p->CurState != GameBaseObjectCurrentState::Normal) return false;
    const BoardBlock* bb = board.GetBlock(p->BoardPosX, p->BoardPosY);
    return bb && bb->GetFilledObjectFromTop() == p;
  }

  std::mt19937 m_Draw;
};

// Nothing moving or queued on the board, and no generator holding new pieces.
inline bool BoardSettled(const MatchGame::MatchGameMain& board) {
  if (!board.IsAllObjNormal() || board.QueuedInputCount() != 0) return false;
  for (const MatchGame::BoardBlock* gate : board.Gates())
    if (!gate->GeneratedObjs().empty()) return false;
  return true;
}

// A settled board that takes a tap now, with no result being decided.
inline bool BoardQuiet(const MatchGame::MatchGameMain& board) {
  return !board.IsInputLock() && !board.IsPause() && !MatchGame::GoalStepManager::Instance()->IsDecisionPending() &&
         BoardSettled(board);
}

// One rendered frame that pays for exactly one logic frame.
// Optional watches of a bot's run: after the save opens (before the board's scene loads) and after each frame.
struct BotWatch {
  static inline std::function<void()> afterSaveOpens;
  static inline std::function<void()> afterFrame;
  // The processor time the last logic frame took on this thread, the bot's own choice left out.
  static inline double lastFrameSeconds = 0.0;
};

// Processor time of the calling thread: what a frame costs, whatever else the machine runs meanwhile.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline void TickLogicFrame() {
  const double start = ThreadSeconds();
  engine::Application::Tick(1.0f / static_cast<float>(MatchGame::ConstData::LogicFramePerSecond));
  BotWatch::lastFrameSeconds = ThreadSeconds() - start;
  if (BotWatch::afterFrame) BotWatch::afterFrame();
}

// The ladder's levels in the order a player meets them (level count 1, 2, ...), from the loaded level data.
inline std::vector<int32_t> LadderLevels() {
  auto* config = MatchGame::MatchConfigManager::Instance();
  config->InitConfigs();
  std::vector<int32_t> levels;
  // The ladder ends at the first level count without a row; the level rows bound the walk.
  const size_t rows = config->LevelIds().size();
  for (int32_t count = 1; levels.size() < rows; ++count) {
    const MatchGame::LevelCountJson* row = config->GetLevelCountData(count);
    if (!row) break;
    levels.push_back(row->level_id);
  }
  return levels;
}

// Lines the board logs as errors in normal play: the difficulty change, the bonus firing its specials, and a
// light ball given a colour another firing ball has claimed (more balls at once than colours left).
inline constexpr const char* kUsualErrorLines[] = {"MatchConfigManager.Instance = ",
                                                   "m_BonusItems的数量是", "处理BonusTime的GBO",
                                                   "[ Error ]m_RItem is NULL !!!!", "Register a exsit most color",
                                                   "[UIChooseRoomPart] "};

// Error lines logged while it lives, but for the usual ones, joined by " | " (the first 600 characters).
struct UnusualErrors {
  std::string text;
  engine::EventToken token;
  UnusualErrors()
      : token(engine::Debug::logMessageReceived().Add(
            [this](const std::string& line, const std::string&, engine::LogType type) {
              if ((type != engine::LogType::Error && type != engine::LogType::Exception) || text.size() >= 600) return;
              for (const char* usual : kUsualErrorLines)
                if (line.find(usual) != std::string::npos) return;
              text += (text.empty() ? "" : " | ") + line;
            })) {}
  ~UnusualErrors() { engine::Debug::logMessageReceived().Remove(token); }
  UnusualErrors(const UnusualErrors&) = delete;
  UnusualErrors& operator=(const UnusualErrors&) = delete;
};

// The level's board in its scene, as the game loads it, from a fresh engine and a new player's save: null, with
// the reason, when the board takes no taps within `firstInput` rendered frames; with `freshSave` false, over the
// save the last run left. The caller has set up the engine's folders.
inline MatchGame::MatchGameMain* LoadLevelScene(int32_t level, uint32_t seed, int32_t firstInput, std::string& failure,
                                               bool freshSave = true) {
  using namespace MatchGame;
  engine::Application::ResetForTests();
  engine::Random::InitState(seed);
  engine::Camera::SetScreenSize(1080, 1920);
  engine::Screen::SetResolution(1080, 1920);
  if (freshSave) engine::Prefs::DeleteAll();
  QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  if (BotWatch::afterSaveOpens) BotWatch::afterSaveOpens();
  MatchConfigManager::Instance()->InitConfigs();
  MatchGameData::Instance()->SetLevelLayout(level);
  std::shared_ptr<MatchLayoutJson> layout = MatchGameData::Instance()->CurLayout;
  if (!layout) {
    failure = "the level has no layout";
    return nullptr;
  }
  if (!engine::SceneManager::LoadScene("MatchScene")) {
    failure = "the board's scene did not load";
    return nullptr;
  }
  for (int32_t i = 0; i < firstInput; ++i) {
    TickLogicFrame();
    MatchGameMain* b = MatchGameMain::Instance();
    if (b && b->isGameProgressing && !b->IsInputLock()) {
      // Where the head-up display's target icons and gold counter would be: the top of the screen.
      for (const auto& [type, count] : layout->level_target)
        GoalStepManager::Instance()->RegisterFlyToPos(static_cast<BlockType>(type), engine::Vector3(540.0f, 1800.0f, 0.0f));
      GoalStepManager::Instance()->RegisterFlyToPos(BlockType::GoldCoin, engine::Vector3(900.0f, 1800.0f, 0.0f));
      return b;
    }
  }
  failure = fmt::format("the board took no taps within {} frames of its scene's load", firstInput);
  return nullptr;
}

// A run fails on a sound it played that has no clip.
inline std::string SoundsWithoutClip() {
  const auto& missing = Quenlow::AudioManager::NamesWithoutClip();
  return missing.empty() ? std::string() : fmt::format("sounds without a clip: {}", fmt::join(missing, ", "));
}

// Plays one level to its end: the bot taps until the level is won or lost (a win then plays its bonus, as the
// level's outcome runs it; a loss takes no continue), and the run fails at the first broken promise. With `replay` the
// taps are given at their logic frames instead of chosen.
inline BotRun PlayLevel(int32_t level, uint32_t seed, const BotLimits& limits = {},
                        const std::vector<BotTap>* replay = nullptr, bool freshSave = true) {
  using namespace MatchGame;
  BotRun run;
  run.level = level;
  run.seed = seed;
  UnusualErrors unusual;
  const std::string& errors = unusual.text;

  MatchGameMain* board = LoadLevelScene(level, seed, limits.firstInput, run.failure, freshSave);
  if (!board) return run;
  SoundSubSystem::Instance()->Init();  // the board's effects are heard, as in the game
  if (!errors.empty()) {
    run.failure = "errors logged while the level loaded: " + errors;
    return run;
  }
  const MatchLayoutJson& layout = board->Layout();
  auto* events = Framework::EventDispatcher::Instance();
  events->AddEventListener(ConstData::EventGameWin, Framework::EventListener([&run](Framework::BaseEvent&) {
                             if (run.end == BotEnd::None) run.end = BotEnd::Win;
                           }));
  events->AddEventListener(ConstData::EventGameLose, Framework::EventListener([&run](Framework::BaseEvent&) {
                             if (run.end == BotEnd::None) run.end = BotEnd::Loss;
                           }));

  const int32_t watchBound = DebugSettings::Instance()->NotNormalWatchFrames;
  // One rendered frame that pays for one logic frame, and the checks that hold after every frame.
  auto frame = [&]() -> bool {
    TickLogicFrame();
    if (MatchGameMain::Instance() != board) {
      run.failure = "the board left its scene";
      return false;
    }
    run.logicFrames = board->CurFrameCount();
    if (!errors.empty()) {
      run.failure = fmt::format("errors logged by frame {}: {}", board->CurFrameCount(), errors);
      return false;
    }
    for (const auto& p : board->Objects())
      if (watchBound > 0 && p->m_LeftNormalAt >= 0 && board->CurFrameCount() - p->m_LeftNormalAt > watchBound) {
        run.failure = fmt::format("{} at {} out of Normal (state {}) since frame {}", BlockTypeName(p->ObjectType),
                                  p->BoardPosStr(), static_cast<int32_t>(p->CurState), p->m_LeftNormalAt);
        return false;
      }
    return true;
  };
  auto settled = [&] { return BoardSettled(*board); };
  auto quiet = [&] { return BoardQuiet(*board); };

  auto whyNotQuiet = [&]() -> std::string {
    std::string held;
    for (const std::string& l : Framework::StackLock::Ledger()) held += (held.empty() ? "" : ", ") + l;
    for (const auto& p : board->Objects())
      if (p->CurState != GameBaseObjectCurrentState::Normal || !p->Visible)
        return fmt::format("{} at {} in state {}{}; locks [{}]", BlockTypeName(p->ObjectType), p->BoardPosStr(),
                           static_cast<int32_t>(p->CurState), p->Visible ? "" : " (hidden)", held);
    if (!settled()) return "a generator still holds its new pieces; locks [" + held + "]";
    if (!quiet()) return "the board holds its taps; locks [" + held + "]";
    return "no group and no special on the board";
  };

  // A firing light ball holds the taps by rule until its colour is gone (a search every third frame, and a ball
  // its blast sets off starts later still): those frames are its own, not the board's delay.
  auto lightBallFiring = [&] {
    for (const auto& p : board->Objects())
      if (p->ObjectType == BlockType::LightBall && p->CurState != GameBaseObjectCurrentState::Normal) return true;
    return false;
  };

  PlayerBot bot(seed);
  const size_t tapBudget = static_cast<size_t>(std::max(layout.max_step, 0) + limits.spareTaps);
  size_t next = 0;  // the replay's next tap
  while (run.end == BotEnd::None) {
    std::optional<std::pair<int32_t, int32_t>> cell;
    if (replay) {
      if (next == replay->size()) {
        // The last tap plays out first: the result is told in the logic frame the board settles, so only a quiet
        // board with no result has run out of taps.
        for (int32_t waited = 0; run.end == BotEnd::None && !quiet() && waited <= limits.quietAgain && frame(); ++waited) {
        }
        if (run.failure.empty() && run.end == BotEnd::None) run.failure = "the replay's taps ran out before the level ended";
        break;
      }
      const BotTap& t = (*replay)[next];
      while (board->CurFrameCount() < t.frame && run.end == BotEnd::None && frame()) {
      }
      if (!run.failure.empty() || run.end != BotEnd::None) break;
      cell = std::make_pair(t.x, t.y);
      ++next;
    } else {
      // A quiet board, and on it something to take; a board with nothing to take should shuffle meanwhile.
      int32_t waited = 0, ownWait = 0;
      bool tookInput = false;
      while (run.end == BotEnd::None && !(quiet() && (cell = bot.Choose(*board)))) {
        tookInput = tookInput || (!board->IsInputLock() && !board->IsPause());
        if (!lightBallFiring()) ++ownWait;
        if (!tookInput && ownWait > limits.takesInputAgain && !GoalStepManager::Instance()->IsDecisionPending()) {
          run.failure = fmt::format("the board took no taps for {} logic frames after tap {}: {}", limits.takesInputAgain,
                                    run.taps.size(), whyNotQuiet());
          break;
        }
        if (++waited > limits.quietAgain) {
          run.failure = fmt::format("no quiet board with something to take within {} logic frames after tap {}: {}",
                                    limits.quietAgain, run.taps.size(), whyNotQuiet());
          break;
        }
        if (!frame()) break;
      }
      if (!run.failure.empty() || run.end != BotEnd::None) break;
      run.longestWait = std::max(run.longestWait, waited);
    }
    if (run.taps.size() == tapBudget) {
      run.failure = fmt::format("no result after {} taps on a budget of {} steps", run.taps.size(), layout.max_step);
      break;
    }
    run.taps.push_back({board->CurFrameCount(), cell->first, cell->second});
    const engine::Vector3 at = board->CellToScreen(cell->first, cell->second);
    engine::testing::Tap(engine::Vector2(at.x, at.y));
    // Down in this frame, up in the next, served in the next's logic frame.
    if (!frame() || !frame()) break;
  }

  // The level's outcome runs the win's bonus (the steps left become specials) until its result is due.
  if (run.failure.empty() && run.end == BotEnd::Win) {
    auto* outcome = LevelOutcome::Instance();
    for (int32_t i = 0; outcome->CurStage() != LevelOutcome::Stage::Result && run.failure.empty(); ++i) {
      if (i == limits.settlesAfterEnd) {
        run.failure = fmt::format("the bonus did not finish within {} logic frames", limits.settlesAfterEnd);
        break;
      }
      frame();
    }
  }
  if (run.failure.empty()) {
    for (int32_t i = 0; run.failure.empty() && !(settled() && Framework::StackLock::Ledger().empty()); ++i) {
      if (i == limits.settlesAfterEnd) {
        std::string held;
        for (const std::string& l : Framework::StackLock::Ledger()) held += (held.empty() ? "" : ", ") + l;
        run.failure = fmt::format("{} logic frames after the result the board is {}quiet and holds [{}]",
                                  limits.settlesAfterEnd, settled() ? "" : "not ", held);
        break;
      }
      frame();
    }
  }
  if (run.failure.empty()) run.failure = SoundsWithoutClip();
  engine::Application::ResetForTests();
  return run;
}

// A player's ladder with the home between levels: each level played by the bot over the save the last step
// left (a lost level is played again, up to `triesPerLevel` times), and after each win its star spent, with what
// is left of earlier wins, on the cheapest open node of the current room through the purchase model the
// decoration windows call; the node's first choice confirmed; a finished room's chest taken and the next room
// unlocked, until every shipped room is finished or the ladder ends.
struct LadderRun {
  uint32_t seed = 0;
  std::vector<BotRun> levels;             // every level played, retries included, in order
  std::vector<std::string> decorations;   // "room:node=item" in the order bought
  std::vector<int32_t> finishedRooms;
  bool everyRoomFinished = false;
  std::string failure;

  bool Passed() const { return failure.empty(); }
  // What reproduces the run: the seed, and each level's seed and taps.
  std::string Describe() const {
    std::string out = fmt::format("ladder seed {}: {} levels played, {} nodes bought, rooms finished [{}]{}{}", seed,
                                  levels.size(), decorations.size(), fmt::join(finishedRooms, " "),
                                  failure.empty() ? "" : "\n  failed: ", failure);
    for (const BotRun& r : levels) out += "\n  " + r.Describe();
    return out;
  }
};

// The home as the save holds it: the tables, the rooms and the wallet, with no window.
inline void BootHomeModels() {
  engine::Application::ResetForTests();
  engine::Camera::SetScreenSize(1080, 1920);
  engine::Screen::SetResolution(1080, 1920);
  QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  Framework::CoroutineManager::Instance()->Init();
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  HomeDataConfigManager::Instance()->InitConfigs();
  RoomManager::Instance()->InitStorage();
}

// One decoration step between levels (a won level's close has granted its star): the cheapest open node the
// wallet pays for bought and its first item chosen, again while one is left; a finished room's chest taken and
// the next room unlocked. The failure, or empty.
inline std::string DecorateBetweenLevels(LadderRun& run) {
  UnusualErrors unusual;
  BootHomeModels();
  auto* wallet = UserData::Instance();
  auto* tables = HomeDataConfigManager::Instance();
  auto* rooms = RoomManager::Instance();
  for (int32_t step = 0; step < 200 && unusual.text.empty(); ++step) {
    Room* room = rooms->CurrentInOrMaxUnLockedRoom();
    if (!room) return "no room to decorate";
    if (room->IsAllMainNodesFinished()) {
      const RoomRewardJson* chest = tables->GetRoomFinishRewards(room->ResId());
      if (chest && !room->Data()->HasRoomRewardGain(chest->id)) {
        room->TryFinishRoom();
        if (!room->Data()->HasRoomRewardGain(chest->id)) return fmt::format("room {}'s chest was not taken", room->Id());
        run.finishedRooms.push_back(room->Id());
      }
      const int32_t next = tables->GetNextRoomID(room->Id());
      if (next == -1 || tables->IsToBeContinuedRoom(next)) {
        run.everyRoomFinished = true;
        break;
      }
      if (rooms->IsRoomUnlocked(next)) return fmt::format("room {} is unlocked but not the room in play", next);
      rooms->UnLockRoom(next);
      continue;
    }
    // The room itself and the layers its owned host nodes open, as a player enters them from their bubble.
    std::vector<int32_t> layers{0};
    for (const auto& row : room->Data()->NodeConfigs())
      if (row->hostID >= 1 && room->Data()->IsNodeOwned(row->id)) layers.push_back(row->hostID);
    std::shared_ptr<TableRoom_Node> cheapest;
    int32_t cheapestCost = 0, cheapestLayer = 0;
    for (int32_t layer : layers) {
      room->SetHostLayer(layer, true);
      room->UpdateCurrentSuggestNode();
      for (const auto& [id, row] : room->SuggestNodes()) {
        const auto cost = row->GetCost();
        // Videos are not the bot's to watch; stars and gold are its to spend.
        if (room->Data()->IsNodeOwned(id) || !cost ||
            (cost->ToResource() != static_cast<int32_t>(ResourceId::Coin) &&
             cost->ToResource() != static_cast<int32_t>(ResourceId::Diamond)))
          continue;
        if (!wallet->CanAford(static_cast<ResourceId>(cost->ToResource()), cost->cost)) continue;
        if (!cheapest || cost->cost < cheapestCost) cheapest = row, cheapestCost = cost->cost, cheapestLayer = layer;
      }
    }
    room->SetHostLayer(cheapestLayer, true);
    room->UpdateCurrentSuggestNode();
    if (!cheapest) break;
    const bool sold = DecorationPurchase::BuyWithPrice(room, cheapest->id);
    room->ResetHostLayer();
    if (!sold)
      return fmt::format("node {} of room {} was not sold for {}", cheapest->id, room->Id(), cheapestCost);
    const std::string item = room->GetNodeFirstItem(cheapest->id);
    if (!item.empty()) room->SetSelectedItem(cheapest->id, item);
    room->UpdateCurrentSuggestNode();
    QuenlowSDK::Storage::StorageManager::Instance()->SaveToLocal();
    run.decorations.push_back(fmt::format("{}:{}={}", room->Id(), cheapest->id, item));
  }
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
  storage->SaveToLocal();
  storage->WaitForSaves();
  if (!unusual.text.empty()) return "errors logged while decorating: " + unusual.text;
  return {};
}

inline LadderRun PlayLadderWithHome(uint32_t seed, size_t levelCount, int32_t triesPerLevel = 3,
                                    const BotLimits& limits = {}) {
  LadderRun run;
  run.seed = seed;
  const std::vector<int32_t> ladder = LadderLevels();
  // A new player: an empty save and the starting grant, as the first boot gives it.
  engine::Prefs::DeleteAll();
  BootHomeModels();
  FirstRun::Grant();
  QuenlowSDK::Storage::StorageManager::Instance()->SaveToLocal();
  QuenlowSDK::Storage::StorageManager::Instance()->WaitForSaves();
  if (std::string failure = DecorateBetweenLevels(run); !failure.empty()) {
    run.failure = failure;
    return run;
  }
  for (size_t i = 0; i < std::min(levelCount, ladder.size()) && run.failure.empty() && !run.everyRoomFinished; ++i) {
    bool won = false;
    for (int32_t attempt = 0; attempt < triesPerLevel && !won; ++attempt) {
      run.levels.push_back(PlayLevel(ladder[i], seed + 1000u * static_cast<uint32_t>(attempt), limits, nullptr, false));
      const BotRun& level = run.levels.back();
      if (!level.Passed()) {
        run.failure = fmt::format("level {} failed", level.level);
        return run;
      }
      won = level.end == BotEnd::Win;
    }
    run.failure = DecorateBetweenLevels(run);
  }
  engine::Application::ResetForTests();
  return run;
}

}  // namespace halvory::testing
