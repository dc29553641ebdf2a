// The match-3 scene object: the board's cells and pieces, taps, locks and delayed calls, run as a fixed
// simulation of 30 logic frames a second whatever the rendered frame rate.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/routines/Routine.h"
#include "framework/core/StackLock.h"
#include "match3/BoardLocks.h"
#include "match3/BoardBlock.h"
#include "match3/DelayCallQueue.h"
#include "match3/GameClose.h"
#include "match3/GameEffectManager.h"
#include "match3/GameObjectFactory.h"
#include "match3/GoalStepManager.h"
#include "match3/InputData.h"
#include "match3/BoardInputQueue.h"
#include "match3/MatchLayoutJson.h"
#include "match3/PoolRandomer.h"
#include "match3/boosters/PowerManager.h"
#include "match3/boosters/PreItemManager.h"
#include "match3/PosRenderer.h"
#include "match3/objects/GameMatchItem.h"

namespace MatchGame {

class MatchGameMain : public engine::Behaviour {
 public:
  // Public so that the board's logic can run without a scene (tests, benchmarks); the scene adds it as a component.
  MatchGameMain();
  ~MatchGameMain() override;

  static MatchGameMain* Instance() { return s_Instance; }
  // The board's own random source: every choice of play draws from it, taken from the engine's when it wakes.
  engine::Random::Source& Random() { return m_Random; }

  // Scene settings.
  engine::Ref<engine::GameObject> GameBoard;
  engine::Ref<engine::Camera> GameCamera, TopUICamera, EffectCamera;
  ENGINE_SERIALIZE(MatchGameMain, GameBoard, GameCamera, TopUICamera, EffectCamera);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Once per rendered frame: smooth what is drawn, read the tap, then run the logic frames dt pays for.
  void UpdateFrame(float dt);
  // One logic frame.
  void GameUpdate();
  void LogicUpdate() { GameUpdate(); }

  // Level build from MatchGameData's layout, retry and release.
  void CreateLevel(bool is_retry);
  // Cells, generators, layout pieces, the fill from the base colours' bag and the groups, from a layout.
  void BuildBoard(const MatchLayoutJson& layout);
  void Retry();
  void ReCreate();
  void ReleaseAll();
  bool IsReleasing = false;
  bool isGameProgressing = false;
  bool isBonusTime = false;

  // Locks.
  bool IsPause() const { return m_Locks.IsPause(); }
  bool IsInputLock() const { return m_Locks.IsInputLock(); }
  bool IsFinishLock() const { return m_Locks.IsFinishLock(); }
  bool IsGenLock() const { return m_Locks.IsGenLock(); }
  // Counted holds, each given back by the holder that took it.
  void Pause(bool p, const char* holder = "MatchGameMain");
  void PauseGen(bool p, const char* holder = "MatchGameMain") { p ? m_Locks.Gen.Lock(holder) : (void)m_Locks.Gen.UnLock(holder); }
  void LockFinish(bool l, const char* holder = "MatchGameMain") { l ? m_Locks.Finish.Lock(holder) : (void)m_Locks.Finish.UnLock(holder); }
  void PauseInput(bool p, const char* holder = "MatchGameMain");
  int InputHeldBy(const char* holder) const { return m_Locks.Input.HeldBy(holder); }
  Framework::StackLock& GenerateLock() { return m_Locks.Gen; }

  int64_t CurFrameCount() const { return m_FrameCount; }
  int64_t Frame() const { return m_FrameCount; }
  float AccTime() const { return m_AccTime; }

  // Cells.
  const MatchLayoutJson& Layout() const { return m_Layout; }
  int32_t xMin() const { return m_Layout.x_min; }
  int32_t xMax() const { return m_Layout.x_max; }
  int32_t yMin() const { return m_Layout.y_min; }
  int32_t yMax() const { return m_Layout.y_max; }
  bool IsXYInBound(int32_t x, int32_t y) const { return m_Layout.InBounds(x, y) && !m_XY2Block.empty(); }
  bool IsInBound(int32_t x, int32_t y) const { return IsXYInBound(x, y); }
  // Null outside the board, silently; GetBlockAt logs "Can't find block at {0} {1}".
  BoardBlock* GetBlock(int32_t x, int32_t y) const;
  BoardBlock* GetBlockAt(int32_t x, int32_t y) const;
  void LockAllBlock(bool l);
  std::vector<BlockType> GetBaseBlocks() const;
  std::shared_ptr<PoolRandomer> GetRandomPool(GeneratorParam gp);
  std::unique_ptr<GameRuntimeObjectGenerator> GetGenerator(const MatchBlockJson& data);
  void RegGeneratorBlock(BoardBlock* bb);
  void RegisterGate(BoardBlock* bb) { RegGeneratorBlock(bb); }
  BoardBlock* GetGate(int32_t x) const;
  const std::vector<BoardBlock*>& Gates() const { return m_GateBlock; }

