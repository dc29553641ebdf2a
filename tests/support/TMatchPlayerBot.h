// A player bot for the triple-match mode: from the lobby it plays one level through taps at screen points, as
// a player does (the lobby's level button, the preparation window's play, the items where the level camera
// shows them, the tutorial's holes and the end windows' buttons), and checks on the way what the mode promises:
// a result within the level's time, the lobby taking taps again after it, and no error line but the usual ones.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/UINameConst.h"
#include "sdk/util/DebugUtil.h"
#include "support/InputTesting.h"
#include "support/PlayerBot.h"
#include "economy/ItemModel.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/level/TMatchMainModel.h"
#include "triplematch/level/TMatchStateSystem.h"
#include "ui/UIManager.h"
#include "ui/giftpack/UIRechargeGiftPackController.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "ui/triplematch/TutorialMask.h"
#include "ui/triplematch/UIGuideController.h"
#include "ui/triplematch/UISettlementFailController.h"
#include "ui/triplematch/UISettlementInsufficientSpaceController.h"
#include "ui/triplematch/UISettlementInterruptController.h"
#include "ui/triplematch/UISettlementTimeoutController.h"
#include "ui/triplematch/UITMatchMainController.h"
#include "ui/triplematch/UITMatchRootController.h"
#include "ui/triplematch/UITMatchRootLevelButton.h"
#include "ui/triplematch/UITMatchSuccessController.h"

namespace halvory::testing {

// An item the bot may tap: its kind, where the level camera shows it, whether the level still asks for its
// kind, and whether it is a booster item (which leaves the collector alone).
struct TMatchPick {
  int32_t id = 0;
  engine::Vector2 screen;
  bool target = false;
  bool booster = false;
};

// The bot's choice among the items it can tap: a booster item, else the pick that completes a triple, else the
// kind most on the tray; among equals a kind the level asks for, then the kind with most items in view. Ties are
// drawn from the bot's own seeded source.
class TMatchPlayerBot {
 public:
  explicit TMatchPlayerBot(uint32_t seed) : m_Draw(seed) {}

  // `tray`: the kinds in the collector, those flying there included.
  std::optional<size_t> Choose(const std::vector<int32_t>& tray, const std::vector<TMatchPick>& pickable) {
    std::map<int32_t, int32_t> onTray, inView;
    for (int32_t id : tray) ++onTray[id];
    for (const TMatchPick& p : pickable) ++inView[p.id];
    auto key = [&](const TMatchPick& p) {
      const int32_t held = onTray.count(p.id) ? onTray.at(p.id) % 3 : 0;
      const int32_t rank = p.booster ? 3 : held == 2 ? 2 : 1;
      return std::make_tuple(rank, held, p.target ? 1 : 0, inView[p.id]);
    };
    std::vector<size_t> best;
    for (size_t i = 0; i < pickable.size(); ++i) {
      if (!best.empty() && key(pickable[i]) < key(pickable[best.front()])) continue;
      if (!best.empty() && key(pickable[best.front()]) < key(pickable[i])) best.clear();
      best.push_back(i);
    }
    if (best.empty()) return std::nullopt;
    return best[m_Draw() % best.size()];
  }

 private:
  std::mt19937 m_Draw;
};

// A run as the match-3 bot reports one: its taps are item taps, at frames from the level's play start and at
// screen pixels, and its logic frames the frames from the play start to the result.
using TMatchRun = BotRun;

// Error lines the mode writes in normal play.
// The level scene's start is written as an error line on purpose; a priced offer of the lobby asks the desktop's
// store, which lists no products, for its price.
inline constexpr const char* kTMatchUsualErrorLines[] = {"TripleMatch Start", "No Product Info from SDK"};

struct TMatchBotLimits {
  // Seconds from the lobby to the level's play start (windows, transition, the pile's fall).
  float toPlay = 30.0f;
  // Seconds beyond the level's own time (while its countdown runs) before a run without a result is a soft-lock.
  float spareTime = 5.0f;
  // Seconds the countdown may stand still (guides, popups, frozen time) before the level counts as stuck.
  float standStill = 60.0f;
  // Seconds from the result until the lobby takes taps again.
  float backToLobby = 30.0f;
};

// A test's own step in each frame of the level's play (its frame from the play start); true keeps the bot's
// hands off that frame.
using TMatchLevelStep = std::function<bool(int64_t frame)>;

// Plays the current main level from the lobby. `frame` runs one frame of the game; the caller has the lobby
// open or on its way. With `replay` the item taps are given at their frames instead of chosen.
class TMatchPlayDriver {
 public:
  TMatchPlayDriver(int32_t level, uint32_t seed, std::function<void()> frame, TMatchBotLimits limits = {},
                   const std::vector<BotTap>* replay = nullptr, TMatchLevelStep levelStep = {})
      : m_Frame(std::move(frame)), m_Limits(limits), m_Replay(replay), m_LevelStep(std::move(levelStep)), m_Bot(seed) {
    m_Run.level = level;
    m_Run.seed = seed;
  }

