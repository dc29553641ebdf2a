// A player at home who spends the stars on the room's nodes and chests through the room's list, its bubbles,
// purchase panel and choice row, every tap chosen from the screen's objects, and moves on the windows a level,
// a finished room and the next room bring up.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/FirstHourPlayer.h"
#include "support/GameProcess.h"

namespace halvory::testing::firsthour {

// The windows a finished room, its chest and the next room bring up, each moved on by its button; the last
// three take the player into the next room.
inline constexpr const char* kMoveOn[] = {
    // A reward's "tap to continue" (a chest's, a mission's, a grant's).
    "(Clone)/Root/TapButton",
    "(Clone)/Root/TapGroup",
    // The next room: unlocked, its resources fetched, then entered.
    "UINewArea (Clone)/Root/MiddleGroup/ButtonUnlock",
    "UIDownLoading (Clone)/Root/Middle/DownLoadButton",
    "UIDownLoadFinish (Clone)/Root/ButtonOk",
};
inline constexpr size_t kNextRoomSteps = 3;

// The room home shows, as the dump tells it: its resource id, the host layer in view and each node owned.
struct RoomShown {
  int32_t res = 0, layer = 0;
  std::map<int32_t, const ScreenObject*> nodes;  // "decor" objects by node
};
inline RoomShown RoomOf(const Screen& s) {
  RoomShown r;
  for (const ScreenObject& o : s.objects) {
    if (o.kind == "room") r.res = o.size, r.layer = Number(o.text).value_or(0);
    if (o.kind == "decor") r.nodes[o.size] = &o;
  }
  return r;
}

// The node a list row ("ArtItemNormal<id>") or a room bubble ("FurniturePointButton_<id>") stands for.
inline int32_t NodeOfPath(const std::string& path) {
  for (const char* mark : {"ArtItemNormal", "FurniturePointButton_"})
    if (size_t at = path.find(mark); at != std::string::npos) return Number(path.substr(at + std::string(mark).size())).value_or(0);
  return 0;
}

struct Decorator {
  GameProcess& game;
  Player& player;
  // Once the room is finished, its button and windows lead into the next room; false stays in the room.
  bool nextRoom = true;
  std::mt19937 draw{5};
  int32_t bought = 0, chests = 0, layers = 0, nextRooms = 0, videos = 0, continues = 0, retries = 0, shopsClosed = 0, boosters = 0;
  bool shortOfDiamonds = false;  // the shop came up for a continue: the level is given up
  // List entries and bubbles whose tap took no star (an owned host's way into its layer, a node the stars fell
  // short of), with the stars home showed then: they are tried again once the stars are different.
  std::map<std::string, int32_t> refused{};
  // Each node bought: the item home drew for it once it was placed and the host layer it was bought in; a
  // purchase whose item was not drawn is a fault.
  struct Bought {
    std::string item;
    int32_t layer = 0;
  };
  std::map<int32_t, Bought> nodes{};
  std::vector<std::string> faults{};
  std::string log{};

  bool Tap(const ScreenObject& o, int frames = 60) {
    log += "tap " + o.path.substr(o.path.find("UIWindowRoot/") == std::string::npos ? 0 : o.path.find("UIWindowRoot/") + 13) + "\n";
    game.Tap(o.cx(), o.cy());
    return game.Frames(frames);
  }
  // The first top button of `window` whose path ends with one of `ends`.
  static const ScreenObject* ButtonOf(const Screen& s, const std::string& window, std::initializer_list<const char*> ends) {
    for (const char* end : ends)
      if (const ScreenObject* b = s.Button(window + " (Clone)/" + end)) return b;
    return nullptr;
  }

