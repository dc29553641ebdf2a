// The plug-in frame: the one entry point that starts every outside service once, in a fixed order with a failure
// guard around each plug-in, and then holds them for the run.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/core/Manager.h"
#include "framework/utils/TextFormat.h"
#include "sdk/plugins/AdjustPlugin.h"
#include "sdk/plugins/APTPlugin.h"
#include "sdk/plugins/AppleSignInPlugin.h"
#include "sdk/plugins/FacebookSDKPlugin.h"
#include "sdk/plugins/FirebasePlugin.h"
#include "sdk/plugins/ServiceProviders.h"

namespace Pluvex {

class SDK : public Framework::Singleton<SDK> {
 public:
  static SDK* GetInstance() { return Instance(); }
  // Starts everything once; later calls return at once. `isLowPowerDevice` goes to the ads manager only.
  void Initialize(bool isLowPowerDevice);
  void DisposePlugin(const std::string& pluginId);
  void Clear() {}

  // The SDK logger's lines inside a banner of asterisks with the tag "[Pluvex log]", "[Pluvex warning]" or
  // "[Pluvex error]".
  template <typename... Args>
  static void FormatDebug(std::string_view format, Args&&... args) {
    Banner(0, TextFormat::Format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void FormatWarning(std::string_view format, Args&&... args) {
    Banner(1, TextFormat::Format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void FormatError(std::string_view format, Args&&... args) {
    Banner(2, TextFormat::Format(format, std::forward<Args>(args)...));
  }
  static std::string BannerText(const std::string& tag, const std::string& text);
  // An engine log handler: an exception becomes the analytics error event, one stack entry per line.
  void LogMessageReceived(const std::string& message, const std::string& stackTrace, engine::LogType type);

  bool m_Initialized = false;
  // The services; a plug-in the configuration does not name stays null, and every user tests for that.
  std::shared_ptr<UserLoginDispatcher> loginDispatcher;
  std::shared_ptr<IUserLogin> loginService;
  std::shared_ptr<UserLoginDispatcher> AppleLoginDispatcher;
  // Made only where Sign in with Apple is offered (never on this platform).
  std::shared_ptr<IUserLogin> AppleLoginService;
  std::shared_ptr<GroupLogProvider> logService;
  std::shared_ptr<AdjustPlugin> adjustPlugin;
  std::shared_ptr<IDataStatProvider> dataProvider;
  std::shared_ptr<FirebasePlugin> firebasePlugin;
  std::shared_ptr<IDataStatProvider> firebase;
  std::shared_ptr<APTPlugin> AptPlugin;

  // Whether the Sign in with Apple service is made: where the Apple sign-in client supports the platform.
  static bool GetiOSAddSignInWithAppleState();

 private:
  void InitializeAllServices(bool isLowPowerDevice);
  static void Banner(int level, const std::string& text);
};

}  // namespace Pluvex
