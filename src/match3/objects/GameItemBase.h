// What the five specials share: their rank when two combine, the glide of one special into another, the
// ready-to-fire state a light ball leaves them in, and the two ways other code sets them off.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/GameBaseObject.h"

namespace MatchGame {

class BoardBlock;

// The pieces a blast hit in each cell (match layer or below), so that a piece that drops in later is told
// apart. Flat and reserved once: a blast allocates nothing per frame.
class SmashItemRecord {
 public:
  SmashItemRecord() { m_Entries.reserve(96); }
  void Clear() { m_Entries.clear(); }
  // Kept only for a piece on the match layer or below (what a later arrival can replace).
  void AddHit(int32_t x, int32_t y, int32_t id, BlockType type);
  bool HasList(int32_t x, int32_t y) const;
  bool Contains(int32_t x, int32_t y, int32_t id) const;
  // The match-layer piece of a cell hit before that has arrived since, or null.
  GameBaseObject* NewcomerAt(MatchGameMain& main, int32_t x, int32_t y) const;

 private:
  struct Entry {
    int32_t x, y, id;
  };
  std::vector<Entry> m_Entries;
};

class GameItemBase : public GameMoveableItemOne {
 public:
  explicit GameItemBase(BlockType type) : GameMoveableItemOne(type) {}

  // Rank when specials combine: the higher one wins. Each class sets it once.
  int32_t ConnectThreshold = 0;

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  // A fall begins: the cross-shaped tap mask centred here has nothing left to point at.
  void OnBeginMove(MatchGameMain& main) override;

  // Glides into dest over DisappearFrame logic frames, then fires with it (do_active) or vanishes.
  void CombineTo(MatchGameMain& main, GameBaseObject* dest, bool do_active, std::function<void()> active_cb);
  // The end of a glide started with do_active; only specials that fire from their partner's cell take it.
  virtual void OnCombineActive(MatchGameMain& main, GameBaseObject* dest_obj, std::function<void()> acb);
  // Left waiting by a light ball, which sets it off later with Wait2Active.
  void Ready4Activate();
  virtual void Wait2Active(MatchGameMain&) {}
  // A tapped fly, rocket or bomb with its partner (itself: alone); one step is spent.
  void OnSelUse(MatchGameMain& main, GameBaseObject* partner);
  // Fired without a tap and without costing a step (the end-of-level bonus).
  void ManualActive(MatchGameMain&) override {}
  // Leaves its cell and the board at once.
  void ForceRelease(MatchGameMain& main) override;

  static const char* StateName(GameBaseObjectCurrentState s);

 protected:
  // The piece's slot in its own cell, when it holds one.
  void FreeOwnSlot(MatchGameMain& main);
  // The counted cell locks a firing special holds, each given back once.
  void LockCell(BoardBlock* bb, const char* holder);
  void UnlockCells(const char* holder);
  // Taken over by another piece, a special only ever leaves: any other state logs "Not Allow Set {kind} {state}".
  void SetDisappearingOnly(GameBaseObjectCurrentState s, const char* kind);
  // Runs f(board, piece) after frames logic frames, unless it has left the board or the board was rebuilt.
  template <typename Self, typename F>
  static void AfterFrames(MatchGameMain& main, Self* self, int32_t frames, F f);

  std::vector<BoardBlock*> m_LockBlocks;
  MatchGameMain* m_Main = nullptr;  // the board the piece was placed on

 private:
  void UpdateCombing(MatchGameMain& main);

  engine::Vector3 m_CombineStart{0, 0, 0};
  engine::Vector3 m_CombineEnd{0, 0, 0};
  int32_t m_CombineDest = 0;  // the partner by id: it may leave the board first
  bool m_CombineActive = false;
  int32_t m_CombineFrameCount = 0;
  std::function<void()> m_ActiveCB;
};

template <typename Self, typename F>
void GameItemBase::AfterFrames(MatchGameMain& main, Self* self, int32_t frames, F f) {
  MatchGameMain* board = &main;
  main.DelayCallOn(*self, frames, [board, f](GameBaseObject& p) {
    if (auto* live = dynamic_cast<Self*>(&p)) f(*board, *live);
  });
}

}  // namespace MatchGame
