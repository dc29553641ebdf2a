// The game's types for the inspector: the entry class, the managers, and every save record by its full name.
#include "debug/objectview/GameTypes.h"

#include "framework/core/Main.h"
#include "home/RoomManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageActivity.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageBattlePass.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageCurrency.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageSafeCount.h"
#include "storage/records/StorageTMatch.h"
#include "storage/records/StorageTarv.h"

namespace {

using namespace Reflection;
namespace S = QuenlowSDK::Storage;

// The top-level records the manager holds, by class name (null for one it does not hold).
template <typename... R>
tsl::ordered_map<std::string, S::StorageBase*> RecordsOf(S::StorageManager& m) {
  // An ordered map keeps insertion order, so the records are listed in the order of the template
  // arguments given by the caller.
  tsl::ordered_map<std::string, S::StorageBase*> out;
  // The argument is a null pointer that only carries the record class as its type. It is never
  // dereferenced; the class is read back from the pointer type.
  auto add = [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    // A lookup that ends in std::out_of_range adds no entry, so that record's name is absent from
    // the map rather than present with a null, and the next class is still tried. Other exceptions
    // leave the function and end the listing.
    try {
      out.emplace(T::kClassName, m.template GetStorage<T>());
    } catch (const std::out_of_range&) {
    }
  };
  (add(static_cast<R*>(nullptr)), ...);
  return out;
}

// Built during static initialisation for the effect of the RegisterType calls; the stored flags
// are not read, hence the maybe_unused mark. A record class added to the save needs its own
// registration before a tester can reach it by typing its name.
[[maybe_unused]] const bool registered[] = {
    RegisterType<S::StorageActiveData>(),
    RegisterType<S::StorageActivity>(),
    RegisterType<S::StorageActivityCustom>(),
    RegisterType<S::StorageActivityCustomItem>(),
    RegisterType<S::StorageActivityMain>(),
    RegisterType<S::StorageActivityOpenData>(),
    RegisterType<S::StorageAd>(),
    RegisterType<S::StorageAdData>(),
    RegisterType<S::StorageAdPlayRecord>(),
    RegisterType<S::StorageAutoClaimItem>(),
    RegisterType<S::StorageBI>(),
    RegisterType<S::StorageBattlePass>(),
    RegisterType<S::StorageCommon>(),
    RegisterType<S::StorageCommonData>(),
    RegisterType<S::StorageConfigHub>(),
    RegisterType<S::StorageCurrency>(),
    RegisterType<S::StorageGlodenHatter>(),
    RegisterType<S::StorageGuide>(),
    RegisterType<S::StorageHome>(),
    RegisterType<S::StorageIAP>(),
    RegisterType<S::StorageInventory>(),
    RegisterType<S::StorageItem>(),
    RegisterType<S::StorageItemData>(),
    RegisterType<S::StorageLevelBoost>(),
    RegisterType<S::StorageLevelChest>(),
    RegisterType<S::StorageM3Game>(),
    RegisterType<S::StorageMailData>(),
    RegisterType<S::StorageMain>(),
    RegisterType<S::StorageMarketing>(),
    RegisterType<S::StorageNode>(),
    RegisterType<S::StorageOneBattlePass>(),
    RegisterType<S::StorageOpenedPackGroup>(),
    RegisterType<S::StorageOpeningPackGroup>(),
    RegisterType<S::StoragePurchaseRecord>(),
    RegisterType<S::StoragePurchaseShop>(),
    RegisterType<S::StorageRemoveAds>(),
    RegisterType<S::StorageReviveGiftPack>(),
    RegisterType<S::StorageRoom>(),
    RegisterType<S::StorageShopPack>(),
    RegisterType<S::StorageStarChest>(),
    RegisterType<S::StorageStory>(),
    RegisterType<S::StorageStrategy>(),
    RegisterType<S::StorageTMRechargeGiftPack>(),
    RegisterType<S::StorageTMWinStreak>(),
    RegisterType<S::StorageTMatch>(),
    RegisterType<S::StorageTMatchGuide>(),
    RegisterType<S::StorageTMatchShop>(),
    RegisterType<S::StorageTarv>(),
    RegisterType<S::StorageTarvLikeUs>(),
    RegisterType<S::StorageTarvRateUs>(),
    RegisterType<S::StorageWeeklyChallenge>(),
    RegisterType<Framework::Main>(),
    RegisterType<RoomManager>(),
    RegisterType<S::StorageManager>(),
};

}  // namespace

// Fills the description by hand and adds one static member, so the type can be shown from a type
// alone, without an instance. The base link matters to the inspector: its search for a visualizer
// climbs from here to engine::Object.
void Reflection::Describe<Framework::Main>::Fill(TypeInfo& t) {
  t.kind = TypeKind::Class;
  t.isClass = true;
  t.base = &TypeOf<engine::Object>();
  t.isEngineObject = true;
  // The getter runs when the value is read, not when the description is filled, so it gives the
  // game that exists at that moment. No setter is passed.
  TypeBuilder<Framework::Main>(t).StaticValue<Framework::Game*>("_game", [] { return Framework::Main::Game(); });
}

// Linking the base to engine::Object lets the inspector's base search reach the rule registered
// for that class, since its default rules hold none for RoomManager itself.
void Reflection::Describe<RoomManager>::Fill(TypeInfo& t) {
  detail::FillObjectOps<RoomManager>(t);
  t.base = &TypeOf<engine::Object>();
  detail::FillInstance<RoomManager>(t);
  TypeBuilder<RoomManager> b(t);
  // The two fields are bound to the variables themselves by address, while the properties below go
  // through a getter. The text is the name shown, spelled as the member is.
  b.StaticField("PlayingChapterId", &RoomManager::PlayingChapterId).StaticField("PlayimgRoomId", &RoomManager::PlayimgRoomId);
  // Both properties are given a getter and no setter, so this description offers no way to write
  // them back.
  b.Property<Room*>("CurrentInRoom", [](RoomManager& m) { return m.CurrentInRoom(); });
  b.Property<bool>("Inited", [](RoomManager& m) { return m.Inited(); });
}

// Describes the manager through computed properties only; its own containers are not exposed.
void Reflection::Describe<S::StorageManager>::Fill(TypeInfo& t) {
  detail::FillObjectOps<S::StorageManager>(t);
  t.base = &TypeOf<engine::Object>();
  detail::FillInstance<S::StorageManager>(t);
  TypeBuilder<S::StorageManager> b(t);
  // The map is built anew on every read and returned by value. Adding or removing an entry in it
  // leaves the manager unchanged, but its pointers lead to the manager's own records.
  b.Property<tsl::ordered_map<std::string, S::StorageBase*>>("Storages", [](S::StorageManager& m) {
    // This argument list decides both which records are shown and their order. A new top-level
    // record stays out of the listing until its class is added here.
    return RecordsOf<S::StorageCommon, S::StorageMain, S::StorageTarv, S::StorageM3Game, S::StorageActivity,
                     S::StorageCurrency, S::StorageTMatchShop, S::StorageTMatch>(m);
  });
  b.Property<uint64_t>("LocalVersion", [](S::StorageManager& m) { return m.LocalVersion(); });
  b.Property<uint64_t>("lastSavedLocalVersion", [](S::StorageManager& m) { return m.lastSavedLocalVersion(); });
}