  // Moves on a window the player does not handle: a reward's, a new room's, a lost level's, or a shop or offer
  // the player does not buy from.
  bool MoveOn(const Screen& s) {
    // Lost: the boosters the player holds go along on the next try.
    for (const char* booster : {"ButtonRocker", "ButtonBomb", "ButtonCube"}) {
      const std::string at = fmt::format("UIMatchDefeat (Clone)/Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/{}", booster);
      const ScreenObject* count = s.Text(at + "/CountGroup/Text");
      if (const ScreenObject* b = s.Button(at); b && count && Number(count->text).value_or(0) > 0) {
        ++boosters;
        return Tap(*b, 20);
      }
    }
    for (size_t i = 0; i < std::size(kMoveOn); ++i)
      if (const ScreenObject* b = s.Button(kMoveOn[i]); b && (nextRoom || i + kNextRoomSteps < std::size(kMoveOn)))
        return Tap(*b);
    // Out of moves: five more for diamonds. Short of them the shop opens, which the player closes, and then
    // gives the level up (the window's close first points at the missing targets, then offers a video, then
    // gives up) and tries again on a life.
    if (const ScreenObject* close = ButtonOf(s, "UIMatchContinue", {"Root/UIBgNormal/ButtonClose", "Root/UIBgHard/ButtonClose",
                                                                    "Root/UIBgSuperHard/ButtonClose"})) {
      const ScreenObject* buy = s.Button("UIMatchContinue (Clone)/Root/MiddleGroup/ButtonBuy");
      if (buy && !shortOfDiamonds) {
        ++continues;
        return Tap(*buy);
      }
      return Tap(*close);
    }
    if (const ScreenObject* retry = s.Button("UIMatchDefeat (Clone)/Root/MiddleGroup/ButtonTryAgain")) {
      shortOfDiamonds = false;
      ++retries;
      return Tap(*retry);
    }
    // Out of lives: a life for a video watched to its end on the desktop ad network, or refilled while the
    // diamonds pay, else the window is closed.
    if (const ScreenObject* free = s.Button("UIMoreLives (Clone)/Root1/MiddleGroup/ButtonFree")) {
      ++videos;
      return Tap(*free) && game.Frames(60 * 17);
    }
    for (const char* root : {"Root1", "Root2"}) {
      const std::string at = fmt::format("UIMoreLives (Clone)/{}/MiddleGroup/ButtonRefill", root);
      const ScreenObject* refill = s.Button(at);
      const ScreenObject* price = s.Text(at + "/TextCount");
      const ScreenObject* purse = s.Text("UIMoreLives (Clone)/CurrencyBarDiamondGroup/Text");
      if (refill && price && purse && Number(purse->text).value_or(0) >= Number(price->text).value_or(1 << 30))
        return Tap(*refill);
    }
    for (const char* popup : {"UIShop (Clone)/Root/ButtonClose", "UIRVShop (Clone)/Root/ButtonClose",
                              "UIRateUs (Clone)/Root/CloseButton", "UILikeUs (Clone)/Root/LaterButton",
                              "UIRoomDecorFinish (Clone)/ButtonClose",
                              "UIMoreLives (Clone)/Root1/BgPopupCommonBig/ButtonClose",
                              "UIMoreLives (Clone)/Root2/BgPopupCommonMedium/ButtonClose"})
      if (const ScreenObject* b = s.Button(popup)) {
        // The shop over a level came for a continue the diamonds do not pay.
        if (std::string(popup).rfind("UIShop", 0) == 0) {
          ++shopsClosed;
          shortOfDiamonds = s.Text("TopGroup/MovesGroup/Text") != nullptr;
        }
        return Tap(*b);
      }
    return false;
  }
  // One step of play with the windows above handled; false when the game is gone.
  bool Step() {
    auto s = game.Dump();
    if (!s) return false;
    return MoveOn(*s) || player.Step() != Player::Did::Lost;
  }
  bool Refused(const std::string& path, int32_t stars) const {
    auto it = refused.find(path);
    return it != refused.end() && it->second == stars;
  }