  // A live drop-to-bottom piece, not disappearing, lies above row y (in column x when restrict).
  bool IsUnderDropableObject(int32_t x, int32_t y, bool restrict) const;
  void FallbackRandomPool();
  void AfterChangeRandomPool();
  // What the bags and cells ask of the board and the goals; tests may put a double in its place.
  PoolRandomerHost* RandomerHost = &m_GoalHost;
  // Whether the player has exactly one purchase: the board's copy, taken at each level build.
  bool isFirstPaid = false;
  // The copy of the board in play, else the purchases themselves.
  static bool FirstPaid();

  // Pieces.
  GameBaseObject* AddObject(std::unique_ptr<GameBaseObject> gbo);
  // Leaves the board at once (gravity's own clean-up); inside the piece walks it waits for the release step.
  void ReleaseObject(GameBaseObject* gbo);
  // Queued for the release step of this logic frame; holds the finish lock for 4 logic frames.
  void ReleaseGameItem(GameBaseObject* gbo);
  const std::vector<std::unique_ptr<GameBaseObject>>& Objects() const { return m_GameObjs; }
  bool IsAllObjNormal() const;
  // The piece of that id while it is on the board (ids are never reused), else null.
  GameBaseObject* FindLive(int32_t id) const;
  // Counts the board's builds: calls queued for a released board check it and do nothing.
  uint32_t BuildSerial() const { return m_BuildSerial; }

  // Delayed calls, counted in logic frames.
  void DelayCall(std::function<void()> cb, int32_t logic_frame_delay, std::function<void()> frame_cb = {});
  // Runs fn on the piece after the delay, unless it has left the board or the board was built again meanwhile.
  void DelayCallOn(const GameBaseObject& piece, int32_t logic_frame_delay, std::function<void(GameBaseObject&)> fn);
  void GenNewItemAfter(std::function<void()> cb, int32_t logic_frame_delay);

  // Rebuild requests served by the aggregate step.
  void RefreshAggregate() { m_RefreshAggregate = true; }
  void ReGroupHoney() { m_RegroupHoney = true; }
  void ReGroupGrass() { m_RegroupGrass = true; }
  void ReGroupFlowerGround() { m_RegroupFlowerGround = true; }
  // The joined kinds redraw their joins: honey, grass, flower ground, and the wine shelves (at the build only).
  void GroupHoney();
  void GroupGrass();
  void GroupFlowerGround();
  void GroupWineShelf();
  // The group step's redraws of the kinds asked for, each request then cleared.
  void RegroupGrounds();
  void UpdateMaxDis(int32_t dis) { m_FrameMaxMoveDis = std::max(m_FrameMaxMoveDis, dis); }
  int32_t FrameMaxMoveDis() const { return m_FrameMaxMoveDis; }
  void AddPosRenderer(const PosRenderer& pr) { m_PosRenderer.push_back(pr); }
  void AddStepExtra(const std::vector<BlockType>& items);

  // Input.
  void CheckInput();
  void HandleInput();
  // Refused (false, with the error logged) while a hook of that kind is in place.
  bool HookInput(InputType it, std::function<void(const InputData&)> cb);
  void UnHookInput(InputType it) { m_Input.RemoveHook(it); }
  void SimClick(int32_t bx, int32_t by);
  // A tap served at logic frame `frame` (a replay's taps at any frame rate).
  void SimClickAt(int64_t frame, int32_t bx, int32_t by);
  void SimBoardClick(const std::string& text);
  void SimPowerUse(const std::string& text);
  size_t QueuedInputCount() const { return m_Input.Count(); }
  void ShakeCamera(bool is_big);
  // The cell under a screen point (false far off the board); without a board camera screen and world
  // points are the same.
  bool ScreenToCell(engine::Vector3 pos, int32_t& x, int32_t& y) const;
  engine::Vector3 CellToScreen(int32_t x, int32_t y) const;

