// The account side of Facebook: sign-in, renewal and sign-out relayed to the plug-in frame's Facebook
// service with one pending callback, the friends queries over the Graph API with their data-access and
// token checks, and the sharing operations.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Manager.h"
#include "sdk/plugins/IUserLogin.h"
#include "sdk/plugins/OutsideServices.h"

namespace QuenlowSDK::Account {

struct FacebookFriendInfoModel {
  std::string Id;
  std::string Name;
  std::string AvatarUrl;
  int32_t AvatarHeight = 0;
  int32_t AvatarWidth = 0;
  bool Is_sihouette = false;
  bool operator==(const FacebookFriendInfoModel&) const = default;
};

// The Graph friends answer as read (keys in any letter case).
struct FacebookFriendImageModel {
  int32_t Height = 0;
  int32_t Width = 0;
  bool Is_sihouette = false;
  std::string Url;
};
struct FacebookDataModel {
  std::optional<FacebookFriendImageModel> Data;
};
struct FacebookFriendModel {
  std::string Id;
  std::string Name;
  std::optional<FacebookDataModel> Picture;
};
struct FacebookRawDataModel {
  std::optional<std::vector<FacebookFriendModel>> Data;
};

// The "error" member of a failed Graph answer.
struct FacebookGraphError {
  std::string type;  // lower case
  std::string code;
  std::string subcode;
};

class FacebookManager : public Framework::Manager<FacebookManager> {
 public:
  using Callback = Pluvex::UserLoginCallback;
  using FriendsAction = std::function<void(std::vector<FacebookFriendInfoModel>)>;

  FacebookManager();
  ~FacebookManager() override;
  void InitImmediately() override;

  // The permission numbers asked for: given by the app's configuration (default 1, 2, 4).
  static void SetPermissionSource(std::function<std::vector<int32_t>()> source);
  static std::vector<int32_t> ConfiguredPermissions();

  bool IsLoggedIn();
  std::shared_ptr<Pluvex::PluginStructs::UserInfo> GetUserInfo();
  std::shared_ptr<Pluvex::PluginStructs::UserInfo> Login(Callback callback);
  void ReauthFacebookToken(Callback callback);
  void LogOut(Callback callback);
  void onLoginOver(const std::string& pluginId, std::shared_ptr<Pluvex::PluginStructs::UserInfo> userInfo,
                   const Pluvex::PluginStructs::SDKError& error);
  void onLogOutOver(const std::string& pluginId, std::shared_ptr<Pluvex::PluginStructs::UserInfo> userInfo,
                    const Pluvex::PluginStructs::SDKError& error);
  void onReauthTokenOver(const std::string& pluginId, std::shared_ptr<Pluvex::PluginStructs::UserInfo> userInfo,
                         const Pluvex::PluginStructs::SDKError& error);

  void GetFBFriendInGame(FriendsAction action);
  void GetFBFriendInvitable(FriendsAction action);
  // 100: nothing had to be renewed; 1: renewed; any other value: the renewal failed.
  void RequestFBData(std::function<void(int32_t)> action);
  void CheckGraphAPIError(const Pluvex::SocialResult& result);
  // Throws std::invalid_argument for an empty list.
  void SendRequest(const std::vector<std::string>& facebookIds);
  void AppRequest(const std::string& message);
  void FeedShare(const std::string& link, const std::string& linkName, const std::string& linkDescription,
                 const std::string& picture);
  bool MessangerShare(const std::string& linkUrl, const std::string& imageUrl, const std::string& pageId,
                      const std::string& title, const std::string& subTitle, const std::string& buttonText);
  void OnFacebookAuthExpire() {}

  // Reads a Graph friends answer; throws std::invalid_argument naming what is wrong and where.
  static FacebookRawDataModel ReadFriends(const std::string& text);
  // The friends of a read answer in its order; none when "data" is absent.
  static std::vector<FacebookFriendInfoModel> ToFriends(const FacebookRawDataModel& raw);
  // The "error" member of a Graph answer; none without one. Throws std::invalid_argument for text that is not
  // a JSON object.
  static std::optional<FacebookGraphError> ReadGraphError(const std::string& text);

  // Queues an action for the per-frame step. Waits for the lock as long as it takes: nothing is dropped.
  void HandOver(std::function<void()> action);
  // Runs the queued actions in order until none is left, those handed over meanwhile too; one that throws
  // ends the pass and the rest run in a later frame.
  void Update() override;

  bool ReauthFacebookAccessTokenCareCode = true;
  std::mutex actionQueueLock;

 private:
  void Keep(Callback callback) {
    if (callback) m_callback = std::move(callback);
  }
  void Answer(const std::string& pluginId, const std::shared_ptr<Pluvex::PluginStructs::UserInfo>& userInfo,
              const Pluvex::PluginStructs::SDKError& error);
  void FriendsQuery(const char* path, bool viaQueue, bool logAnswer, FriendsAction action);
  void SendGameEvent(int32_t type);

  Callback m_callback;
  std::deque<std::function<void()>> callActionQueue;
  std::shared_ptr<Pluvex::UserLoginDispatcher> subscribed_;
  Pluvex::UserLoginCallbackList::Token loginToken_ = 0, logoutToken_ = 0, reauthToken_ = 0;
};

}  // namespace QuenlowSDK::Account
