// The fixed values with which the plug-ins and their callers talk: services, errors, message types, plug-in names.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace Pluvex {

// Holds no state and no logic, only compile-time constants grouped by the kind of value they
// describe. Numbers are unique only within their group: 3 is the login service, a cancel among the
// errors and "unknown" among the login states, so a value must be compared with its own group.
// Zero has no common meaning either, being success for errors but "not logged in" for the login
// status. The Apple sign-in plug-in, for one, fills its answers with an error and a login status
// from here.
struct Constants {
  // Services.
  static constexpr int32_t kUnknownService = 0, kOSUtilService = 1, kPayService = 2, kUserLoginService = 3,
                           kAdsService = 4, kDataStatService = 5, kLogService = 6;
  // Errors (SDKError.err).
  static constexpr int32_t kErrorSuccess = 0, kErrorHasInProgress = 1, kErrorNetworkError = 2, kErrorUserCanceled = 3,
                           kErrorParameterError = 4, kErrorUnknown = 5, kErrorPluginMalformed = 6,
                           kErrorNotSupported = 7, kErrorChannelError = 8, kErrorNotInitialize = 9,
                           kErrorNotLogin = 10, kErrorTokenExpired = 11, kErrorTargetNotFound = 12,
                           kErrorDelayed = 13, kErrorNotReady = 14, kErrorAppleCredentialsRevoked = 15;
  // Login status.
  static constexpr int32_t kLoginStatusNotLogin = 0, kLoginStatusGuestLogin = 1, kLoginStatusUserLogin = 2,
                           kLoginStatusUnknown = 3;
  // Permissions.
  static constexpr int32_t kUserPermissionLoginToken = 1, kUserPermissionBasicInfo = 2, kUserPermissionPublish = 3,
                           kUserPermissionFriendList = 4;
  // Product types.
  static constexpr int32_t kProductTypeSubscript = 1, kProductTypeConsume = 2, kProductTypeUnknown = 3;
  // Delimiters of the native message strings: fields of a record, and messages.
  static constexpr char kStructDelimiter = '\x01';
  // Separates whole messages, while the delimiter above separates the fields inside one. For two
  // messages of two fields, a\x01b\x02c\x01d, splitting here first gives a\x01b and c\x01d, and
  // the other delimiter then takes each apart. Split the other way round, b and c would end up in
  // one piece. A field's own text must contain neither character.
  static constexpr char kHostSendMessageDelimiter = '\x02';
  // Native message receiver.
  static constexpr std::string_view kMessageReceiverName = "__PLUGIN_RECEIVER__";
  // Plain text to the compiler, which cannot notice when it no longer matches the method it names.
  static constexpr std::string_view kMessageReceiverMethod = "OnPluginMessage";
  // Message types (MessageBase.msg).
  static constexpr int32_t kMessageTypeLoginOver = 1, kMessageTypeLogoutOver = 2, kMessageTypeRefreshUserInfoOver = 3,
                           kMessageTypeChangePermissionOver = 4, kMessageTypePayOver = 5,
                           kMessageTypeRestoreOver = 6, kMessageTypeConsumeOver = 7,
                           kMessageTypeGetUnfinishedOver = 8, kMessageTypeGetProductListOver = 9,
                           kMessageTypeAdsLoaded = 10, kMessageTypeAdsWatched = 11,
                           kMessageTypeAdsPlayFinished = 12, kMessageTypeAdsAvailabilityChanged = 13,
                           kMessageTypeNetworkStatusChanged = 14;
  // Ad types.
  static constexpr int32_t kAdsTypeUnknown = 0, kAdsTypeInterstitial = 1, kAdsTypeRewardVideo = 2,
                           kAdsTypeCrossPromotion = 3, kAdsTypeBanner = 4, kAdsTypeOfferWall = 5, kAdsTypeCount = 6;
  // Tracking event names.
  static constexpr std::string_view kEventTypePurchase = "inAppPurchase";
  static constexpr std::string_view kEventTypeLogin = "login";
  static constexpr std::string_view kEventTypeLaunch = "launchApp";
  // Urgency of error reports.
  static constexpr int32_t kUrgentLevelCrash = 1, kUrgentLevelError = 2, kUrgentLevelWarning = 3,
                           kUrgentLevelDefect = 4;
  // Network status.
  static constexpr int32_t kNetworkStatusUnknown = 0, kNetworkStatusNoNetwork = 1, kNetworkStatusCellular = 2,
                           kNetworkStatusWifi = 3;
  // Social privacy.
  static constexpr int32_t kSocialPrivacyEveryone = 1, kSocialPrivacyFriendOnly = 2, kSocialPrivacyMeOnly = 3;
  // Plug-in names: the keys of the plug-in configuration's map.
  static constexpr std::string_view Admob = "Admob", AdColony = "AdColony", Audience = "AudienceNetWork",
                                    Chartboost = "Chartboost", AppLovin = "AppLovin", Adjust = "Adjust",
                                    IronSource = "IronSource", HostAds = "HostAds", FaceBook = "FaceBook",
                                    FireBase = "FireBase", OneSignal = "OneSignal", MAX = "MAX", Apple = "Apple",
                                    Tapjoy = "Tapjoy", APT = "AndroidPerformanceTuner";
  static constexpr float GLOBAL_AD_REQUEST_CD = 30.0f;
  // The size is part of the type: a third name without raising the 2 does not compile, and raising
  // it without a name leaves an empty entry at the end. By index, "InTheMap" is 0 and "GameFailed"
  // is 1.
  static constexpr std::array<std::string_view, 2> Placements = {"InTheMap", "GameFailed"};
};

}  // namespace Pluvex