  // Same-colour groups and blasts.
  struct SameColorGroup {
    std::vector<int32_t> keys;  // cell keys of the members, in member order
    std::vector<GameBaseObject*> members;
  };
  void BuildWholeSame();
  void CheckForSameColor(GameBaseObject* gbo);
  void SearchSameColor(GameBaseObject* center, std::vector<GameBaseObject*>& ret);
  bool MatchItem(GameBaseObject* gbo);
  GameBaseObject* GenItemAt(int32_t x, int32_t y, BlockType gen_type, int32_t gen_param, BlockType org_type);
  const std::vector<SameColorGroup>& SameColors() const { return m_SameColors; }
  int32_t CellKey(int32_t x, int32_t y) const { return (y - m_Layout.y_min) * Width() + (x - m_Layout.x_min); }
  int32_t RocketGenCount = 0, BombGenCount = 0, FlyGenCount = 0, LightballGenCount = 0;

  // Board shuffle: swaps the movable pieces in pairs; with pre_arrange two same-coloured pieces end side by
  // side. count is the attempt (0 first); a CustomeShuffle takes over moving the pieces.
  using CustomeShuffle = std::function<void(const std::vector<GameBaseObject*>&, const std::vector<GameBaseObject*>&)>;
  void Shuffle(bool pre_arrange, int32_t count, CustomeShuffle cs);
  GameBaseObject* FindReplaceableNear(int32_t x, int32_t y) const;

  // End-of-level bonus: the remaining steps become specials, which then fire one per logic frame.
  void SetFlyStartScreenPos(engine::Vector3 screen_pos);
  void BonusTimeSettle();
  void BonusTime(std::function<void()> cb);
  void BonusGenerated();
  void CheckBonusWaiting();
  void ClearBonusCB() { m_BonusCB = nullptr; }
  // The head-up display's switch to the bonus; the display fills it while it is shown.
  std::function<void()> StartBonusHook;
  engine::Routine CreateBonusGold(std::vector<GameBaseObject*> gbos);
  int32_t BonusCount() const { return m_BonusCount; }
  bool IsBonusWaiting() const { return m_IsBonusWaiting; }
  bool BonusRunning() const { return m_BonusCount > 0 || m_IsBonusWaiting; }

  // Targets of flying specials.
  void FindTarget4Fly(GameBaseObject*& target, engine::Vector3& pos);
  void FindFlyTargetNew(const std::vector<GameBaseObject*>& candis, GameBaseObject*& target, engine::Vector3& pos);
  bool IsTarget(const GameBaseObject* item) const;
  bool IsTargetOccupied(const GameBaseObject* target) const;
  // The cell a fly strikes to bring down a bird at (x, y): a random cell of the column below it that is no
  // hole, has nothing on its top layer and no bird; the bird's own cell when there is none. Draws anew each call.
  std::pair<int32_t, int32_t> BirdFlySmashPos(int32_t x, int32_t y) const;
  void RegisterFlyTarget(GameBaseObject* fly, GameBaseObject* target);
  int32_t GetObjectCount(BlockType bt) const;
  void BestTarget4FlyBomb(GameBaseObject*& target, engine::Vector3& pos, float& final_eff);
  float CalBombAtEffect(const BoardBlock* ob) const;
  float ReEvaluateFlyBombEffect(engine::Vector3 pos) const;
  void BestTarget4FlyRocket(GameBaseObject*& target, engine::Vector3& pos, bool is_vertical, float& final_eff);
  float ReEvaluateFlyRocketEffect(engine::Vector3 pos, bool is_vertical) const;
  void DropRocketAt(int32_t x, int32_t y, int32_t param);
  void DropBombAt(int32_t x, int32_t y);
  size_t FlyTargetCount() const { return m_FlyTarget.size(); }

