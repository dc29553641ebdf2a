// The plug-in frame's start and its logger banners.
#include "sdk/plugins/SDK.h"

#include <clocale>
#include <exception>
#include <functional>

#include "engine/platform/net/WebRequest.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/ads/AdsEventDispatcher.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/plugins/DeepLinkPlugin.h"
#include "sdk/plugins/OutsideServices.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/plugins/PluginsInfoManager.h"
#include "sdk/plugins/UmpManager.h"
#include "sdk/util/DebugUtil.h"

namespace Pluvex {

namespace {

using QuenlowSDK::DebugUtil;

// A plug-in's start: a failure is logged with the step's message and the next step runs.
void Guarded(const char* message, const std::function<void()>& step) {
  // What the step assigned before it threw stays assigned, so the order inside each lambda decides
  // which pointers are set after a failed start. The second handler catches what does not derive
  // from std::exception, which has no text to log.
  try {
    step();
  } catch (const std::exception& e) {
    DebugUtil::LogError("{0}{1}", message, e.what());
  } catch (...) {
    DebugUtil::LogError("{0}unknown failure", message);
  }
}

}  // namespace

void SDK::Initialize(bool isLowPowerDevice) {
  // The flag is set before the work, so a call made from inside a starting service returns at
  // once, and a start that failed halfway is not tried again.
  if (m_Initialized) return;
  m_Initialized = true;
  // Prices and revenues are read and written with the dot as decimal separator.
  std::setlocale(LC_NUMERIC, "C");
  // This catches what the single guards do not cover: the configuration, the deep links, the
  // consent start and the steps after it. A throw from one of those ends the start there, and the
  // services after it stay unstarted.
  try {
    PluginsInfoManager::Instance();
    InitializeAllServices(isLowPowerDevice);
  } catch (const std::exception& e) {
    DebugUtil::LogError("exceptions :{0}", e.what());
  }
}

void SDK::InitializeAllServices(bool isLowPowerDevice) {
  auto* config = PluginsInfoManager::Instance();
  auto& hooks = PluginHooks::Current();
  // Runs outside a guard, before any plug-in: an exception here skips everything below and is
  // logged by Initialize.
  DeepLinkPlugin::Instance()->Init();
  if (config->UsePlugin("FireBase"))
    Guarded("Firebase初始化失败 原因：", [this] {
      // firebasePlugin is set before Initialize runs and firebase only after it returns. If
      // Initialize throws, the first is non-null while the second stays null, so code that needs a
      // started service tests firebase.
      firebasePlugin = std::make_shared<FirebasePlugin>();
      firebasePlugin->Initialize();
      firebase = firebasePlugin;
    });
  // The account's managers may have subscribed already.
  if (!loginDispatcher) loginDispatcher = std::make_shared<UserLoginDispatcher>();
  if (config->UsePlugin("FaceBook"))
    Guarded("Facebook初始化失败 原因：", [this] {
      // The plug-in is held in a local until it has started, so a failed start leaves loginService
      // null.
      auto plugin = std::make_shared<FacebookSDKPlugin>();
      plugin->Initialize();
      loginService = plugin;
    });
  // The dispatcher is made on platforms without Apple sign-in too, so subscribers need no platform
  // test; only the service below depends on it. One that exists already is kept, with its
  // subscriptions.
  if (!AppleLoginDispatcher) AppleLoginDispatcher = std::make_shared<UserLoginDispatcher>();
  if (GetiOSAddSignInWithAppleState())
    Guarded("AppleSignInPlugin初始化失败 原因：", [this] {
      auto plugin = std::make_shared<AppleSignInPlugin>();
      plugin->Initialize();
      AppleLoginService = plugin;
    });
  if (config->UsePlugin("Adjust"))
    Guarded("Adjust初始化失败 原因：", [this] {
      // Same order as Firebase: after a failed start adjustPlugin is set but dataProvider is null.
      adjustPlugin = std::make_shared<AdjustPlugin>();
      adjustPlugin->Initialize();
      dataProvider = adjustPlugin;
    });
  m_AdsDispather = std::make_shared<AdsEventDispatcher>();
  Guarded("广告系统初始化失败 原因：", [&] {
    // An unset hook means that no ads are started, and it is not an error.
    if (hooks.startAds) hooks.startAds(isLowPowerDevice);
  });
  // Starts as an empty group; nothing in this start adds a member, so calls on it reach no sink
  // until someone uses AddService.
  logService = std::make_shared<GroupLogProvider>();
  Guarded("IAP初始化失败 原因：", [&] {
    if (hooks.startPurchases) hooks.startPurchases();
  });
  if (config->UsePlugin("AndroidPerformanceTuner"))
    Guarded("Android Performance Tuner初始化失败 原因：", [this] {
      AptPlugin = std::make_shared<APTPlugin>();
      AptPlugin->Initialize();
    });
  UmpManager::Instance()->Init();
  engine::http::WebRequest::SetDefaultUserAgent(QuenlowSDK::DeviceHelper::GetUserAgent());
  QuenlowSDK::QuenlowNativeBridge::RequestAndLoadInterstitialAd();
}

bool SDK::GetiOSAddSignInWithAppleState() { return OutsideServices::AppleAuth().IsCurrentPlatformSupported(); }

// The id reaches the login service and the log group, but the ads manager is cleared whatever the
// id, and the log group drops all its members. The pointers themselves stay set, and the tracking
// plug-ins are not touched.
void SDK::DisposePlugin(const std::string& pluginId) {
  if (loginService) loginService->DisposePlugin(pluginId);
  if (m_AdsManager) m_AdsManager->Clear();
  if (logService) logService->DisposePlugin(pluginId);
  FormatDebug("Pluvex.DisposePlugin ----> {0} is disposed!", pluginId);
}

// Two rows of 49 asterisks, one line with the tag and the text, each after six spaces, then two
// more rows. The result ends in a line break.
std::string SDK::BannerText(const std::string& tag, const std::string& text) {
  const std::string stars(49, '*');
  return stars + "\n" + stars + "\n      " + tag + "      " + text + "\n" + stars + "\n" + stars + "\n";
}

void SDK::Banner(int level, const std::string& text) {
  // The level is used as an index without a range test, so it must be 0, 1 or 2, as the three
  // Format functions pass it.
  static const char* tags[] = {"[Pluvex log]", "[Pluvex warning]", "[Pluvex error]"};
  std::string line = BannerText(tags[level], text);
  // The finished line goes in as an argument and not as the format, so braces left in the text are
  // not taken for placeholders.
  if (level == 0)
    DebugUtil::Log("{0}", line);
  else if (level == 1)
    DebugUtil::LogWarning("{0}", line);
  else
    DebugUtil::LogError("{0}", line);
}

void SDK::LogMessageReceived(const std::string& message, const std::string& stackTrace, engine::LogType type) {
  if (type != engine::LogType::Exception) return;
  std::vector<std::string> stacks;
  size_t start = 0;
  // Splits at line feeds and keeps empty pieces: "a\nb" gives "a" and "b", "a\n" gives "a" and an
  // empty entry, and an empty trace gives one empty entry. The last piece is pushed before the
  // break, so a trace without a final line feed loses nothing.
  while (true) {
    size_t at = stackTrace.find('\n', start);
    stacks.push_back(stackTrace.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  auto& hooks = PluginHooks::Current();
  if (hooks.sendErrorEvent) hooks.sendErrorEvent(message, engine::LogTypeName(type), std::move(stacks));
}

}  // namespace Pluvex
