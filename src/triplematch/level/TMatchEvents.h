// The events of a triple-match level on the game's bus: their names and payloads.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "framework/core/EventDispatcher.h"
#include "triplematch/level/TMatchStateParam.h"
#include "triplematch/TMatchLevelData.h"

namespace TMatch {

// Holds the names that listeners register under, the payload classes that go with some of them,
// and the Dispatch functions that send both. Each payload class passes its own name to BaseEvent,
// so a sender cannot pair a payload with the wrong name. Names without a class here, such as START
// or WIN, can be sent as a plain BaseEvent through the overload taking a string. Dispatch puts an
// event on the level's own queue while one is set and otherwise hands it to the bus.
struct TMatchEventName {
  static constexpr const char* ENTER = "TMATCH_GAME_ENTER";
  static constexpr const char* EXIT = "TMATCH_GAME_EXIT";
  static constexpr const char* CHANGE_STATE = "TMATCH_GAME_CHANGE_STATE";
  static constexpr const char* CREATE = "TMATCH_GAME_CREATE";
  static constexpr const char* START = "TMATCH_GAME_START";
  static constexpr const char* TARGET_FINISH = "TMATCH_GAME_TARGET_FINISH";
  static constexpr const char* TIMEOUT = "TMATCH_GAME_TIMEOUT";
  static constexpr const char* SPACEOUT = "TMATCH_GAME_SPACEOUT";
  static constexpr const char* WIN = "TMATCH_GAME_WIN";
  static constexpr const char* FAIL = "TMATCH_GAME_FAIL";
  static constexpr const char* FINISH = "TMATCH_GAME_FINISH";
  static constexpr const char* TRY_AGAIN = "TMATCH_GAME_TRY_AGAIN";
  static constexpr const char* TRIPLE = "TMATCH_GAME_TRIPLE";
  static constexpr const char* TRIPLE_BOOST = "TMATCH_GAME_TRIPLE_BOOST";
  static constexpr const char* TRIPLE_BOOST_HANDLE = "TMATCH_GAME_TRIPLE_BOOST_HANDLE";
  static constexpr const char* COLLECTOR_ITEMS_CHANGE = "TMATCH_COLLECTOR_ITEMS_CHANGE";
  static constexpr const char* USE_BOOST = "TMATCH_GAME_USE_BOOST";
  static constexpr const char* GAME_ITEM_USE = "GAME_ITEM_USE";
  static constexpr const char* GAME_ITEM_CHANGE = "GAME_ITEM_CHANGE";
  static constexpr const char* TIME_PAUSE = "TMATCH_GAME_TIME_PAUSE";
  static constexpr const char* NEED_COLLECT_ITEM = "TMATCH_NEED_COLLECT_ITEM";
  static constexpr const char* LOW_SPACE_TIP = "TMATCH_LOW_SPACE_TIP";
  static constexpr const char* RESULT_EXECUTE = "TMatchResultExecute";
};

// Asks for a state and carries the parameter meant for it; Finish raises it to move on to Destory.
// The shared pointer keeps the parameter alive while the event waits in a queue.
class TMatchGameChangeStateEvent : public Framework::BaseEvent {
 public:
  TMatchGameChangeStateEvent(TMatchStateType stateType, std::shared_ptr<TMatchStateParam> param)
      : BaseEvent(TMatchEventName::CHANGE_STATE), stateType(stateType), param(std::move(param)) {}
  TMatchStateType stateType;
  std::shared_ptr<TMatchStateParam> param;
};

class TMatchGameTimePauseEvent : public Framework::BaseEvent {
 public:
  TMatchGameTimePauseEvent(std::string name, bool pause)
      : BaseEvent(TMatchEventName::TIME_PAUSE), name(std::move(name)), pause(pause) {}
  // A label carried in the payload, not the name the event is sent under, which is TIME_PAUSE for
  // both values of `pause`.
  std::string name;
  bool pause;
};

// The three triple events each hold two int32_t values, but the second means something different
// in each, so a listener must cast by the event's name; arguments given in the wrong order still
// compile.
class TMatchTripleEvent : public Framework::BaseEvent {
 public:
  TMatchTripleEvent(int32_t id, int32_t deltaCnt) : BaseEvent(TMatchEventName::TRIPLE), id(id), deltaCnt(deltaCnt) {}
  int32_t id;
  int32_t deltaCnt;
};

class TMatchTripleBoostEvent : public Framework::BaseEvent {
 public:
  TMatchTripleBoostEvent(int32_t id, int32_t collectorPosIndex)
      : BaseEvent(TMatchEventName::TRIPLE_BOOST), id(id), collectorPosIndex(collectorPosIndex) {}
  int32_t id;
  // An index, unlike the counts in the two neighbouring events.
  int32_t collectorPosIndex;
};

class TMatchTripleBoostHandleEvent : public Framework::BaseEvent {
 public:
  TMatchTripleBoostHandleEvent(int32_t id, int32_t cnt)
      : BaseEvent(TMatchEventName::TRIPLE_BOOST_HANDLE), id(id), cnt(cnt) {}
  int32_t id;
  int32_t cnt;
};

class TMatchCollectorItemChange : public Framework::BaseEvent {
 public:
  explicit TMatchCollectorItemChange(int32_t cnt) : BaseEvent(TMatchEventName::COLLECTOR_ITEMS_CHANGE), cnt(cnt) {}
  int32_t cnt;
};

// This event and the three after it have the same layout, a single itemId, and differ only in
// class and name. The explicit constructors keep a bare number from turning into one of them by
// accident.
class TMatchGameUseBoost : public Framework::BaseEvent {
 public:
  explicit TMatchGameUseBoost(int32_t itemId) : BaseEvent(TMatchEventName::USE_BOOST), itemId(itemId) {}
  int32_t itemId;
};

class GameItemUseEvent : public Framework::BaseEvent {
 public:
  explicit GameItemUseEvent(int32_t itemId) : BaseEvent(TMatchEventName::GAME_ITEM_USE), itemId(itemId) {}
  int32_t itemId;
};

class GameItemChangeEvent : public Framework::BaseEvent {
 public:
  explicit GameItemChangeEvent(int32_t itemId) : BaseEvent(TMatchEventName::GAME_ITEM_CHANGE), itemId(itemId) {}
  int32_t itemId;
};

class TMatchNeedCollectItemEvent : public Framework::BaseEvent {
 public:
  explicit TMatchNeedCollectItemEvent(int32_t itemId)
      : BaseEvent(TMatchEventName::NEED_COLLECT_ITEM), itemId(itemId) {}
  int32_t itemId;
};

enum class TMatchResultExecuteType : int32_t { Star = 0, WeeklyChallenge = 1, Last = 2 };

// Shares ownership of the level data, so the data outlives the sender for as long as the event is
// queued or held.
class TMatchResultExecuteEvent : public Framework::BaseEvent {
 public:
  TMatchResultExecuteEvent(std::shared_ptr<TMatchLevelData> levelData, TMatchResultExecuteType executeType)
      : BaseEvent(TMatchEventName::RESULT_EXECUTE), LevelData(std::move(levelData)), ExecuteType(executeType) {}
  std::shared_ptr<TMatchLevelData> LevelData;
  TMatchResultExecuteType ExecuteType;
};

// Inside a logic frame of a level the events it raises wait here, not on the bus's frame queue, and are delivered
// at the end of that logic frame (the level host does it): a count, a result or a state change then falls on the
// same logic frame at any frame rate.
struct TMatchFrameEvents {
  // Null means no logic frame is collecting events. The pointer does not own the deque, so it must
  // be set back to null before that deque goes away; `inline` gives every source file the same
  // pointer.
  static inline std::deque<std::shared_ptr<Framework::BaseEvent>>* queue = nullptr;
};

// Queues an event (dropped when nobody listens).
inline bool Dispatch(std::shared_ptr<Framework::BaseEvent> evt) {
  auto* bus = Framework::EventDispatcher::Instance();
  // A null event also takes this path, which keeps the type lookup below from dereferencing it.
  if (!TMatchFrameEvents::queue || !evt) return bus->DispatchEvent(std::move(evt));
  // Listeners are checked when the event is raised, not when it is delivered: one added later in
  // the same logic frame misses an event dropped here.
  if (!bus->HasListener(evt->type)) return false;
  // Appending keeps the order in which events were raised. The true returned next means queued,
  // not yet handled.
  TMatchFrameEvents::queue->push_back(std::move(evt));
  return true;
}
// A plain event of that name.
inline bool Dispatch(const char* name) { return Dispatch(std::make_shared<Framework::BaseEvent>(name)); }

}  // namespace TMatch