  // Light-ball colours and the pieces the pre-level items replace.
  using ConnectionClasses = std::map<int32_t, std::vector<GameBaseObject*>>;
  BlockType FindMostColor();
  void RegisterLightBallColor(GameBaseObject* lb, BlockType bt);
  void UnRegisterLightBallColor(BlockType bt) { m_OccupiedMostColor.erase(bt); }
  GameBaseObject* FindLightBallObject(BlockType bt);
  bool GetReplaceableMatchItem(const std::vector<BlockType>& rewardItems, std::vector<GameBaseObject*>& items);
  void UpdateMatchItemConnectionInfo(const std::vector<GameBaseObject*>& rets, ConnectionClasses& objs);
  bool IsRoundLightBall(const GameBaseObject* obj) const;
  GameBaseObject* _getPosToSetLightBall(const ConnectionClasses& objs, GameBaseObject* gbo, int32_t index, int32_t count) const;

  // Spawns for the specials and obstacles, and board queries.
  using AppearOccupyType = MatchGame::AppearOccupyType;
  using AppearTarget = MatchGame::AppearTarget;
  void GenSixRocket(GameBaseObject* center, GameBaseObject* other);
  void GenCrossRocket(GameBaseObject* center, GameBaseObject* other);
  void CheckWineShelfRelease(int32_t wid);
  void GenFlowerGroundFrom(int32_t x, int32_t y);
  void GenFlowerGroundAt(int32_t x, int32_t y);
  void GenBushGrassFrom(int32_t x, int32_t y);
  void GenGrassAt(int32_t x, int32_t y);
  GameMatchItem* GetMatchItemAt(int32_t x, int32_t y) const;
  std::vector<AppearTarget> FindPlace4Appear(int32_t count);
  bool IsBottomBlock(int32_t x, int32_t y) const;
  int32_t GetPowerVerticalStartY() const { return -8; }
  int32_t GetBlockNum(BlockType bt) const;
  bool HasAppearingObject() const;
  bool IsAnyDropableObjectMayFall() const;

  // Named events on the game's event bus.
  void PlaySound(const std::string& name) { RaiseText(ConstData::EventPlaySound, name); }
  void PlayLoopSound(const std::string& name) { RaiseText(ConstData::EventPlayLoopSound, name); }
  void EndLoopSound(const std::string& name) { RaiseText(ConstData::EventEndLoopSound, name); }
  void CacheSound(const std::string& name) { RaiseText(ConstData::EventCacheSound, name); }

  GameObjectFactory& Factory() { return m_Fac; }
  GameEffectManager& EffMng() { return m_EffMng; }
  MatchGame::GameClose& GameCloseMng() { return gameClose; }
  GoalStepManager& GoalStepMng() { return *m_GSMng; }
  PreItemManager& PreItemMng() { return m_PreItemMng; }
  PowerManager& PWMng() { return m_PWMng; }

 private:
  int32_t Width() const { return m_Layout.x_max - m_Layout.x_min + 1; }
  // Column by column from the left, each from the top; a missing cell is logged and skipped; visit
  // returns true to end its column.
  template <typename Visit>
  void EachColumnFromTop(Visit&& visit) const;
  // Splits the cells into areas joined through any of the eight neighbours; each area draws its borders.
  void GroupConnectedBlocks();
  void RenderStep(float dt);
  void UpdateGameObjects();
  void ReleaseObjects();
  void CheckNoTap();
  void EraseObject(GameBaseObject* gbo);
  void CacheInGameRes();
  void RaiseText(const char* event, const std::string& text);
  void RaiseBool(const char* event, bool value);
  void QueueInput(const InputData& in);

  static inline MatchGameMain* s_Instance = nullptr;

  // The goal manager's targets and the board's counts, as the bags and cells ask for them.
  class GoalHost final : public PoolRandomerHost {
   public:
    explicit GoalHost(const MatchGameMain& main) : m_Main(main) {}
    int32_t GetObjectCount(BlockType bt) const override { return m_Main.GetObjectCount(bt); }
    bool HasTarget(BlockType bt) const override { return m_Main.m_GSMng->HasTarget(bt); }
    int32_t LeftTargetCollect(BlockType bt) const override { return m_Main.m_GSMng->LeftTargetCollect(bt); }

   private:
    const MatchGameMain& m_Main;
  };
  GoalHost m_GoalHost{*this};

