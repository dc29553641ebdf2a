// The base of everything on the board: identity, state, the smoothing of the drawn position between logic
// frames and the default answer of every hook.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/media/Animator.h"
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
  virtual ~GameBaseObject();

  BlockType ObjectType;
  BlockType BlockType_;  // the pre-level item placement may change it
  GameBaseObjectCurrentState CurState = GameBaseObjectCurrentState::Normal;
  int32_t ID = 0;
  // The logic cell; pieces keep it current as they fall or are placed.
  int32_t BoardPosX = 0, BoardPosY = 0;
  int32_t connectNum = 1;
  bool isWinPreItemPos = false;
  bool InMask = false;
  bool Visible = true;
  engine::Ref<engine::GameObject> View;  // the scene object, when the factory made one
  engine::Ref<engine::Animator> m_Ani;   // the template's animator, when it has one

  bool IsAlive() const { return m_Alive; }
  void SetAlive(bool a) { m_Alive = a; }
  void SetID(int32_t id) { ID = id; }
  bool IsMoveable() const { return m_Moveable; }
  virtual int32_t GetBoardPosX() const { return BoardPosX; }
  virtual int32_t GetBoardPosY() const { return BoardPosY; }
  std::string BoardPosStr() const { return std::to_string(GetBoardPosX()) + "_" + std::to_string(GetBoardPosY()); }

  // Right after creation, once the animator is fetched.
  virtual void _Awake() {}
  // Before the first drawn frame.
  virtual void _Start() {}
  // Every drawn frame: runs _Start once, then the smoothing.
  void DrawFrame(float dt);
  // Places the piece and files it on the cells it covers.
  virtual void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps);
  // One logic frame.
  virtual void GameUpdate(MatchGameMain&) {}
  // After every piece ran its logic frame.
  virtual void FrameEnd(MatchGameMain&) {}
  // Glides what is drawn from where it was to the logic position within one logic frame of drawn time.
  virtual void UpdateRenderPos(float dt);
  // Whether the piece joins a same-colour group now.
  virtual bool CanAggregate() const { return false; }
  virtual void OnAggregated(int32_t, int32_t) {}
  // The player tapped it (only while Normal).
  virtual void OnTapped(MatchGameMain&) { PlayAni("Click"); }
  // Taken by a blast: with no destination it disappears in place, else it merges into dest's cell.
  virtual void Match(MatchGameMain&, GameBaseObject*) {}
  // Leaves the cells it occupies or waits for, before it is recycled.
  virtual void ReleaseBoardBlocks(MatchGameMain& main);
  virtual void SetInMask(bool in) { InMask = in; }
  virtual void SideMatched(MatchGameMain&, BlockType) {}
  virtual void CenterMatched(MatchGameMain&, BlockType) {}
  virtual void OnSmashed(MatchGameMain&, int32_t /*smash_id*/, BlockType) {}
  // Taken over by another piece; the base leaves its state as it is.
  virtual void SetState(GameBaseObjectCurrentState) {}
  // Throws "{type} not allow force release" unless the kind can go at once.
  virtual void ForceRelease(MatchGameMain& main);
  // Where a fly aims at this piece.
  virtual engine::Vector3 GetFlyToPos() const;
  // The cell a fly hits for this piece.
  virtual std::pair<int32_t, int32_t> GetFlySmashPos() const { return {GetBoardPosX(), GetBoardPosY()}; }
  // How much good a special of bt fired from (ox, oy) would do here; more is better.
  virtual float SimItemResult(BlockType, int32_t, int32_t, int32_t) const { return 0.0f; }
  virtual bool IsAffect(BlockType, int32_t, int32_t, int32_t) const { return true; }
  // Hits the piece still takes.
  virtual int32_t GetCurSmashLevel() const { return 1; }
  // Fires a special now (the end-of-level bonus).
  virtual void ManualActive(MatchGameMain&) {}
  // Back to full strength after a spread reached it again.
  virtual void ResetFullBlood() { PlayAni("Generate"); }
  int32_t ShelfID = 0;   // wine shelf parts: the shelf they belong to
  bool IsClear = false;  // wine shelf parts: cleared

  // The specials that can combine with a tapped one: bomb, rocket, light ball and fly (not the colour ball).
  static bool IsEffectFills(BlockType bt) {
    return bt == BlockType::Bomb || bt == BlockType::Rocket || bt == BlockType::LightBall || bt == BlockType::Fly;
  }
  bool IsEffectFills() const { return IsEffectFills(ObjectType); }
  static bool IsEffectFills(const GameBaseObject* other) { return other && IsEffectFills(other->ObjectType); }

  // Plays the state; cb runs on the board's delayed calls after logic_frame_delay logic frames. Without an
  // animator: "{type} called play {name} without animator" and cb is dropped.
  void PlayAni(MatchGameMain& main, const std::string& ani_name, std::function<void()> cb, int32_t logic_frame_delay = 1);
  // Plays the state when there is an animator, else nothing.
  virtual void PlayAni(const char* name);
  bool IsCurAniState(const std::string& state_name) const;
  const char* LastAni = "";

  // Smoothing of the drawn position (moveable pieces only), and placing at once (any piece).
  void SetPos(engine::Vector3 p);
  void MoveToImmediately(engine::Vector3 p);
  engine::Vector3 DrawnPos() const { return m_DrawnPos; }
  // Where the logic last put the piece; what is drawn lags behind it by up to one logic frame, and the
  // logic must not depend on the frame rate.
  engine::Vector3 LogicPos() const { return m_NextPos; }
  bool IsInMove() const { return m_IsInMove; }

  // For log lines: the scene object's name, or the type and id.
  std::string Name() const;

  // Move paths built a cell at a time (the one-call pull); pieces that do not fall ignore them.
  virtual void ResetMoveDis() {}
  virtual void AddMovePath(int32_t, int32_t) {}
  virtual void AddExtraGenDis(int32_t) {}
  virtual void BeginMove(MatchGameMain&) {}

  // The board's watchdog: logic frame at which the piece entered its present state other than Normal (-1 while
  // Normal), and that state.
  int64_t m_LeftNormalAt = -1;
  GameBaseObjectCurrentState m_WatchedState = GameBaseObjectCurrentState::Normal;

 protected:
  void SetDrawn(engine::Vector3 p);

  bool m_Alive = false;
  bool m_Moveable = false;
  engine::Vector3 m_NextPos{0, 0, 0};
  engine::Vector3 m_StartPos{0, 0, 0};
  float m_TimeCount = 0;
  bool m_IsInMove = false;
  bool m_Started = false;
  engine::Vector3 m_DrawnPos{0, 0, 0};
};

// Marks a scene object as carrying a piece's logic; the factory pools a scene object only once this is gone.
class GameBaseObjectLogic : public engine::Component {
 public:
  GameBaseObject* Piece = nullptr;
};

// Anything that stays where the layout put it until later game rules remove it.
class GameObstacle : public GameBaseObject {
 public:
  using GameBaseObject::GameBaseObject;
  // Until an obstacle has a class of its own it is struck on its own cell.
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
