// The static table of the match-3 mode: board size, timings, event names and the block-type lookups.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "match3/BlockType.h"

namespace MatchGame {

// Gathers the mode's fixed numbers, event names and block-type lookups in one struct of static
// members, used without an instance. The directions run clockwise from Up in steps of 45 degrees,
// so opposite ones differ by 4, as Right (2) and Left (6) do. ToMoveStep turns a direction into a
// cell offset, and the direction arrays give fixed orders to walk. The window and log counters are
// the only state that changes; the whole program shares them, and they run on until reset.
enum class ConnectDirection : int32_t {
  Up = 0,
  UpperRight = 1,
  Right = 2,
  DownRight = 3,
  Down = 4,
  DownLeft = 5,
  Left = 6,
  UpperLeft = 7,
};

// Name of a block type for log lines (the first alias); the number for unnamed values.
std::string BlockTypeName(BlockType bt);

struct ConstData {
  static constexpr int32_t BoardMaxWidth = 9;
  static constexpr int32_t BoardMaxHeight = 11;
  // LogicFrameTime derives from this, so a change alters the real length of everything counted in
  // logic frames: at 30 per second, 15 frames last half a second.
  static constexpr int32_t LogicFramePerSecond = 30;
  static constexpr bool IsEightDir = true;
  static constexpr int32_t DisappearFrame = 4;
  static constexpr int32_t ComposeFrame = 4;
  static constexpr int32_t BombLockFrame = 8;
  static constexpr int32_t FlySplit = 4;
  static constexpr int32_t RocketSplit = 5;
  static constexpr int32_t BombSplit = 7;
  static constexpr int32_t LightBallSplit = 9;
  static constexpr int32_t BombDelayFrame = 4;
  static constexpr int32_t RocketAliveFrame = 20;
  static constexpr float MatchItemScaleRatio = 0.97f;
  static constexpr int32_t BombRange = 2;
  static constexpr int32_t CombineBombRange = 4;
  static constexpr int32_t CombineBombDelayFrame = 75;
  static constexpr int32_t LightBallStartNoDelay = 0;
  // Lies 15 below LightBallStartNoDelay, so a count going up by one from here needs 15 steps to
  // reach that start.
  static constexpr int32_t LightBallStartWithDelay = -15;
  static constexpr int32_t LightBallWait = 15;
  static constexpr int32_t LightBallSearchInterval = 3;
  static constexpr int32_t LightBallDestroyDelay = 10;
  static constexpr int32_t LightBallBombCombineDelay = 8;
  static constexpr int32_t LightBallBigExplosiveDelay = 65;
  static constexpr int32_t BombRocketCombineDelay = 15;
  static constexpr int32_t FlyTakeOffTime = 5;
  static constexpr float FlyTakeOffSpeedPerFrame = 0.1f;
  static constexpr float FlySpeedPerFrame = 0.2f;
  static constexpr float FlyAngleSpeed = 360.0f;
  static constexpr bool UseLightBall = true;
  static constexpr int32_t FiveStep = 5;
  static constexpr int32_t PowerHorizonX = -6;
  static constexpr int32_t ShuffleTime = 10;
  static constexpr float WindowPullSpeedPerFrame = 0.5f;
  static constexpr int32_t FlowerGroundGenRange = 1;
  // The order differs from the enum's, so an index into this array is not a ConnectDirection
  // value: index 1 is Down, while the value 1 is UpperRight.
  static constexpr ConnectDirection FourDirs[4] = {ConnectDirection::Up, ConnectDirection::Down,
                                                   ConnectDirection::Right, ConnectDirection::Left};
  // Straight down stands first, so a loop in array order tries it before the two diagonals.
  static constexpr ConnectDirection DropDirs[3] = {ConnectDirection::Down, ConnectDirection::DownLeft,
                                                   ConnectDirection::DownRight};
  static constexpr int32_t EffectLayer = 19;
  static constexpr int32_t MatchLayer = 18;
  static constexpr float Gravity = 25.8f;
  // Some event texts drop the constant's Event prefix, as here, and others keep it, as
  // EventPlaySound does. Use the constant instead of typing the text.
  static constexpr const char* EventGameCreateDone = "GameCreateDone";
  static constexpr const char* EventGameStart = "GameStart";
  static constexpr const char* EventGameWin = "GameWin";
  static constexpr const char* EventGameLose = "GameLose";
  static constexpr const char* EventPowerStart = "PowerStart";
  static constexpr const char* EventPowerEnd = "PowerEnd";
  static constexpr const char* EventPowerConsume = "PowerConsume";
  static constexpr const char* EventVerticalReady = "EventVerticalReady";
  static constexpr const char* EventVerticalEnd = "EventVerticalEnd";
  static constexpr const char* EventPlaySound = "EventPlaySound";
  static constexpr const char* EventPlayLoopSound = "EventPlayLoopSound";
  static constexpr const char* EventEndLoopSound = "EventEndLoopSound";
  static constexpr const char* EventCacheSound = "EventCacheSound";
  static constexpr const char* EventGameResultExecute = "EventGameResultExecute";
  // A special piece was made on the board (delivered at once).
  static constexpr const char* EventSpecialGenerated = "EventSpecialGenerated";
  static constexpr int32_t WindowLayerStart = 250;
  static constexpr int32_t LogLayerStart = 60;

  // The float 1.0f matters: with two integers, 1 / 30 would be 0.
  static float LogicFrameTime() { return 1.0f / LogicFramePerSecond; }

  // Lookups log their error line and give a neutral value (0, empty text) for a type without an entry.
  static int32_t ToLayerStart(BlockType bt);
  static std::string ToResPath(BlockType bt);
  // The piece class name; empty (with the res-path error) for a type without one, WineShelf included.
  static std::string ToObjectType(BlockType bt);
  static std::string ToDissappearEffectPath(BlockType bt);
  static std::string ToCollectEffectPath(BlockType bt);
  static std::string ToGoalIconName(BlockType bt);
  static bool IsItem(BlockType bt);
  static bool IsMatchItem(BlockType bt);
  static bool IsDropEndTarget(BlockType bt) { return bt == BlockType::Bird; }
  // The argument is ignored and the answer is the same for every type.
  static bool DontRecycle(BlockType) { return true; }
  static BlockKindType GetBlockKindType(BlockType bt);
  static std::pair<int32_t, int32_t> ToMoveStep(ConnectDirection d);

  // Returns the current value and then advances, so the first call after a reset gives 0 and the
  // next gives 1.
  static int32_t GetWindowIndex() { return _window_index++; }
  static int32_t GetLogIndex() { return _log_index++; }
  // Numbering restarts at 0, so indices handed out earlier will come up again; reset only when the
  // old ones no longer need to be distinct.
  static void ResetWindowIndex() { _window_index = 0; }
  static void ResetLogIndex() { _log_index = 0; }

  static float GetDropSpeed(int32_t dis);

  // Being inline, each counter is one variable for all source files that include this header.
  static inline int32_t _window_index = 0;
  static inline int32_t _log_index = 0;
};

}  // namespace MatchGame
