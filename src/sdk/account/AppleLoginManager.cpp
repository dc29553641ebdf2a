// Sign in with Apple for the account. Where the platform has no Apple service, no one is signed in and a
// sign-in answers code 5 that it is not available.
#include "sdk/account/AppleLoginManager.h"

#include "sdk/account/AccountManager.h"
#include "sdk/plugins/Constants.h"
#include "sdk/plugins/OutsideServices.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Account {

using Pluvex::PluginStructs::SDKError;
using Pluvex::PluginStructs::UserInfo;

namespace {
// Fetched anew on every call and null while no Apple service is set, so callers test the pointer
// before using it.
Pluvex::IUserLogin* Service() { return Pluvex::SDK::GetInstance()->AppleLoginService.get(); }
}  // namespace

// The handlers added in InitImmediately capture this, so they have to be gone before the object
// is. A null subscribed_ means nothing was ever added.
AppleLoginManager::~AppleLoginManager() {
  if (!subscribed_) return;
  subscribed_->onLoginOver.Remove(loginToken_);
  subscribed_->onLogoutOver.Remove(logoutToken_);
}

void AppleLoginManager::InitImmediately() {
  auto* sdk = Pluvex::SDK::GetInstance();
  // An existing dispatcher is kept, because replacing it would cut off handlers that others have
  // already added to it.
  if (!sdk->AppleLoginDispatcher) sdk->AppleLoginDispatcher = std::make_shared<Pluvex::UserLoginDispatcher>();
  subscribed_ = sdk->AppleLoginDispatcher;
  loginToken_ = subscribed_->onLoginOver.Add(
      [this](const std::string& id, std::shared_ptr<UserInfo> user, const SDKError& e) { onLoginOver(id, user, e); });
  logoutToken_ = subscribed_->onLogoutOver.Add(
      [this](const std::string& id, std::shared_ptr<UserInfo> user, const SDKError& e) { onLogOutOver(id, user, e); });
}

bool AppleLoginManager::IsCurrentPlatformSupported() {
  return Pluvex::OutsideServices::AppleAuth().IsCurrentPlatformSupported();
}

bool AppleLoginManager::CanShowAppleLogin() {
  // An account that already has Apple bound gets no button, whatever the platform supports.
  if (AccountManager::Instance()->HasBindApple()) return false;
  return IsCurrentPlatformSupported();
}

bool AppleLoginManager::IsLoggedIn() {
  auto* service = Service();
  return service && service->CheckLoggedIn();
}

std::shared_ptr<UserInfo> AppleLoginManager::GetUserInfo() {
  // Starts a sign-in without waiting for it, so the value returned below is whatever the service
  // holds at this moment, possibly null. Login calls back into this method only when signed in,
  // which keeps the two from recursing.
  if (!IsLoggedIn()) Login(nullptr);
  auto* service = Service();
  return service ? service->GetUserInfo() : nullptr;
}

std::shared_ptr<UserInfo> AppleLoginManager::Login(Callback callback) {
  bool loggedIn = IsLoggedIn();
  DebugUtil::Log("此处有log: IsLoggedIn()  {0}", loggedIn ? "True" : "False");
  // A player already signed in is answered through the return value; the callback is neither
  // stored nor called.
  if (loggedIn) return GetUserInfo();
  // A null callback, as GetUserInfo passes, leaves an earlier pending one in place.
  if (callback) m_callback = std::move(callback);
  if (auto* service = Service())
    service->Login({});
  else
    onLoginOver("Apple", nullptr, SDKError(Pluvex::Constants::kErrorUnknown, 0, Pluvex::kAppleSignInUnavailable));
  return nullptr;
}

void AppleLoginManager::LogOut(Callback callback) {
  if (callback) m_callback = std::move(callback);
  // Without a service the answer is given at once, so the callback runs before LogOut returns.
  if (auto* service = Service())
    service->Logout();
  else
    onLogOutOver("Apple", nullptr, SDKError());
}

void AppleLoginManager::Answer(const std::string& pluginId, const std::shared_ptr<UserInfo>& userInfo,
                               const SDKError& error) {
  // The slot is emptied before the call, so a callback that starts another sign-in or sign-out can
  // store its successor without it being wiped afterwards. A moved-from std::function has no
  // specified content, hence the explicit null.
  Callback cb = std::move(m_callback);
  m_callback = nullptr;
  if (cb) cb(pluginId, userInfo, error);
}

void AppleLoginManager::onLoginOver(const std::string& pluginId, std::shared_ptr<UserInfo> userInfo,
                                    const SDKError& error) {
  if (error.err != 0) {
    DebugUtil::Log("apple登录失败{0}", error.errmsg);
  } else {
    DebugUtil::Log("点击apple登录返回pluginId：  {0}", pluginId);
    DebugUtil::Log("点击apple登录返回userInfo：  {0}", userInfo ? userInfo->userId : std::string());
    DebugUtil::Log("点击apple登录返回userInfo.userName：  {0}", userInfo ? userInfo->userName : std::string());
    DebugUtil::Log("点击apple登录返回error： 错误码为：  {0}", error.err);
  }
  Answer(pluginId, userInfo, error);
}

void AppleLoginManager::onLogOutOver(const std::string& pluginId, std::shared_ptr<UserInfo> userInfo,
                                     const SDKError& error) {
  if (error.err != 0) DebugUtil::Log("解绑apple失败{0}", error.errmsg);
  else DebugUtil::Log("解绑apple成功");
  Answer(pluginId, userInfo, error);
}

}  // namespace QuenlowSDK::Account