  engine::Random::Source m_Random;
  BoardLocks m_Locks;
  BoardInputQueue m_Input;
  float m_AccTime = 0;
  int64_t m_FrameCount = 0;
  std::vector<std::unique_ptr<GameBaseObject>> m_GameObjs;
  std::vector<std::unique_ptr<BoardBlock>> m_Blocks;  // bottom row first, then by column
  GameObjectFactory m_Fac;
  GameEffectManager m_EffMng{*this};
  MatchGame::GameClose gameClose{*this};
  std::vector<BoardBlock*> m_XY2Block;  // by CellKey
  std::vector<BoardBlock*> m_GateBlock;  // at most one per column
  std::map<std::string, std::shared_ptr<PoolRandomer>> m_Randomers;
  DelayCallQueue m_DelayObjects{256}, m_GenTask{64};  // the frame's calls first, the new pieces' after the falls
  GoalStepManager* m_GSMng;
  bool m_Retry = false;
  bool m_RetryBuilding = false;  // the rebuild is queued and has not run yet
  engine::Vector3 m_CameraOrg;
  float m_CameraSize = 5.0f;
  PowerManager m_PWMng{*this};
  PreItemManager m_PreItemMng{*this};
  bool m_RefreshAggregate = false, m_RegroupHoney = false, m_RegroupGrass = false, m_RegroupFlowerGround = false;
  int32_t m_FrameMaxMoveDis = 0;
  std::vector<PosRenderer> m_PosRenderer;
  std::vector<GameBaseObject*> m_ReleaseObj;
  int32_t m_TapCheckCount = 0;
  std::vector<SameColorGroup> m_SameColors, m_SpareGroups;
  std::vector<int32_t> m_CellGroupStamp, m_VisitStamp;  // by cell key: the rebuild / flood fill that took the cell
  int32_t m_GroupStamp = 0, m_Visit = 0;
  std::vector<GameBaseObject*> m_Scratch, m_Centres;
  std::vector<int32_t> m_LockedCells;
  std::vector<std::pair<int32_t, GameBaseObject*>> m_CentreOrder;

  // End-of-level bonus.
  engine::Vector3 m_BonusFlyStartPos;
  std::function<void()> m_BonusCB;
  int32_t m_BonusCount = 0;
  // The specials still to fire, with where and what each was when collected: one set off by another blast
  // before its turn has left the board and still releases its gold from there.
  struct BonusItem {
    int32_t id;
    BlockType type;
    int32_t x, y;
  };
  std::vector<BonusItem> m_BonusItems;
  bool m_IsBonusWaiting = false;
  std::vector<GameBaseObject*> BonusCandidates(std::vector<GameBaseObject*>* specials) const;
  void LaunchBonusTrail(int32_t piece_id, BlockType special);

  bool m_ShuffleGaveUp = false;  // no pair could be made; tried again once the pieces change
  // Claims, trails and the bonus name pieces of a board that went.
  void ForgetBoardPieces();
  // The pieces and cells leave, their views destroyed or queued, and the queued calls lose their pieces.
  void ReleaseBoard(bool for_good = false);
  // The board goes for good: its pieces, cells, effects and every scene object the factory keeps.
  void ReleaseEverything();
  // Claimed by flies in the air (fly id -> target id); ids, because either may leave the board first.
  std::map<int32_t, int32_t> m_FlyTarget;
  std::map<BlockType, int32_t> m_OccupiedMostColor;  // colour -> light ball id
  std::set<GameBaseObject*> visited;
  void _calcuteObjConnnect(GameBaseObject* gbo, std::set<GameBaseObject*>& visited);
  std::vector<GameBaseObject*> _getNeighbours(const GameBaseObject* obj) const;
  GameBaseObject* _getReplacePos(const ConnectionClasses& objs, int32_t index, int32_t count);
  // A rocket or bomb made through the factory and fired at once.
  GameBaseObject* FireSpecialAt(BlockType bt, int32_t x, int32_t y, int32_t param, int32_t smash_id);
  float LineEffect(int32_t ox, int32_t oy, bool is_vertical, int32_t sx, int32_t sy) const;
  BoardBlock* RandomFallbackCell() const;
  // Cells a spread may take: in bounds, no hole, no mailbox or gramophone on the match layer.
  bool IsSpreadable(int32_t x, int32_t y) const;

  MatchLayoutJson m_Layout;
  int32_t m_WalkDepth = 0;  // > 0 while the pieces are being walked
  uint32_t m_BuildSerial = 0;
};

}  // namespace MatchGame