  // Level-start boosts the bot switches on by taps in the preparation window before its play: the buttons'
  // paths under the window, each tapped until it shows its tick.
  TMatchPlayDriver& ChooseBoosts(std::vector<std::string> buttons) {
    m_Boosts = std::move(buttons);
    return *this;
  }

  TMatchRun Play() {
    // A Debug build floats its debug button over the board, where the bot's taps would open the console.
    if (auto debugButton = engine::GameObject::Find("DebugOverlays/DebugButton"))
      debugButton->SetActive(false);
    auto* bus = Framework::EventDispatcher::Instance();
    Framework::EventListener onWin([this](Framework::BaseEvent&) {
      if (m_Run.end == BotEnd::None) m_Run.end = BotEnd::Win;
    });
    Framework::EventListener onFail([this](Framework::BaseEvent&) {
      if (m_Run.end == BotEnd::None) m_Run.end = BotEnd::Loss;
    });
    bus->AddEventListener(TMatch::TMatchEventName::WIN, onWin);
    bus->AddEventListener(TMatch::TMatchEventName::FAIL, onFail);
    QuenlowSDK::DebugUtil::SetSink([this](QuenlowSDK::DebugLogLevel level, const std::string& line) {
      // A reward flying nowhere is a fault the player sees, though written as a warning.
      if (level == QuenlowSDK::DebugLogLevel::Error || line.find("has no target registered") != std::string::npos)
        Unexpected(line);
    });
    auto token = engine::Debug::logMessageReceived().Add(
        [this](const std::string& text, const std::string&, engine::LogType type) {
          if (type == engine::LogType::Error || type == engine::LogType::Exception ||
              text.find("has no target registered") != std::string::npos)
            Unexpected(text);
        });
    const int32_t mainLevel = TMatchModel::Instance()->GetMainLevel();
    Run();
    engine::Debug::logMessageReceived().Remove(token);
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    if (Framework::EventDispatcher::HasInstance()) {
      bus->RemoveEventListener(TMatch::TMatchEventName::WIN, onWin);
      bus->RemoveEventListener(TMatch::TMatchEventName::FAIL, onFail);
    }
    if (m_Run.failure.empty() && !m_Errors.empty()) m_Run.failure = "errors logged: " + m_Errors;
    if (m_Run.failure.empty()) {
      const int32_t now = TMatchModel::Instance()->GetMainLevel();
      const int32_t expected = mainLevel + (m_Run.end == BotEnd::Win ? 1 : 0);
      if (now != expected) m_Run.failure = fmt::format("the main level is {} after the run, not {}", now, expected);
    }
    if (m_Run.failure.empty()) m_Run.failure = SoundsWithoutClip();
    return m_Run;
  }

  // What the player sees open, for a failure's line.
  static std::string OpenWindows() {
    std::string out;
    if (!UIManager::HasInstance()) return "no window manager";
    for (int32_t layer = 0; layer <= 10; ++layer)
      for (UIWindow* w : UIManager::Instance()->LayerWindows(static_cast<UIWindowLayer>(layer)))
        if (w->IsWindowOpened()) out += (out.empty() ? "" : ", ") + w->WindowName();
    return out.empty() ? "none" : out;
  }

