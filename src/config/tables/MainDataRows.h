// Rows of the main design table of the home game (globaldata) and the table names shared by design files.
#pragma once
#include <cstdint>
#include <string>

#include "config/tables/TableColumns.h"
#include "framework/utils/ResData.h"

namespace Quenlow {

// Declares the row types of the home game's design table and the key names of design tables. The
// structs with TABLE_COLUMNS are bound from JSON, several of them by MainDataConfigManager through
// BindTable or BindRow. ResImage has no columns, because GetResourceImage fills it from a
// ResourceDataJson. Each column list repeats the field names of its struct, so adding or renaming
// a field means changing both places.
struct GlobalDataJson {
  int32_t RateUSLevelId = 0;
  int32_t MaxUserEnergy = 0;
  int32_t EnergyRefillTime = 0;
  int32_t EnergyRefillAmount = 0;
  int32_t EnergyGemPrice = 0;
  int32_t LikeUsUnlockLevel = 0;
  int32_t LikeUsNotShowTime = 0;
  int32_t LikeUsBonusDiamond = 0;
  int32_t InitCoin = 0;
  int32_t InitDiamond = 0;
  std::string facebook_url_ios;
  std::string facebook_url;
  std::string facebook_page_id;
  std::string gpstore_url;
  std::string appstore_url;
  std::string notification_time;
  std::string notification_days;
  std::string link_fb_reward;
  std::string link_apple_reward;
  std::string youtube_url;
  std::string privacy_ios;
  std::string privacy_android;
  int32_t Max_Level_Limit = 0;
  int32_t Download_Room_Level = 0;
  TABLE_COLUMNS(GlobalDataJson, RateUSLevelId, MaxUserEnergy, EnergyRefillTime, EnergyRefillAmount, EnergyGemPrice,
                LikeUsUnlockLevel, LikeUsNotShowTime, LikeUsBonusDiamond, InitCoin, InitDiamond, facebook_url_ios,
                facebook_url, facebook_page_id, gpstore_url, appstore_url, notification_time, notification_days,
                link_fb_reward, link_apple_reward, youtube_url, privacy_ios, privacy_android, Max_Level_Limit,
                Download_Room_Level);
};

// GetResourceImage splits `image` and passes the other two texts on unchanged.
struct ResourceDataJson {
  int32_t id = 0;
  std::string image;  // atlas name "#" sprite name
  std::string blue_flare_image;
  std::string ribbon_around_image;
  TABLE_COLUMNS(ResourceDataJson, id, image, blue_flare_image, ribbon_around_image);
};

// Owns copies of the row's texts, so it stays valid after the tables are loaded again. For an
// unknown id all four strings are empty.
struct ResImage {
  std::string atlas;
  // The part between the first and the second "#", or up to the end when there is no second one.
  std::string image;
  std::string flare_image;
  std::string ribbon_image;
};

// The loader keeps these rows in an ordered map, so their order in the "boosts" list is the order
// in which GetAllBoosts returns them.
struct BoostDataJson {
  int32_t id = 0;
  std::string name;
  int32_t initAmount = 0;
  int32_t unlockLevel = 0;
  int32_t costType = 0;
  int32_t costAmount = 0;
  int32_t buyCount = 0;
  std::string desc;
  TABLE_COLUMNS(BoostDataJson, id, name, initAmount, unlockLevel, costType, costAmount, buyCount, desc);
};

// `id` is the key that GetBonus takes and must be unique in the table; `rewardid` is the item
// given and may repeat between rows.
struct MainBonusDataJson {
  int32_t id = 0;
  int32_t rewardid = 0;
  int32_t num = 0;
  TABLE_COLUMNS(MainBonusDataJson, id, rewardid, num);
  // The reward: item `rewardid`, its amount from the text of `num`.
  ResData ToResData() const {
    ResData data;
    // The item's id, not the row's own: a row with id 3, rewardid 101 and num 50 gives item 101.
    data.id = rewardid;
    // The amount in ResData is an object set through Init from decimal text, so a num of 50 is
    // passed as "50".
    data.num.Init(std::to_string(num));
    return data;
  }
};

struct TileDataJson {
  int32_t id = 0;
  int32_t type = 0;
  std::string styleID;
  std::string iconID;
  std::string picID;
  int32_t skinID = 0;
  // TABLE_COLUMNS uses this same spelling, so a rename has to change both.
  std::string backgroudID;
  std::string spinPreview;
  TABLE_COLUMNS(TileDataJson, id, type, styleID, iconID, picID, skinID, backgroudID, spinPreview);
};

// FullEffectPath is static and works on the name passed in, not on a row's own fields: "glow"
// gives "Prefabs/UI/Effect/glow".
struct TileEffectDataJson {
  int32_t id = 0;
  int32_t type = 0;
  std::string res;
  std::string icon;
  std::string preview_res;
  std::string name;
  TABLE_COLUMNS(TileEffectDataJson, id, type, res, icon, preview_res, name);

  // The effect prefab path of a name.
  static std::string FullEffectPath(const std::string& eff_name) { return "Prefabs/UI/Effect/" + eff_name; }
};

namespace Config {

// Bound one row at a time with BindRow, unlike the other tables, so that one unreadable row can be
// skipped. An id repeated among the readable rows still ends the load.
struct NotificationConfig {
  int32_t id = 0;
  int32_t type = 0;
  std::string text;
  int32_t timeInSecond = 0;
  TABLE_COLUMNS(NotificationConfig, id, type, text, timeInSecond);
};

// JSON member names are compared exactly, so the case of these texts matters. As inline statics
// they are defined here once for the whole program and need no source file.
class ConfigConst {
 public:
  static inline const std::string C_ShopTableName = "shop";
  // MainDataConfigManager finds "global" and "bonus" by literals of its own, so changing the
  // constants here would not change what it reads.
  static inline const std::string C_GlobalTableName = "global";
  static inline const std::string C_RewardMapTableName = "rewards";
  static inline const std::string C_DailyBonusTableName = "dailybonus";
  static inline const std::string C_ADTableName = "configad";
  static inline const std::string C_ADRewardTableName = "configrewardad";
  static inline const std::string C_BonusTableName = "bonus";
  static inline const std::string C_ADSettingTableName = "configsettingads";
  static inline const std::string C_SpecialOfferTableName = "specialofferconfig";
  // Optional in MainDataConfigManager: absent or null is accepted, while another value that is not
  // an array ends the load.
  static inline const std::string C_NotificationTableName = "pushnotification";
  static inline const std::string C_TaskTableName = "task";
  static inline const std::string C_BundleTableName = "bundle";
  static inline const std::string C_FailBundleTableName = "failbundle";
  static inline const std::string C_ActivityTableName = "activityconfig";
  static inline const std::string C_I18nTableName = "i18n";
  static inline const std::string C_TimeLimitPassConfig = "timelimitpassconfig";
  static inline const std::string C_TimeLimitPassStage = "timelimitpassstage";
  static inline const std::string C_festivalbundle = "festivalbundle";
  // The key is "bundle1", without the "festival" of the constant's name; the next one follows the
  // same pattern.
  static inline const std::string C_festivalbundle1 = "bundle1";
  static inline const std::string C_festivalbundle2 = "bundle2";
  static inline const std::string C_SaleTableName = "config";
  static inline const std::string C_SaleUITableName = "uiconfig";
  static inline const std::string C_RobotTableName = "robot";
  static inline const std::string C_RobotBehaviorTableName = "robotbehavior";
};

}  // namespace Config
}  // namespace Quenlow
