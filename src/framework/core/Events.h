// The named events of the game's currencies, items, rooms, mail and friends, with their type texts.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "framework/core/EventDispatcher.h"

namespace Framework {

// Carried by UseItemEvent to say where the item was used. The values are written out, so
// reordering the names does not change their numbers.
enum class Location : int32_t { BeforeLevel = 0, LevelContinue = 1, InLevel = 2 };

// The pattern of the classes here: Type goes to BaseEvent, so sender and listener share one
// constant. Register with CoinChangedEvent::Type and cast the BaseEvent& received to
// CoinChangedEvent&. The generic datas list of the base stays empty; the payload is in the named
// fields.
class CoinChangedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "COIN_CHANGED";
  // Both numbers are int32_t, so swapping them still compiles: the current number comes first, the
  // changed one second.
  CoinChangedEvent(int32_t currentnumber, int32_t changednumber, bool disevent) : BaseEvent(Type), CurrentNumber(currentnumber), ChangedNumber(changednumber), DisEvent(disevent) {}
  int32_t CurrentNumber = 0;
  int32_t ChangedNumber = 0;
  bool DisEvent = false;
};

// Takes its numbers in the order of the coin event, current then changed, but has no flag.
class StarChangedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "STAR_CHANGED";
  StarChangedEvent(int32_t currentnumber, int32_t changednumber) : BaseEvent(Type), CurrentNumber(currentnumber), ChangedNumber(changednumber) {}
  int32_t CurrentNumber = 0;
  int32_t ChangedNumber = 0;
};

class DiamondChangedEventd : public BaseEvent {
 public:
  static constexpr const char* Type = "DIAMOND_CHANGED";
  DiamondChangedEventd(int32_t currentnumber, int32_t changednumber) : BaseEvent(Type), CurrentNumber(currentnumber), ChangedNumber(changednumber) {}
  int32_t CurrentNumber = 0;
  int32_t ChangedNumber = 0;
};

class DebrisChangedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "DEBRIS_CHANGED";
  DebrisChangedEvent(int32_t currentnumber, int32_t changednumber) : BaseEvent(Type), CurrentNumber(currentnumber), ChangedNumber(changednumber) {}
  int32_t CurrentNumber = 0;
  int32_t ChangedNumber = 0;
};

class EnergyChangedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "ENERGY_CHANGED";
  // The flag comes first here, while the coin event has its flag last. bool and int32_t convert
  // silently: the arguments (5, 1, true) compile and give unlimited true, current 1 and changed 1.
  EnergyChangedEvent(bool isenergyunlimited, int32_t currentnumber, int32_t changednumber) : BaseEvent(Type), IsEnergyUnlimited(isenergyunlimited), CurrentNumber(currentnumber), ChangedNumber(changednumber) {}
  bool IsEnergyUnlimited = false;
  int32_t CurrentNumber = 0;
  int32_t ChangedNumber = 0;
};

// Has the fields of EnergyChangedEvent but is an unrelated class with its own text. Listeners to
// ENERGY_CHANGED do not get it, and a handler registered for both must pick its cast by the
// event's type.
class FSEnergyChangedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "FSENERGY_CHANGED";
  FSEnergyChangedEvent(bool isenergyunlimited, int32_t currentnumber, int32_t changednumber) : BaseEvent(Type), IsEnergyUnlimited(isenergyunlimited), CurrentNumber(currentnumber), ChangedNumber(changednumber) {}
  bool IsEnergyUnlimited = false;
  int32_t CurrentNumber = 0;
  int32_t ChangedNumber = 0;
};

// Separate from StarChangedEvent in the same way: equal fields, another text, no common class
// below BaseEvent.
class FSStarChangedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "FSSTAR_CHANGED";
  FSStarChangedEvent(int32_t currentnumber, int32_t changednumber) : BaseEvent(Type), CurrentNumber(currentnumber), ChangedNumber(changednumber) {}
  int32_t CurrentNumber = 0;
  int32_t ChangedNumber = 0;
};

// Carries the two numbers only; unlike the two energy events above, it has no unlimited flag to
// look at.
class NoDieChallengeEnergyChangedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "NO_DIE_CHALLENGE_ENERGY_CHANGED";
  NoDieChallengeEnergyChangedEvent(int32_t currentnumber, int32_t changednumber) : BaseEvent(Type), CurrentNumber(currentnumber), ChangedNumber(changednumber) {}
  int32_t CurrentNumber = 0;
  int32_t ChangedNumber = 0;
};

class EndlessActivityEnergyChangedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "ENDLESS_ACTIVITY_ENERGY_CHANGED";
  EndlessActivityEnergyChangedEvent(int32_t currentnumber, int32_t changednumber) : BaseEvent(Type), CurrentNumber(currentnumber), ChangedNumber(changednumber) {}
  int32_t CurrentNumber = 0;
  int32_t ChangedNumber = 0;
};

class ResourceChangedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "COMMON_RESOURCE_CHANGE";
  // Old value first, then the new one, with no change given: going from 10 to 7 is (id, 10, 7),
  // and a listener gets the change as current - before, here -3. The currency events above put the
  // current number first instead.
  ResourceChangedEvent(int32_t id, int32_t before_, int32_t current_) : BaseEvent(Type), ID(id), before(before_), current(current_) {}
  int32_t ID = 0;
  int32_t before = 0;
  int32_t current = 0;
};

class ItemChangeEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "ItemChange";
  // The change comes before the count, the reverse of the currency events: gaining 2 and ending
  // with 5 is (id, 2, 5).
  ItemChangeEvent(int32_t id, int32_t delta, int32_t count) : BaseEvent(Type), Id(id), Delta(delta), Count(count) {}
  int32_t Id = 0;
  int32_t Delta = 0;
  int32_t Count = 0;
};

// Same fields and argument order as ItemChangeEvent, yet a listener to one text is not called for
// the other, and the two classes cannot be cast to each other.
class ItemUpdateEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "ItemUpdate";
  ItemUpdateEvent(int32_t id, int32_t delta, int32_t count) : BaseEvent(Type), Id(id), Delta(delta), Count(count) {}
  int32_t Id = 0;
  int32_t Delta = 0;
  int32_t Count = 0;
};

class ItemMaxUpdateEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "ItemMaxUpdate";
  ItemMaxUpdateEvent(int32_t id, int32_t max) : BaseEvent(Type), Id(id), Max(max) {}
  int32_t Id = 0;
  int32_t Max = 0;
};

class ItemDurationUpdateEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "ItemDurationUpdate";
  ItemDurationUpdateEvent(int32_t id, uint64_t timestamp) : BaseEvent(Type), Id(id), Timestamp(timestamp) {}
  int32_t Id = 0;
  // Unsigned: subtracting a later time from an earlier one wraps to a huge number instead of going
  // negative, so compare before subtracting.
  uint64_t Timestamp = 0;
};

class IAPGetPaidEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "IAP_ITEM_GET_PAID";
  // Takes the text by value and moves it in, so a temporary is not copied. The constructor is not
  // explicit, so a std::string converts to this event wherever one is expected.
  IAPGetPaidEvent(std::string productid) : BaseEvent(Type), ProductID(std::move(productid)) {}
  std::string ProductID;
};

class ClaimDailyBonusEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "CLAIM_DAILY_BONUS";
  ClaimDailyBonusEvent(int32_t day) : BaseEvent(Type), Day(day) {}
  int32_t Day = 0;
};

class ClaimedFriendGiftEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "CLAIMED_FRIEND_GIFT";
  ClaimedFriendGiftEvent(std::string giftid) : BaseEvent(Type), GiftId(std::move(giftid)) {}
  std::string GiftId;
};

class RepliedFriendGiftEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "REPLIED_FRIEND_GIFT";
  RepliedFriendGiftEvent(std::string giftid) : BaseEvent(Type), GiftId(std::move(giftid)) {}
  std::string GiftId;
};

// One event carries the whole list of ids, not one event per friend. The list is not checked here,
// so a listener should cope with an empty one.
class AskedforFriendGiftEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "ASKEDFOR_FRIEND_GIFT";
  AskedforFriendGiftEvent(std::vector<std::string> facebookids) : BaseEvent(Type), FacebookIds(std::move(facebookids)) {}
  std::vector<std::string> FacebookIds;
};

class SenttoFriendGiftEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "SENTTO_FRIEND_GIFT";
  SenttoFriendGiftEvent(std::vector<std::string> facebookids) : BaseEvent(Type), FacebookIds(std::move(facebookids)) {}
  std::vector<std::string> FacebookIds;
};

class ClaimedSystemMailRewardEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "CLAIMED_SYSTEM_MAIL_REWARD";
  ClaimedSystemMailRewardEvent(std::string mailid) : BaseEvent(Type), MailId(std::move(mailid)) {}
  std::string MailId;
};

// The payload is a mail id, as in ClaimedSystemMailRewardEvent, so the text is what tells the two
// apart.
class PopAnnouncementEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "POP_ANNOUNCEMENT";
  PopAnnouncementEvent(std::string mailid) : BaseEvent(Type), MailId(std::move(mailid)) {}
  std::string MailId;
};

// One text serves both directions: listeners must test pause, since the event arriving does not by
// itself mean that the game was paused.
class OnApplicationPauseEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "OnApplicationPause";
  OnApplicationPauseEvent(bool pause_) : BaseEvent(Type), pause(pause_) {}
  bool pause = false;
};

// A question rather than a notice: the listener answers by calling starPos with a position. With
// several listeners it may be called several times, and with none not at all.
class GetStarPosEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "GET_STAR";
  // When the event is queued, the callback runs later, during the bus's Update, so it must not
  // capture references to the sender's locals. It may also be empty; calling an empty
  // std::function throws.
  GetStarPosEvent(std::function<void(engine::Vector3)> starPos_) : BaseEvent(Type), starPos(std::move(starPos_)) {}
  std::function<void(engine::Vector3)> starPos;
};

class MapProductionEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "MAP_PRODUCTION";
  MapProductionEvent(int32_t count_) : BaseEvent(Type), count(count_) {}
  int32_t count = 0;
};

class RoomResDownloadFinishEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "ROOM_RES_DOWNLOAD_FINISHED";
  RoomResDownloadFinishEvent(int32_t room_id_) : BaseEvent(Type), room_id(room_id_) {}
  int32_t room_id = 0;
};

class UnlockNewRoundEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "UNLOCK_NEW_ROUND";
  UnlockNewRoundEvent(int32_t levelId_) : BaseEvent(Type), levelId(levelId_) {}
  int32_t levelId = 0;
};

class UseItemEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "USE_ITEM";
  // Location is a scoped enumeration, so swapped arguments do not compile, unlike in the events
  // that take two integers.
  UseItemEvent(int32_t itemType_, Location location_) : BaseEvent(Type), itemType(itemType_), location(location_) {}
  int32_t itemType = 0;
  Location location = Location::BeforeLevel;
};

class PassCheckPointEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "PASS_CHECKPOINT";
  PassCheckPointEvent(int32_t checkpointpassstar) : BaseEvent(Type), CheckPointPassStar(checkpointpassstar) {}
  int32_t CheckPointPassStar = 0;
};

class RedPointEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "REDPOINT";
  // Both are plain integers: the index comes first, then its value.
  RedPointEvent(int32_t index, int32_t value) : BaseEvent(Type), Index(index), Value(value) {}
  int32_t Index = 0;
  int32_t Value = 0;
};

// The room layer change: the sender fills the fields.
class RoomLayerChangeEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "HOME_LAYER_CHANGE";
  // Fields the sender leaves alone stay 0, which a listener cannot tell from a real 0. The queue
  // holds the same object, so changes made after dispatch but before Update are seen by listeners
  // too.
  RoomLayerChangeEvent() : BaseEvent(Type) {}
  int32_t room_id = 0;
  int32_t res_id = 0;
  int32_t layer_from = 0;
  int32_t layer_to = 0;
};

// A bare signal: listeners must read the new state elsewhere. CommonEvent::DispatchEvent with this
// Type reaches the same listeners, but the object is then a CommonEvent, so they must not cast it
// to this class.
class ActivityUpdateEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "ACTIVITY_UPDATE";
  ActivityUpdateEvent() : BaseEvent(Type) {}
};

class BuyDecoItemEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "BUY_DECO_ITEM ";
  BuyDecoItemEvent() : BaseEvent(Type) {}
};

class CollectionRankActivityStateChangedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "COLLECTION_RANK_ACTIVITY_STATE_CHANGED";
  CollectionRankActivityStateChangedEvent() : BaseEvent(Type) {}
};

// Names neither the file nor the reason, so a listener learns only that a download failed.
class DownloadFileError : public BaseEvent {
 public:
  static constexpr const char* Type = "DOWNLOAD_ERROR";
  DownloadFileError() : BaseEvent(Type) {}
};

// Has its own text, so code that waits for either outcome listens to this and to DOWNLOAD_ERROR.
class DownloadFinishEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "DOWNLOAD_FINISH";
  DownloadFinishEvent() : BaseEvent(Type) {}
};

class LoginNewDayEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "LOGIN_NEWDAY";
  LoginNewDayEvent() : BaseEvent(Type) {}
};

// Acceptance and refusal are two events instead of one with a flag, so a listener registers for
// just the answer it handles.
class PrivacyAcceptedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "PRIVACY_ACCEPTED";
  PrivacyAcceptedEvent() : BaseEvent(Type) {}
};

class PrivacyRefusedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "PRIVACY_REFUSED";
  PrivacyRefusedEvent() : BaseEvent(Type) {}
};

class RefreshFacebookFriendsEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "REFRESH_FACEBOOK_FRIENDS";
  RefreshFacebookFriendsEvent() : BaseEvent(Type) {}
};

class RefreshFriendMailEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "REFRESH_FRIEND_MAIL";
  RefreshFriendMailEvent() : BaseEvent(Type) {}
};

class SaleUpdateEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "SALE_UPDATE";
  SaleUpdateEvent() : BaseEvent(Type) {}
};

// Does not say which orientation is now in force; a listener has to ask for it.
class ScreenOrientationChangedEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "SCREEN_ORIENTATION_CHANGED";
  ScreenOrientationChangedEvent() : BaseEvent(Type) {}
};

class SpinEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "SPIN";
  SpinEvent() : BaseEvent(Type) {}
};

// The bus compares whole texts, so listeners to SALE_UPDATE are not called for STORE_SALE_UPDATE
// although the one text contains the other.
class StoreSaleUpdateEvent : public BaseEvent {
 public:
  static constexpr const char* Type = "STORE_SALE_UPDATE";
  StoreSaleUpdateEvent() : BaseEvent(Type) {}
};

// Not an event of the bus.
class OpenLevelUIEvent {};

}  // namespace Framework