  static bool IsOpen(const std::string& path) {
    auto* w = UIManager::HasInstance() ? UIManager::Instance()->GetOpenedWindowByPath(path) : nullptr;
    return w && w->IsWindowOpened();
  }

  // The middle of a node of the interface where its canvas shows it on screen.
  static engine::Vector2 ScreenCentre(engine::RectTransform* rt) {
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    auto canvas = rt->gameObject()->GetComponentInParent<engine::Canvas>();
    return engine::RectTransformUtility::WorldToScreenPoint(canvas ? canvas->eventCamera() : nullptr, (c[0] + c[2]) * 0.5f);
  }

  // The middle of a window's button where it is drawn; none when it is not shown.
  static std::optional<engine::Vector2> ButtonPoint(const std::string& window, const std::string& path) {
    UIWindow* w = UIManager::HasInstance() ? UIManager::Instance()->GetOpenedWindowByPath(window) : nullptr;
    auto* t = w && w->IsWindowOpened() ? w->transform()->Find(path) : nullptr;
    auto* rt = t && t->gameObject()->activeInHierarchy() ? dynamic_cast<engine::RectTransform*>(t) : nullptr;
    if (!rt) return std::nullopt;
    return ScreenCentre(rt);
  }

 private:
  enum class Phase { Lobby, Level, Result };

  void Unexpected(const std::string& text) {
    for (const char* usual : kTMatchUsualErrorLines)
      if (text.find(usual) != std::string::npos) return;
    if (m_Errors.size() < 600) m_Errors += (m_Errors.empty() ? "" : " | ") + text;
  }

  void Fail(const std::string& why) {
    if (m_Run.failure.empty()) m_Run.failure = fmt::format("{} (open windows: {})", why, OpenWindows());
  }

  // A tap at a point, at most one every few frames so that each lands on what the last one left.
  bool TapAt(engine::Vector2 p) {
    if (m_Frames - m_LastTap < 3) return false;
    m_LastTap = m_Frames;
    engine::testing::Tap(p);
    return true;
  }
  // A window's button: one tap each half second while the window stays, so that an opening window's button is
  // tapped once it answers and a closing one is not tapped twice.
  bool TapButton(const std::string& window, const std::string& path) {
    if (m_Frames - m_LastWindowTap < 30) return false;
    // A window is read for half a second before its button is tapped, as a player looks before tapping.
    if (m_SeenWindow != window) {
      m_SeenWindow = window;
      m_SeenSince = m_Frames;
    }
    if (m_Frames - m_SeenSince < 30) return false;
    auto p = ButtonPoint(window, path);
    if (!p || !TapAt(*p)) return false;
    m_LastWindowTap = m_Frames;
    return true;
  }

  // As a player follows the tutorial: once the step has shown for half a second, a tap in its hole (or anywhere
  // for a step that ends at any touch), and again each second it stays.
  bool FollowGuide() {
    UIGuideController* guide = UIGuideController::Get();
    if (!guide || !guide->IsWindowOpened()) {
      m_GuideSince = -1;
      return false;
    }
    if (m_GuideSince < 0) m_GuideSince = m_Frames;
    const int64_t shown = m_Frames - m_GuideSince;
    if (shown < 30 || (shown - 30) % 60 != 0) return true;
    TutorialMask* mask = guide->curTutorialMask.get();
    const auto* config = TMatchGuideSubSystem::Instance()->CurrentConfig();
    if (mask && config && config->ClickToFinishType == 1)
      TapAt(mask->centerScreenPos());
    else
      TapAt(engine::Vector2(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f));
    return true;
  }

  // The lobby's root window open with nothing over it: no block, no popup, no transition.
  static bool LobbyTakesTaps() {
    auto* root = UIManager::Instance()->GetOpenedWindow<UITMatchRootController>();
    if (!root || !root->IsWindowOpened()) return false;
    // A player waits for a chest's animation: in the lobby's first seconds the play button refuses meanwhile.
    auto busy = [](const std::function<bool()>& inAction) { return inAction && inAction(); };
    if (root->time < UITMatchRootController::CloseTime && (busy(root->starChestInAction) || busy(root->levelChestInAction)))
      return false;
    for (UIWindowLayer layer : {UIWindowLayer::Tips, UIWindowLayer::Notice, UIWindowLayer::Guide, UIWindowLayer::Waiting})
      for (UIWindow* w : UIManager::Instance()->LayerWindows(layer))
        if (w->IsWindowOpened() && w != root && w->WindowName() != UINameConst::UITMItemTop) return false;
    return true;
  }