  // At home: buys every node the stars pay for from the room's list, opens its chests; false when stuck.
  bool Spend() {
    for (int round = 0; round < 40; ++round) {
      auto home = player.SettledHome();
      if (!home) return true;  // something else is up: the player handles it
      log += "home " + home->Describe() + "\n";
      auto s = game.Dump();
      if (!s) return false;
      const ScreenObject* area = s->Button("BottomButtonGroup/ButtonArea/Root");
      // A finished room's button offers the next room: unlocked, fetched and entered through its windows.
      if (const ScreenObject* next = area ? nullptr : s->Button("BottomButtonGroup/ButtonArea/RootUnlock")) {
        if (!nextRoom) return true;
        ++nextRooms;
        return Tap(*next) && Settle();
      }
      if (!area || !Tap(*area)) return false;
      s = game.Dump();
      if (!s) return false;
      // A finished room's button offers the next room instead of the list.
      if (s->Text("UINewArea (Clone)/Root/MiddleGroup/NameGroup/TextName")) {
        if (!nextRoom) return true;
        if (!Settle()) return false;
        continue;
      }
      const int32_t stars = Number(home->stars).value_or(0);
      // An unlocked chest first, then a node the stars pay for.
      const ScreenObject* pick = nullptr;
      for (const char* end : {"/ButtonOpen", "/ButtonBuy"})
        for (const ScreenObject& o : s->objects) {
          const std::string e = end;
          if (pick || o.kind == "text" || !o.top || !o.on || o.path.find("/ArtItem") == std::string::npos ||
              o.path.size() < e.size() || o.path.compare(o.path.size() - e.size(), e.size(), e) != 0)
            continue;
          const ScreenObject* price = s->Text(o.path.substr(o.path.find("UIRoomDecor")) + "/TextMoney");
          // A chest's number is the keys it still waits for; a node's its price in stars, and an owned host's
          // button, the way into its layer, has no number.
          if (Refused(o.path, stars)) continue;
          if (e == "/ButtonOpen" ? !price : price && (!Number(price->text) || *Number(price->text) <= stars)) pick = &o;
        }
      if (pick && pick->path.find("/ButtonOpen") != std::string::npos) ++chests;
      std::optional<Screen> atHome;
      if (!pick) {
        const ScreenObject* close = s->Button("UIRoomDecor (Clone)/Root/BgPopupCommonBig/ButtonClose");
        if (!close || !Tap(*close)) return false;
        atHome = game.Dump();
        if (!atHome) return false;
        // Inside a host's layer with nothing left there: back to the room, whose list goes on.
        if (const ScreenObject* leave = atHome->Button("UIMainGroup (Clone)/Root/EnterGroup/PlaceBg")) {
          ++layers;
          if (!Tap(*leave, 90)) return false;
          continue;
        }
        // A node of several prices is sold by its own bubble in the room, not by the list.
        for (const ScreenObject& o : atHome->objects)
          if (!pick && o.kind != "text" && o.top && o.on && o.path.find("/FurniturePointButton_") != std::string::npos &&
              !Refused(o.path, stars))
            pick = &o;
        if (!pick) return true;
      }
      const bool node = pick->path.find("/ButtonBuy") != std::string::npos ||
                        pick->path.find("/FurniturePointButton_") != std::string::npos;
      const std::string picked = pick->path;
      if (!Tap(*pick, 90)) return false;
      if (node) {
        // The camera moves to the node before its choices take taps; a story may play first, and a node
        // of one look is placed without any.
        std::vector<const ScreenObject*> choices;
        bool placed = false;
        for (int i = 0; i < 30 && choices.empty() && !placed; ++i) {
          s = game.Dump();
          if (!s) return false;
          for (const ScreenObject& o : s->objects)
            if (o.kind != "text" && o.top && o.on && o.path.find("FurnituresLayout/FurnitureItem") != std::string::npos)
              choices.push_back(&o);
          if (!choices.empty()) break;
          // Short of stars for the node the list points at: its message box sends the player to a level.
          if (const ScreenObject* play = s->Button("UIMsgBoxWithTexture (Clone)/Root/ConfirmButton")) {
            refused[picked] = stars;
            return Tap(*play);
          }
          // The list may point at the node's bubble in the room, whose panel buys it.
          const ScreenObject* next = s->Button("BuyGroup/BuyButton");
          for (const ScreenObject& o : s->objects)
            if (!next && o.kind != "text" && o.top && o.on && o.path.find("/FurniturePointButton_") != std::string::npos)
              next = &o;
          if (next) {
            if (!Tap(*next, 60)) return false;
            continue;
          }
          placed = s->Button("BottomButtonGroup/ButtonLevel/Root");
          if (!placed && player.Step() == Player::Did::Lost) return false;
        }
        if (!placed) {
          if (choices.empty()) return false;
          if (!Tap(*choices[draw() % choices.size()], 30)) return false;
          s = game.Dump();
          const ScreenObject* sure = s ? s->Button("SureSelectButton/SureSelectButton") : nullptr;
          if (!sure || !Tap(*sure, 90)) return false;
        }
      }
      if (!Settle()) return false;
      if (node && !Record(picked, *home)) refused[picked] = stars;
    }
    return true;
  }
  // Before a restart: the nodes home draws that this player did not buy itself (a guided purchase, a node given
  // along with another) join those bought, at the layer in view; an owned node that is drawn nowhere is a fault.
  void TakeInTheRoom() {
    auto s = game.Dump();
    if (!s) return;
    const RoomShown room = RoomOf(*s);
    for (const auto& [id, o] : room.nodes) {
      if (nodes.count(id)) continue;
      if (o->text == "drawn")
        nodes[id] = {o->path, room.layer};
      else if (room.layer == 0)
        faults.push_back(fmt::format("owned node {} is not drawn", id));
    }
  }
  // After a node's taps: a purchase when home's stars fell. The node's item is then drawn where it was bought,
  // and is kept with that layer; false when nothing was bought (an owned host's way into its layer).
  bool Record(const std::string& picked, const Home& before) {
    // The windows a purchase brings (a chest's, a finished room's) are moved on, but no level is started.
    std::optional<Home> after;
    for (int i = 0; i < 40 && !after; ++i) {
      auto now = game.Dump();
      if (!now) return true;
      if (MoveOn(*now)) continue;
      after = player.SettledHome();
      if (!after && !game.Frames(30)) return true;
    }
    auto s = game.Dump();
    if (!s) return true;
    if (!after) {
      faults.push_back("home does not settle after the taps on " + picked + "\n" + Shown(game));
      return true;
    }
    if (Number(after->stars).value_or(0) >= Number(before.stars).value_or(0)) return false;
    ++bought;
    const int32_t id = NodeOfPath(picked);
    const RoomShown room = RoomOf(*s);
    auto drawn = room.nodes.find(id);
    if (drawn == room.nodes.end() || drawn->second->text != "drawn")
      faults.push_back(fmt::format("node {} bought at {} is not drawn", id, after->Describe()));
    nodes[id] = {drawn == room.nodes.end() ? "" : drawn->second->path, room.layer};
    log += fmt::format("bought {} as {} in layer {}\n", id, nodes[id].item, room.layer);
    return true;
  }
  // Stories, rewards and a new room's windows until home stands still again.
  bool Settle() {
    for (int i = 0; i < 120; ++i) {
      auto now = game.Dump();
      if (!now) return false;
      if (now->Button("BottomButtonGroup/ButtonLevel/Root") && player.SettledHome()) return true;
      if (!MoveOn(*now) && player.Step() == Player::Did::Lost) return false;
    }
    return true;
  }

