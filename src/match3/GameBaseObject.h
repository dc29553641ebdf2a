// The board pieces as the board engine needs them: state, cell, id and the drop path of movable pieces.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "match3/BlockType.h"
#include "match3/MatchLayoutJson.h"

namespace MatchGame {

class MatchGameMain;

enum class GameBaseObjectCurrentState : int32_t {
  None = 0,
  Normal = 1,
  Disappearing = 2,
  Moving = 3,
  PendingMove = 4,
  Smashing = 5,
  Delay = 6,
  Wait = 7,
  Combing = 8,
  Appearing = 9,
  Discard = 10,
};

enum class GameBaseObjectAppearState : int32_t { Hold = 0, Appear = 1 };

class GameBaseObject {
 public:
  explicit GameBaseObject(BlockType type) : ObjectType(type), BlockType_(type) {}
  virtual ~GameBaseObject() = default;

  BlockType ObjectType;
  BlockType BlockType_;  // the pre-level item placement may change it
  GameBaseObjectCurrentState CurState = GameBaseObjectCurrentState::Normal;
  int32_t ID = 0;
  int32_t BoardPosX = 0, BoardPosY = 0;
  int32_t connectNum = 1;
  bool isWinPreItemPos = false;
  bool InMask = false;
  bool Visible = true;
  engine::Ref<engine::GameObject> View;  // the scene object, when the factory made one

  bool IsAlive() const { return m_Alive; }
  void SetAlive(bool a) { m_Alive = a; }
  void SetID(int32_t id) { ID = id; }
  void SetInMask(bool in) { InMask = in; }
  virtual bool IsMoveable() const { return false; }
  std::string BoardPosStr() const { return std::to_string(BoardPosX) + "_" + std::to_string(BoardPosY); }

  // Places the piece and files it on the cells it covers.
  virtual void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps);
  // One logic frame.
  virtual void GameUpdate(MatchGameMain&) {}
  // After every piece ran its logic frame.
  virtual void FrameEnd(MatchGameMain&) {}
  // Moves what is drawn towards the logic position, in rendered time.
  virtual void UpdateRenderPos(float) {}
  // Whether the piece joins a same-colour group now.
  virtual bool CanAggregate() const { return false; }
  // The player tapped it.
  virtual void OnTapped(MatchGameMain&) {}
  // Taken by a blast: with no destination it disappears in place, else it merges into dest's cell.
  virtual void Match(MatchGameMain&, GameBaseObject*) {}
  // Leaves the cells it occupies or waits for, before it is recycled.
  virtual void ReleaseBoardBlocks(MatchGameMain& main);
  void PlayAni(const char* name) { LastAni = name; }
  // For log lines: the scene object's name, or the type and id.
  std::string Name() const;
  const char* LastAni = "";

  // Move paths built a cell at a time (the one-call pull); pieces that do not fall ignore them.
  virtual void ResetMoveDis() {}
  virtual void AddMovePath(int32_t, int32_t) {}
  virtual void AddExtraGenDis(int32_t) {}
  virtual void BeginMove(MatchGameMain&) {}

  // What the board's searches and combinations ask of a piece; the piece classes override them.
  // The goal progress a hit by special bt fired from (ox, oy) would make here.
  virtual float SimItemResult(BlockType, int32_t, int32_t, bool) { return 0.0f; }
  // Where a fly aims to hit this piece.
  virtual engine::Vector3 GetFlyToPos() const;
  // Hits the piece still needs.
  virtual int32_t GetCurSmashLevel() const { return 1; }
  // Leaves the board at once; only specials allow it.
  virtual void ForceRelease(MatchGameMain& main);
  virtual void OnSmashed(MatchGameMain&, int32_t, BlockType) {}
  // A display move towards (x, y, z); pieces that cannot move ignore it.
  virtual void SetPos(float, float, float) {}
  // Fires a special now (the end-of-level bonus).
  virtual void ManualActive(MatchGameMain&) {}
  // Back to full strength after a spread reached it again.
  virtual void ResetFullBlood() { PlayAni("Generate"); }
  engine::Vector3 DrawPos;  // where the piece is drawn, in board units
  int32_t ShelfID = 0;   // wine shelf parts: the shelf they belong to
  bool IsClear = false;  // wine shelf parts: cleared