  // A window over the lobby or the level that the bot answers as a player would.
  bool AnswerWindows() {
    struct Answer {
      const std::string* window;
      const char* button;
    };
    static const std::string kHatterHelp = UINameConst::UITMatchGoldenHatterHelp;
    static const std::string kRecharge = UIRechargeGiftPackController::Path;
    const Answer answers[] = {
        {&UITMatchSuccessController::Path, "Root/PlayButton/Button"},
        {&UISettlementFailController::Path, "Root/BGGroup/CloseButton"},
        {&UISettlementInterruptController::Path, "Root/QuitButton/Button"},
        // A revive is declined: a loss takes no continue.
        {&UISettlementTimeoutController::Path, "Root/layout2/BGGroup/CloseButton"},
        {&UISettlementInsufficientSpaceController::Path, "Root/layout2/BGGroup/CloseButton"},
        {&kHatterHelp, "Root/BGGroup/CloseButton"},
        {&UINameConst::UITMLevelPreparation, "Root/Root1/PlayButton/Button"},
        // The weekly challenge the lobby opens after a result (later when an interstitial played first) is
        // left with its close button or the back key.
        {&UINameConst::UITMatchWeeklyChallenge, "Root/CloseButton"},
        // The offers the lobby pops up once a day are declined.
        {&UINameConst::UITmRemoveAds, "Root/ContiuneButton"},
        {&kRecharge, "Root/CloseButton"},
        {&UIBattlePassBuyController::Path, "Root/CloseButton"},
    };
    if (IsOpen(UINameConst::UITMLevelPreparation))
      for (const std::string& boost : m_Boosts)
        if (!ButtonPoint(UINameConst::UITMLevelPreparation, boost + "/CheckTag")) {
          if (m_BoostSince < 0) m_BoostSince = m_Frames;
          if (m_Frames - m_BoostSince > 600) Fail("the boost " + boost + " shows no tick after its taps");
          TapButton(UINameConst::UITMLevelPreparation, boost);
          return true;
        }
    for (const Answer& a : answers)
      if (IsOpen(*a.window)) {
        // A window that shows no such button is left with the back key, as a player would.
        if (!ButtonPoint(*a.window, a.button) && m_Frames - m_LastTap >= 60) {
          m_LastTap = m_Frames;
          engine::testing::PressKey(engine::KeyCode::Escape);
        }
        TapButton(*a.window, a.button);
        return true;
      }
    return false;
  }