  // Home with its level button on top and its room drawn, the windows that come up moved on, no level started;
  // none when it does not come to that.
  std::optional<Screen> HomeAtRest() {
    for (int i = 0; i < 60; ++i) {
      auto now = game.Dump();
      if (!now) return std::nullopt;
      if (MoveOn(*now)) continue;
      if (now->Button("BottomButtonGroup/ButtonLevel/Root") && RoomOf(*now).res) {
        if (!game.Frames(60)) return std::nullopt;
        auto again = game.Dump();
        if (again && again->Button("BottomButtonGroup/ButtonLevel/Root") && RoomOf(*again).res == RoomOf(*now).res) return again;
        continue;
      }
      if (!game.Frames(30)) return std::nullopt;
    }
    return std::nullopt;
  }
  // Home as a restarted game shows it, against what was bought: each node holds the item it was given and
  // draws it, in the layer in view or, with `enterLayers`, in the host layer it was bought in, which the
  // host's list row takes the player into. One line per node that is not so.
  std::string CheckBoughtDrawn(bool enterLayers) {
    auto s = HomeAtRest();
    if (!s) return "home does not come up";
    RoomShown room = RoomOf(*s);
    // A finished room opens the next at the next start, which home then shows: the finished one is entered
    // again from the page bar's room list.
    const int32_t res = nodes.empty() ? 0 : nodes.begin()->first / 100;
    if (res && room.res != res) {
      const ScreenObject* rooms = s->Button("BottomGroup/ButtonGroup/ButtonArea");
      if (!rooms || !Tap(*rooms) || !(s = game.Dump())) return "the room list does not open";
      // The finished room is the one the list marks completed.
      const ScreenObject* enter = nullptr;
      for (const ScreenObject& o : s->objects)
        if (o.kind == "text" && o.path.find("UIChooseRoom") != std::string::npos && o.path.find("/CompletedGroup/Text") != std::string::npos) {
          const std::string entry = o.path.substr(0, o.path.find("/NormalGroup/")) + "/NormalGroup/ButtonView/Root";
          if (const ScreenObject* b = s->Button(entry)) enter = b;
        }
      if (!enter || !Tap(*enter, 120) || !(s = HomeAtRest())) return "the finished room is not entered again";
      room = RoomOf(*s);
      if (room.res != res) return fmt::format("home shows room {}, not {}", room.res, res);
    }
    std::string out;
    std::map<int32_t, std::string> seen;  // how each node showed where it was last looked at
    std::set<int32_t> pending;
    for (const auto& [id, b] : nodes) pending.insert(id);
    const auto look = [&] {
      for (auto it = pending.begin(); it != pending.end();) {
        auto shown = room.nodes.find(*it);
        const bool ok = shown != room.nodes.end() && shown->second->text == "drawn" && shown->second->path == nodes[*it].item;
        seen[*it] = shown == room.nodes.end() ? "not owned"
                                              : fmt::format("{} ({}) in layer {}", shown->second->path, shown->second->text, room.layer);
        it = ok ? pending.erase(it) : std::next(it);
      }
    };
    look();
    for (auto& [id, o] : room.nodes) log += fmt::format("restart: layer {} node {} {} {}\n", room.layer, id, o->text, o->path);
    std::set<int32_t> layers;
    for (int32_t id : pending) layers.insert(nodes[id].layer);
    for (int32_t layer : layers) {
      if (!enterLayers || layer == room.layer) continue;
      // The owned host's row, the one whose button names no price, takes the player into its layer.
      const ScreenObject* area = s->Button("BottomButtonGroup/ButtonArea/Root");
      if (!area || !Tap(*area) || !(s = game.Dump())) return out + "the room's list does not open\n";
      const ScreenObject* host = nullptr;
      for (const ScreenObject& o : s->objects) {
        if (host || o.kind == "text" || !o.top || !o.on || o.path.find("/ArtItemNormal") == std::string::npos ||
            o.path.size() < 10 || o.path.compare(o.path.size() - 10, 10, "/ButtonBuy") != 0)
          continue;
        const ScreenObject* price = s->Text(o.path.substr(o.path.find("UIRoomDecor")) + "/TextMoney");
        if (!price || !Number(price->text)) host = &o;
      }
      if (!host) return out + "the room's list has no row into a host's layer\n" + Shown(game);
      if (!Tap(*host, 90) || !(s = HomeAtRest())) return out + "home does not come up in the host's layer\n" + Shown(game);
      room = RoomOf(*s);
      if (room.layer != layer) out += fmt::format("the host's row leads into layer {}, not {}\n", room.layer, layer);
      look();
    }
    for (int32_t id : pending)
      if (enterLayers || nodes[id].layer == room.layer)
        out += fmt::format("node {} bought as {} in layer {} shows {}\n", id, nodes[id].item, nodes[id].layer, seen[id]);
    return out;
  }
};

}  // namespace halvory::testing::firsthour