 protected:
  bool m_Alive = false;
};

// Marks a scene object as carrying a piece's logic; the factory pools a scene object only once this is gone.
class GameBaseObjectLogic : public engine::Component {
 public:
  GameBaseObject* Piece = nullptr;
};

// A single-cell piece that falls: plain colours and specials.
class GameMoveableItemOne : public GameBaseObject {
 public:
  using GameBaseObject::GameBaseObject;
  bool IsMoveable() const override { return true; }

  // Builds the path downwards from where the piece is and starts the move; see the board cell for the rules.
  void TryDrop(MatchGameMain& main, bool is_straight);
  bool IsMoveDone() const { return m_NextStep >= m_Path.size(); }
  void SetGenPos(int32_t x, int32_t y) { m_GenPos = {x, y}; }
  void SetXY(int32_t x, int32_t y) {
    BoardPosX = x;
    BoardPosY = y;
  }
  void SetPos(float x, float y, float z) override;
  void GameUpdate(MatchGameMain& main) override;
  const std::vector<std::pair<int32_t, int32_t>>& Path() const { return m_Path; }
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  engine::Vector3 GetFlyToPos() const override {
    return engine::Vector3(static_cast<float>(BoardPosX), static_cast<float>(BoardPosY), 0.0f);
  }

  void ResetMoveDis() override;
  void AddMovePath(int32_t x, int32_t y) override { m_Path.emplace_back(x, y); }
  // Generated pieces queued behind others start this many cells further back.
  void AddExtraGenDis(int32_t dis) override { m_ExtraGenDis += dis; }
  // Starts the move along the path as built; every cell on it holds one slope lock until passed.
  void BeginMove(MatchGameMain& main) override;

 private:
  std::vector<std::pair<int32_t, int32_t>> m_Path;
  size_t m_NextStep = 0;
  float m_Progress = 0;
  int32_t m_Fallen = 0;
  int32_t m_ExtraGenDis = 0;
  std::pair<int32_t, int32_t> m_GenPos{0, 0};
};

class GameMatchItem : public GameMoveableItemOne {
 public:
  using GameMoveableItemOne::GameMoveableItemOne;

  int32_t AggCount = 1;
  int32_t AggParam = 0;
  std::vector<BlockType> GenTypes;
  std::vector<int32_t> GenCounts;
  std::vector<int32_t> GenParam;

  bool CanAggregate() const override { return CurState == GameBaseObjectCurrentState::Normal; }
  // The group size and parameter; fills the specials the group would make.
  void OnAggregated(int32_t count, int32_t param);
  void OnTapped(MatchGameMain& main) override;
  void Match(MatchGameMain& main, GameBaseObject* dest) override;
  // The ground look under the piece: flower ground, or grass (the grass may be none).
  void ShowWhiteGrass() { GroundLook = "white"; }
  void ShowGreenGrass(GameBaseObject*) { GroundLook = "green"; }
  const char* GroundLook = "";
};

// Anything that stays where the layout put it until later game rules remove it.
class GameObstacle : public GameBaseObject {
 public:
  using GameBaseObject::GameBaseObject;
  // Without a class of its own an obstacle has no appear animation to wait for.
  void GameUpdate(MatchGameMain&) override {
    if (CurState == GameBaseObjectCurrentState::Appearing) CurState = GameBaseObjectCurrentState::Normal;
  }
  // Ground pieces are struck on their own cell.
  engine::Vector3 GetFlyToPos() const override {
    return engine::Vector3(static_cast<float>(BoardPosX), static_cast<float>(BoardPosY), 0.0f);
  }
};

// The gravity search's "blocked" answer.
class DummyGameBaseObject : public GameBaseObject {
 public:
  DummyGameBaseObject() : GameBaseObject(BlockType::Dummy) {}
};

}  // namespace MatchGame