  void Run() {
    Phase phase = Phase::Lobby;
    int64_t phaseStart = 0, playStart = -1, stillFrames = 0, runFrames = 0, lastLevelButton = -1000;
    float levelTime = 0.0f;
    size_t nextReplay = 0;
    bool leftLobby = false;
    for (;; ++m_Frames) {
      m_Frame();
      if (!m_Run.failure.empty()) return;
      const int64_t f = m_Frames;
      if (phase != Phase::Result && m_Run.end != BotEnd::None) {
        phase = Phase::Result;
        phaseStart = f;
        if (playStart >= 0) m_Run.logicFrames = f - playStart;
      }
      if (phase == Phase::Lobby) {
        if (f - phaseStart > m_Limits.toPlay * 60) return Fail("the level did not start from the lobby");
        if (TMatchSystem::LevelController) leftLobby = true;
        auto* state = leftLobby && TMatch::TMatchStateSystem::HasInstance() ? TMatch::TMatchStateSystem::Instance()->curState()
                                                                             : nullptr;
        auto* hud = TMatchMainModel::Opened();
        if (state && state->Type() == TMatch::TMatchStateType::Play && hud && hud->TimeEnable()) {
          phase = Phase::Level;
          phaseStart = playStart = f;
          const auto& data = TMatchSystem::LevelController->LevelData();
          // The layout's time, or more when a level-start boost added some.
          levelTime = data && data->layoutCfg ? static_cast<float>(data->layoutCfg->LevelTimes) : 0.0f;
          if (data) levelTime = std::max(levelTime, data->LastTimes);
          continue;
        }
        if (FollowGuide() || AnswerWindows() || leftLobby) continue;
        if (f - lastLevelButton >= 30 && LobbyTakesTaps()) {
          auto* root = UIManager::Instance()->GetOpenedWindow<UITMatchRootController>();
          if (root->LevelButtonView && root->LevelButtonView->m_levelButton) {
            auto* rt = dynamic_cast<engine::RectTransform*>(root->LevelButtonView->m_levelButton->transform());
            if (rt && TapAt(ScreenCentre(rt))) lastLevelButton = f;
          }
        }
        continue;
      }
      if (phase == Phase::Level) {
        auto* hud = TMatchMainModel::Opened();
        m_Run.logicFrames = f - playStart;
        if (!hud || !TMatchSystem::LevelController) return Fail("the level closed without a result");
        if (hud->WouldRun() && !hud->IsFrozen()) ++runFrames; else ++stillFrames;
        if (runFrames > (levelTime + m_Limits.spareTime) * 60)
          return Fail(fmt::format("no result within the level's {} s", levelTime));
        if (stillFrames > m_Limits.standStill * 60)
          return Fail(fmt::format("the countdown stood still for {} s", m_Limits.standStill));
        if (m_LevelStep && m_LevelStep(f - playStart)) continue;
        if (FollowGuide() || AnswerWindows()) continue;
        PlayItems(f - playStart, nextReplay);
        continue;
      }
      // The result: its windows are answered until the lobby takes taps again.
      if (f - phaseStart > m_Limits.backToLobby * 60) return Fail("the lobby did not take taps again after the result");
      if (FollowGuide() || AnswerWindows()) continue;
      // Back in the lobby, its result steps (the stars' flight among them) are watched for two seconds more.
      if (!TMatchSystem::LevelController && LobbyTakesTaps() && m_InLobbySince < 0) m_InLobbySince = f;
      if (m_InLobbySince >= 0 && f - m_InLobbySince >= 120) return;
    }
  }

