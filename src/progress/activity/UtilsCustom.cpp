// Evaluating open conditions against the player's save and the device clock.
#include "progress/activity/UtilsCustom.h"

#include "framework/utils/TextFormat.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "progress/activity/Configure.h"
#include "progress/activity/Utils.h"
#include "sdk/util/Utils.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"
#include "triplematch/TMatchModel.h"

namespace Activity {

namespace {
// Tests the open conditions of an activity. Failure turns one type and its parameter into a
// failure text or null, and CheckOpenType walks the paired lists and gathers the texts. The
// overload for comma-separated text parses both lists and goes through the same walk with logging
// off. Nothing is kept between calls, so a result can change as the save, the level or the clock
// moves.
const QuenlowSDK::Storage::StorageCommon& Common() {
  return *QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCommon>();
}

// The failure text of a condition, or null when it passes.
const char* Failure(int32_t type, int32_t p) {
  switch (static_cast<OpenType>(type)) {
    case OpenType::PassLevel:
      return Configure::IsPassLevel(p) ? nullptr : "条件未满足: 未满足最大关卡";
    case OpenType::PlayerType: {
      // Parameter 1 asks for no recorded revenue and 2 for some; with another value the condition
      // fails for both kinds of player.
      bool paid = Common().RevenueUSDCents() != 0;
      return (p == 1 && !paid) || (p == 2 && paid) ? nullptr : "条件未满足: 是否未付费玩家不满足";
    }
    case OpenType::GreaterThanRegisterTime:
      return p >= 0 && UtilsCustom::SecondsSinceInstall() >= static_cast<uint64_t>(p) ? nullptr
                                                                                    : "条件未满足: 不满足最大注册时间";
    case OpenType::LessThanRegisterTime:
      // Without the sign test, -1 would cast to the largest uint64_t and everyone would pass. At
      // exactly `p` seconds both time conditions hold.
      return p >= 0 && UtilsCustom::SecondsSinceInstall() <= static_cast<uint64_t>(p) ? nullptr
                                                                                    : "条件未满足: 不满足最小注册时间";
    case OpenType::LessThanLevel:
      return Configure::GetCurLevelId() < p ? nullptr : "条件未满足: 小于某一关卡";
    case OpenType::PassTMatchLevel:
      return p < TMatchModel::Instance()->GetMainLevel() ? nullptr : "条件未满足: 未满足TMatch最大关卡";
    case OpenType::PassHvLevel:
      // Strict, like LessThanLevel: with 10, that one passes up to level 9 and this one from 11.
      return p < Configure::GetCurLevelId() ? nullptr : "条件未满足: 小于某一关卡";
    case OpenType::SinceLastLogin:
    case OpenType::ConflictStarterPack:
      return nullptr;
  }
  return nullptr;
}
}  // namespace

uint64_t UtilsCustom::SecondsSinceInstall() {
  int64_t now = QuenlowSDK::Utils::GetTimeStamp();
  uint64_t installedAt = Common().InstalledAt();
  // Compared before subtracting, since the unsigned difference would wrap to a huge age.
  if (now <= 0 || static_cast<uint64_t>(now) <= installedAt) return 0;
  return (static_cast<uint64_t>(now) - installedAt) / 1000;
}

bool UtilsCustom::CheckOpenType(const std::vector<int32_t>& openType, const std::vector<int32_t>& openTypeParam,
                                const std::string* logMessage, bool shouldLog) {
  if (openType.empty()) return true;
  // Surplus parameters are ignored; only missing ones fail.
  if (openTypeParam.size() < openType.size()) {
    Utils::E(TextFormat::Format("open conditions: {0} types but {1} parameters", openType.size(),
                                openTypeParam.size()));
    return false;
  }
  bool passed = true;
  std::string message;
  for (size_t i = 0; i < openType.size(); ++i) {
    const char* failure = Failure(openType[i], openTypeParam[i]);
    if (!failure) continue;
    // `passed` is still true only at the first failure, so the caller's text is put in front once.
    if (passed && shouldLog && logMessage) message = *logMessage;
    passed = false;
    if (shouldLog) message += failure;
  }
  if (!passed && shouldLog) Utils::L(message);
  return passed;
}

bool UtilsCustom::CheckOpenType(const std::string* openType, const std::string* openTypeParam,
                                const std::string* logMessage) {
  // A missing list means no condition, but "1,5" with "10" is parsed and fails for its missing
  // parameter.
  if (!openType || openType->empty() || !openTypeParam || openTypeParam->empty()) return true;
  return CheckOpenType(CommonUtils::StringToIntList(openType), CommonUtils::StringToIntList(openTypeParam),
                       logMessage, false);
}

}  // namespace Activity