  // The items the bot can tap: lying in the scene, inside the screen, and the first thing their own ray meets.
  static std::vector<TMatchPick> Pickable(std::map<int32_t, int32_t>& wanted) {
    std::vector<TMatchPick> out;
    auto* camera = TMatchEnvSystem::Instance()->tMatchCamera.get();
    if (!camera) return out;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // The head-up window's bars take a touch there before the scene does.
    std::vector<engine::RectTransform*> bars;
    if (UIWindow* hud = UIManager::Instance()->GetOpenedWindowByPath(UITMatchMainController::Path))
      for (const char* bar : {"Root/TOPGroup", "Root/TaskGroup", "Root/PropGroup"})
        if (auto* t = dynamic_cast<engine::RectTransform*>(hud->transform()->Find(bar))) bars.push_back(t);
    for (const auto& item : TMatchItemSystem::Instance()->Items()) {
      if (item->OperState() != OperStateType::Scene || !item->Obj() || !item->Obj()->activeInHierarchy()) continue;
      const engine::Vector3 s = camera->WorldToScreenPoint(item->Obj()->transform()->position());
      if (s.z <= 0 || s.x < 1 || s.y < 1 || s.x > w - 1 || s.y > h - 1) continue;
      engine::RaycastHit hit;
      const engine::Vector2 at(std::round(s.x), std::round(s.y));
      if (std::any_of(bars.begin(), bars.end(), [&](engine::RectTransform* bar) {
            auto canvas = bar->gameObject()->GetComponentInParent<engine::Canvas>();
            return engine::RectTransformUtility::RectangleContainsScreenPoint(bar, at, canvas ? canvas->eventCamera() : nullptr);
          }))
        continue;
      if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector3(at.x, at.y, 0)), hit, 100.0f,
                                    TMatchBaseItem::kItemLayerMask) ||
          hit.rigidbody() != item->body())
        continue;
      out.push_back({item->Id(), at, wanted[item->Id()] > 0, TMatchCollectorSystem::IsBoost(*item)});
    }
    return out;
  }

  // Whether the frame drawn last shows the sprite: a textured triangle of its texture inside its rectangle.
  static bool Drawn(const engine::Sprite& sprite) {
    if (!sprite.texture) return false;
    const float w = static_cast<float>(sprite.texture->width), h = static_cast<float>(sprite.texture->height);
    const engine::Rect r = sprite.textureRect();
    const float u0 = r.x / w, u1 = (r.x + r.width) / w, v0 = 1.0f - (r.y + r.height) / h, v1 = 1.0f - r.y / h;
    const auto& list = engine::DrawList::Main();
    for (const auto& cmd : list.commands()) {
      if (cmd.kind != engine::DrawCommand::Kind::Triangles || cmd.texture.get() != sprite.texture.get()) continue;
      for (uint32_t i = cmd.firstVertex; i < cmd.firstVertex + cmd.vertexCount; ++i) {
        const engine::Vector2 uv = list.vertices()[i].uv;
        if (uv.x >= u0 - 1e-4f && uv.x <= u1 + 1e-4f && uv.y >= v0 - 1e-4f && uv.y <= v1 + 1e-4f) return true;
      }
    }
    return false;
  }

  // The level's targets as a player reads them off the target cards: each card's picture, drawn, matched to the
  // kinds lying in the scene by their pictures, and the count written on it. The cards are read once they have
  // turned to their faces; false until then (the bot waits), and a failure for a card that shows no item.
  bool ReadTargets(std::map<int32_t, int32_t>& wanted) {
    UIWindow* hud = UIManager::Instance()->GetOpenedWindowByPath(UITMatchMainController::Path);
    auto* content = hud ? hud->transform()->Find("Root/TaskGroup/Content") : nullptr;
    if (!content) return false;
    if (!m_TargetsRead) {
      std::vector<engine::GameObject*> cards;
      for (int32_t i = 0; i < content->childCount(); ++i) {
        auto* card = content->GetChild(i)->gameObject();
        if (!card->activeSelf() || card->name.find("TaskItem") != 0) continue;
        auto* back = card->transform()->Find("BackBg");
        if (back && back->gameObject()->activeSelf()) return false;  // still turning
        cards.push_back(card);
      }
      if (cards.empty()) return false;
      engine::DrawList::Main().Build();
      for (size_t i = 0; i < cards.size(); ++i) {
        auto* iconAt = cards[i]->transform()->Find("Icon");
        auto icon = iconAt ? iconAt->gameObject()->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
        std::shared_ptr<engine::Sprite> picture = icon ? icon->sprite() : nullptr;
        if (!picture || !Drawn(*picture)) {
          Fail(fmt::format("target card {} shows no picture ({})", i + 1,
                           !picture ? "none set" : !picture->texture ? "a placeholder without art" : "not drawn"));
          return false;
        }
        int32_t id = 0;
        for (const auto& item : TMatchItemSystem::Instance()->Items()) {
          auto look = item->Obj() ? item->Obj()->GetComponentInChildren<engine::SpriteRenderer>() : engine::Ref<engine::SpriteRenderer>();
          if (look && look->sprite && look->sprite->texture == picture->texture &&
              look->sprite->textureRect().x == picture->textureRect().x && look->sprite->textureRect().y == picture->textureRect().y) {
            id = item->Id();
            break;
          }
        }
        if (!id) {
          Fail(fmt::format("target card {} shows no kind of the level", i + 1));
          return false;
        }
        m_Cards.push_back({engine::Ref<engine::GameObject>(cards[i]), id});
      }
      m_TargetsRead = true;
    }
    for (const auto& [card, id] : m_Cards) {
      if (!card || !card->activeInHierarchy()) continue;
      auto* at = card->transform()->Find("Text");
      auto text = at ? at->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
      wanted[id] += text ? std::atoi(text->text().c_str()) : 0;
    }
    return true;
  }

  // A tap on the booster bar's broom (sends the tray back), else its magnet, else its windmill, the first the player
  // holds and has unlocked; false when none can be used.
  bool UseBooster() {
    struct Bar {
      const char* name;
      int32_t item;
    } bar[] = {{"Broom", 50011}, {"Adsorb", 50010}, {"Fan", 50012}};
    for (const Bar& b : bar) {
      const std::string path = std::string("Root/PropGroup/Prop/Viewport/Content/") + b.name;
      const int32_t held = ItemModel::Instance()->GetNum(b.item);
      if (held < 1 || m_Refused.count(b.item) || !ButtonPoint(UITMatchMainController::Path, path + "/Normal")) continue;
      if (m_Frames - m_LastBooster < 180) return true;  // the last one is still at work
      // A booster that took no charge at its last tap cannot act now: the level goes on without it.
      if (m_LastBoosterItem == b.item && m_LastBoosterHeld == held) {
        m_Refused.insert(b.item);
        continue;
      }
      if (auto at = ButtonPoint(UITMatchMainController::Path, path); at && TapAt(*at)) {
        m_LastBooster = m_Frames;
        m_LastBoosterItem = b.item;
        m_LastBoosterHeld = held;
        return true;
      }
    }
    return false;
  }

  void PlayItems(int64_t frame, size_t& nextReplay) {
    if (m_Replay) {
      if (nextReplay < m_Replay->size() && (*m_Replay)[nextReplay].frame == frame) {
        const BotTap& t = (*m_Replay)[nextReplay++];
        m_Run.taps.push_back(t);
        engine::testing::Tap(engine::Vector2(static_cast<float>(t.x), static_cast<float>(t.y)));
        m_LastTap = m_Frames;
      } else if (nextReplay == m_Replay->size() && frame > (m_Replay->empty() ? 0 : m_Replay->back().frame) + 60 * 30) {
        Fail("the replay's taps ran out before the level ended");
      }
      return;
    }
    if (m_Frames - m_LastTap < 6) return;
    // The level takes taps: no popup over it, and the last tapped item has landed.
    if (TMatchSystem::LevelController->LevelStateData().pause) return;
    std::vector<int32_t> tray;
    for (const auto& slot : TMatchCollectorSystem::Instance()->CollectItems())
      if (slot && slot->OperState() != OperStateType::Triple) {
        if (slot->OperState() == OperStateType::SceneToCollectore) return;
        tray.push_back(slot->Id());
      }
    std::map<int32_t, int32_t> wanted;
    if (!ReadTargets(wanted)) return;
    const std::vector<TMatchPick> picks = Pickable(wanted);
    const std::optional<size_t> pick = m_Bot.Choose(tray, picks);
    if (!pick) return;
    // A tray one short of full takes only a triple's third; short of one, a booster of the bar makes room, as a
    // player would reach for it.
    if (tray.size() >= 6 && !picks[*pick].booster &&
        std::count(tray.begin(), tray.end(), picks[*pick].id) % 3 != 2 && UseBooster())
      return;
    const engine::Vector2 at = picks[*pick].screen;
    m_Run.taps.push_back({frame, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)});
    engine::testing::Tap(at);
    m_LastTap = m_Frames;
  }

  std::function<void()> m_Frame;
  TMatchBotLimits m_Limits;
  const std::vector<BotTap>* m_Replay;
  TMatchLevelStep m_LevelStep;
  std::vector<std::string> m_Boosts;
  TMatchPlayerBot m_Bot;
  TMatchRun m_Run;
  int64_t m_Frames = 0;  // frames of the run, lobby to lobby
  std::string m_Errors;
  int64_t m_LastTap = -1000, m_LastWindowTap = -1000, m_GuideSince = -1;
  bool m_TargetsRead = false;
  int64_t m_InLobbySince = -1;
  int64_t m_LastBooster = -1000;
  int32_t m_LastBoosterItem = 0, m_LastBoosterHeld = 0;
  std::set<int32_t> m_Refused;
  std::string m_SeenWindow;
  int64_t m_SeenSince = 0;
  int64_t m_BoostSince = -1;
  std::vector<std::pair<engine::Ref<engine::GameObject>, int32_t>> m_Cards;
};

}  // namespace halvory::testing
