// Facebook for the account: the service's answers go to the one pending callback; friends answers of the
// in-game query reach their caller from the per-frame step.
#include "sdk/account/FacebookManager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "sdk/account/AccountManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/plugins/Constants.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Account {

using Pluvex::PluginStructs::SDKError;
using Pluvex::PluginStructs::UserInfo;

namespace {

// The common game events of the data-access and token checks.
enum : int32_t {
  // These numbers are handed as they stand to the sendGameEvent hook, so changing one changes what
  // gets reported.
  kReauthTokenComfirm = 35,
  kDataAccessPop = 36,
  kDataAccessSuccess = 37,
  kDataAccessFailure = 38,
};

// A function-local static is built on first use, so a source can be set during start-up whatever
// the order in which other statics are initialised.
std::function<std::vector<int32_t>()>& PermissionSource() {
  static std::function<std::vector<int32_t>()> source;
  return source;
}

const char* BoolName(bool b) { return b ? "True" : "False"; }

// Null while no login service is set; each caller checks for that and answers the request itself.
Pluvex::IUserLogin* Service() { return Pluvex::SDK::GetInstance()->loginService.get(); }

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char may give for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A member by its key in any letter case; null when absent.
const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  // The exact spelling wins; only when it is missing are the keys compared in lower case, so
  // "Data" is found for "data".
  if (auto it = object.find(key); it != object.end()) return &*it;
  std::string want = Lower(key);
  for (auto it = object.begin(); it != object.end(); ++it)
    if (Lower(it.key()) == want) return &*it;
  return nullptr;
}

// Ends the reading of an answer by throwing; FriendsQuery and CheckGraphAPIError catch it. The
// place is part of the message so that the log shows which member was at fault.
[[noreturn]] void Refuse(const std::string& what, const std::string& where) {
  throw std::invalid_argument(what + " at " + where);
}

std::string ReadText(const nlohmann::json& v, const std::string& where) {
  // A JSON null counts as an empty text, while any other non-string, such as the number 7, is
  // refused.
  if (v.is_null()) return {};
  if (!v.is_string()) Refuse("not a text", where);
  return v.get<std::string>();
}

int32_t ReadInt(const nlohmann::json& v, const std::string& where) {
  if (v.is_null()) return 0;
  // A fraction is refused even when its value is whole: 50 passes, 50.0 does not.
  if (!v.is_number_integer()) Refuse("not a whole number", where);
  auto n = v.get<int64_t>();
  // Checked in 64 bits before narrowing: 3000000000 is above INT32_MAX (2147483647) and is refused
  // rather than wrapped to a negative size.
  if (n < INT32_MIN || n > INT32_MAX) Refuse("out of range", where);
  return static_cast<int32_t>(n);
}

bool ReadBool(const nlohmann::json& v, const std::string& where) {
  if (v.is_null()) return false;
  if (!v.is_boolean()) Refuse("not true or false", where);
  return v.get<bool>();
}

// A Graph value as text: a number keeps its digits.
std::string AsText(const nlohmann::json* v) {
  if (!v || v->is_null()) return {};
  if (v->is_string()) return v->get<std::string>();
  // dump gives the JSON form, so the number 190 and the string "190" both end up as the text 190
  // and can be compared alike.
  return v->dump();
}

}  // namespace

FacebookManager::FacebookManager() = default;

FacebookManager::~FacebookManager() {
  // Null when InitImmediately never ran. Otherwise all three handlers must go, since each captures
  // this.
  if (!subscribed_) return;
  subscribed_->onLoginOver.Remove(loginToken_);
  subscribed_->onLogoutOver.Remove(logoutToken_);
  subscribed_->onReauthAccessTokenOver.Remove(reauthToken_);
}

void FacebookManager::InitImmediately() {
  // While this is set, CheckGraphAPIError asks for a new token on one code pair only; cleared, it
  // asks on every OAuth error.
  ReauthFacebookAccessTokenCareCode = true;
  auto* sdk = Pluvex::SDK::GetInstance();
  // The dispatcher is shared through the SDK object, so it is created only when absent; a
  // replacement would lose the handlers already on it.
  if (!sdk->loginDispatcher) sdk->loginDispatcher = std::make_shared<Pluvex::UserLoginDispatcher>();
  subscribed_ = sdk->loginDispatcher;
  loginToken_ = subscribed_->onLoginOver.Add(
      [this](const std::string& id, std::shared_ptr<UserInfo> user, const SDKError& e) { onLoginOver(id, user, e); });
  logoutToken_ = subscribed_->onLogoutOver.Add(
      [this](const std::string& id, std::shared_ptr<UserInfo> user, const SDKError& e) { onLogOutOver(id, user, e); });
  reauthToken_ = subscribed_->onReauthAccessTokenOver.Add(
      [this](const std::string& id, std::shared_ptr<UserInfo> user, const SDKError& e) { onReauthTokenOver(id, user, e); });
}

void FacebookManager::SetPermissionSource(std::function<std::vector<int32_t>()> source) {
  PermissionSource() = std::move(source);
}

std::vector<int32_t> FacebookManager::ConfiguredPermissions() {
  // A configured source replaces the default list entirely, even when it returns an empty one. It
  // is called for each request, so a changed configuration takes effect at the next sign-in or
  // token renewal.
  if (PermissionSource()) return PermissionSource()();
  return {Pluvex::Constants::kUserPermissionLoginToken, Pluvex::Constants::kUserPermissionBasicInfo,
          Pluvex::Constants::kUserPermissionFriendList};
}

void FacebookManager::SendGameEvent(int32_t type) {
  // The hook may be absent, in which case the event is dropped.
  if (auto& send = AccountManager::GetHooks().sendGameEvent) send(type, {});
}

bool FacebookManager::IsLoggedIn() {
  auto* service = Service();
  return service && service->CheckLoggedIn();
}

std::shared_ptr<UserInfo> FacebookManager::GetUserInfo() {
  // The sign-in started here is not waited for, so the return value can still be null. Login comes
  // back to this method only when already signed in, so the calls do not loop.
  if (!IsLoggedIn()) Login(nullptr);
  auto* service = Service();
  return service ? service->GetUserInfo() : nullptr;
}

std::shared_ptr<UserInfo> FacebookManager::Login(Callback callback) {
  bool loggedIn = IsLoggedIn();
  DebugUtil::Log("此处有log: IsLoggedIn()  {0}", BoolName(loggedIn));
  // For a player already signed in the result is the return value, and the callback is not called.
  if (loggedIn) return GetUserInfo();
  Keep(std::move(callback));
  // Without the service nothing would ever answer: it says at once that sign-in is not available.
  if (auto* service = Service())
    service->Login(ConfiguredPermissions());
  else
    onLoginOver("FaceBook", nullptr,
                SDKError(Pluvex::Constants::kErrorUnknown, 0, Pluvex::kFacebookSignInUnavailable));
  return nullptr;
}

void FacebookManager::ReauthFacebookToken(Callback callback) {
  DebugUtil::Log("ReauthFacebookToken 此处有log: IsLoggedIn()  {0}", BoolName(IsLoggedIn()));
  Keep(std::move(callback));
  // Renewal runs whether or not the player is signed in; the check above is for the log only.
  // Without a service the failure takes the same path as a real answer, so the caller's callback
  // handles both alike.
  if (auto* service = Service())
    service->ReauthToken(ConfiguredPermissions());
  else
    onReauthTokenOver("FaceBook", nullptr,
                      SDKError(Pluvex::Constants::kErrorUnknown, 0, Pluvex::kFacebookSignInUnavailable));
}

void FacebookManager::LogOut(Callback callback) {
  Keep(std::move(callback));
  if (auto* service = Service())
    service->Logout();
  else
    onLogOutOver("FaceBook", nullptr, SDKError());
}

void FacebookManager::Answer(const std::string& pluginId, const std::shared_ptr<UserInfo>& userInfo,
                             const SDKError& error) {
  // Taken out and cleared before it runs, so the callback may start a new request whose own
  // callback then stays in the slot.
  Callback cb = std::move(m_callback);
  m_callback = nullptr;
  if (cb) cb(pluginId, userInfo, error);
}

void FacebookManager::onLoginOver(const std::string& pluginId, std::shared_ptr<UserInfo> userInfo,
                                  const SDKError& error) {
  if (error.err != 0) {
    DebugUtil::Log("facebook登录失败{0}", error.errmsg);
  } else {
    DebugUtil::Log("点击faceBook登录返回pluginId：  {0}", pluginId);
    DebugUtil::Log("点击faceBook登录返回userInfo：  {0}", userInfo ? userInfo->userId : std::string());
    DebugUtil::Log("点击faceBook登录返回userInfo.userName：  {0}", userInfo ? userInfo->userName : std::string());
    DebugUtil::Log("点击faceBook登录返回error： 错误码为：  {0}", error.err);
  }
  Answer(pluginId, userInfo, error);
}

void FacebookManager::onLogOutOver(const std::string& pluginId, std::shared_ptr<UserInfo> userInfo,
                                   const SDKError& error) {
  if (error.err != 0) DebugUtil::Log("解绑facebook失败{0}", error.errmsg);
  else DebugUtil::Log("解绑facebook成功");
  Answer(pluginId, userInfo, error);
}

void FacebookManager::onReauthTokenOver(const std::string& pluginId, std::shared_ptr<UserInfo> userInfo,
                                        const SDKError& error) {
  if (error.err != 0) DebugUtil::Log("重新绑定facebook失败{0}", error.errmsg);
  else DebugUtil::Log("重新绑定facebook成功");
  Answer(pluginId, userInfo, error);
}

// Decides whether a Graph query may go ahead and reports it as a number: 100 when data access is
// still current, 1 when it was expired and has been renewed, 0 when the renewal did not succeed.
// With an inactive access token the confirm event is raised in place of a number.
void FacebookManager::RequestFBData(std::function<void(int32_t)> action) {
  // The token is checked before data access, so an inactive one leads to the token prompt and the
  // data-access renewal is not started.
  if (!QuenlowNativeBridge::isFaceBookAccessTokenActive()) {
    DebugUtil::Log(" AccessToken is inactive, need ReauthFacebookAccessToken");
    EventManager::Instance()->Trigger<SDKEvents::ReauthFacebookAccessTokenComfirmEvent>()->Trigger();
    SendGameEvent(kReauthTokenComfirm);
    return;
  }
  if (!QuenlowNativeBridge::isFacebookDataAccessExpired()) {
    if (action) action(100);
    return;
  }
  DebugUtil::Log(" DataAccess is Expired, need ReauthorizeFacebookDataAccess");
  EventManager::Instance()->Trigger<SDKEvents::ReauthFacebookDataAccessPopEvent>()->Trigger();
  SendGameEvent(kDataAccessPop);
  // action is captured by value because the bridge may answer after this call has returned.
  QuenlowNativeBridge::ReauthorizeFacebookDataAccess([action](bool current) {
    if (action) action(current ? 1 : 0);
  });
}

void FacebookManager::GetFBFriendInGame(FriendsAction action) {
  DebugUtil::Log("GetFBFriendInGame");
  FriendsQuery("me/friends?fields=id,name,picture", true, true, std::move(action));
}

void FacebookManager::GetFBFriendInvitable(FriendsAction action) {
  FriendsQuery("/me/invitable_friends?fields=id,name,picture", false, false, std::move(action));
}

// The in-game query answers through the hand-over queue; the invitable one inside the Graph answer.
void FacebookManager::FriendsQuery(const char* path, bool viaQueue, bool logAnswer, FriendsAction action) {
  // One exit for every result past the binding check, so the choice between queue and direct call
  // is made in a single place. The list is moved into the queued closure, which owns it until
  // Update runs it.
  auto answer = [this, viaQueue, action](std::vector<FacebookFriendInfoModel> friends) {
    if (!action) return;
    if (viaQueue) HandOver([action, friends = std::move(friends)] { action(friends); });
    else action(std::move(friends));
  };
  // Without a bound Facebook account there is nothing to ask for: the caller gets an empty list at
  // once, inside this call and not through the queue, even for the in-game query.
  if (!AccountManager::Instance()->HasBindFacebook()) {
    if (action) action({});
    return;
  }
  // The path is copied into a string so that the later callbacks do not depend on the caller's
  // pointer.
  std::string graphPath = path;
  RequestFBData([this, graphPath, logAnswer, answer](int32_t result) {
    // 100 and 1 both lead to the query; anything else reports the failure and gives an empty list.
    // Only 1 also raises the success event, since with 100 no renewal took place.
    if (result != 100 && result != 1) {
      EventManager::Instance()->Trigger<SDKEvents::ReauthFacebookDataAccessFailureEvent>()->Trigger();
      SendGameEvent(kDataAccessFailure);
      answer({});
      return;
    }
    if (result == 1) {
      EventManager::Instance()->Trigger<SDKEvents::ReauthFacebookDataAccessSuccessEvent>()->Trigger();
      SendGameEvent(kDataAccessSuccess);
    }
    Pluvex::OutsideServices::SocialLogin().GraphRequest(
        graphPath, "GET", {}, [this, logAnswer, answer](std::shared_ptr<const Pluvex::SocialResult> r) {
          // A null reply is read as a default result, which spares the lines below any null
          // checks.
          Pluvex::SocialResult result = r ? *r : Pluvex::SocialResult{};
          if (logAnswer) {
            DebugUtil::Log("{0}", result.rawResult);
            DebugUtil::Log("{0}", result.error);
            DebugUtil::Log("{0}", "");
            std::string dictionary;
            for (const auto& [k, v] : result.resultDictionary) dictionary += k + "=" + v + " ";
            DebugUtil::Log("{0}", dictionary);
          }
          // The caller is given its empty list first; only then is the error examined, which may
          // raise the event that asks for a new token.
          if (!result.error.empty()) {
            DebugUtil::Log("Error fetching friends : {0}", result.error);
            answer({});
            CheckGraphAPIError(result);
            return;
          }
          std::vector<FacebookFriendInfoModel> friends;
          // Reading is all or nothing: one malformed entry throws, and the caller gets an empty
          // list rather than a partial one.
          try {
            friends = ToFriends(ReadFriends(result.rawResult));
          } catch (const std::exception& e) {
            DebugUtil::LogError("facebook friends answer refused: {0}", e.what());
            answer({});
            return;
          }
          DebugUtil::Log("Friends Count = {0}", friends.size());
          answer(std::move(friends));
        });
  });
}

// Turns the answer's text into the raw model and throws for a wrong shape.
// {"data":[{"id":"7","picture":{"data":{"width":50}}}]} gives one friend with Id "7", an empty
// Name and a picture of width 50. With "id":7 the whole answer is refused as "not a text at
// "data"[0].id".
FacebookRawDataModel FacebookManager::ReadFriends(const std::string& text) {
  // The last argument turns parse exceptions off; broken text comes back as a discarded value,
  // which the next line turns into this reader's own refusal.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) Refuse("not JSON", "the answer");
  if (!doc.is_object()) Refuse("not an object", "the answer");
  FacebookRawDataModel raw;
  const nlohmann::json* data = Member(doc, "data");
  // Data stays unset when the member is missing or null, and is set but empty for an empty list.
  // ToFriends makes an empty result of both.
  if (!data || data->is_null()) return raw;
  if (!data->is_array()) Refuse("not a list", "\"data\"");
  raw.Data.emplace();
  for (size_t i = 0; i < data->size(); ++i) {
    const auto& entry = (*data)[i];
    std::string where = "\"data\"[" + std::to_string(i) + "]";
    if (!entry.is_object()) Refuse("not an object", where);
    FacebookFriendModel f;
    if (auto* v = Member(entry, "id")) f.Id = ReadText(*v, where + ".id");
    if (auto* v = Member(entry, "name")) f.Name = ReadText(*v, where + ".name");
    // Picture and its inner data may each be missing or null without harm to the entry, but a
    // value of another type refuses the answer.
    if (auto* picture = Member(entry, "picture"); picture && !picture->is_null()) {
      if (!picture->is_object()) Refuse("not an object", where + ".picture");
      f.Picture.emplace();
      if (auto* image = Member(*picture, "data"); image && !image->is_null()) {
        std::string at = where + ".picture.data";
        if (!image->is_object()) Refuse("not an object", at);
        FacebookFriendImageModel m;
        if (auto* v = Member(*image, "height")) m.Height = ReadInt(*v, at + ".height");
        if (auto* v = Member(*image, "width")) m.Width = ReadInt(*v, at + ".width");
        if (auto* v = Member(*image, "is_silhouette")) m.Is_sihouette = ReadBool(*v, at + ".is_silhouette");
        if (auto* v = Member(*image, "url")) m.Url = ReadText(*v, at + ".url");
        f.Picture->Data = m;
      }
    }
    raw.Data->push_back(std::move(f));
  }
  return raw;
}

// A friend without a picture has no avatar.
std::vector<FacebookFriendInfoModel> FacebookManager::ToFriends(const FacebookRawDataModel& raw) {
  std::vector<FacebookFriendInfoModel> out;
  if (!raw.Data) return out;
  for (const auto& f : *raw.Data) {
    FacebookFriendInfoModel m;
    m.Id = f.Id;
    m.Name = f.Name;
    // Both levels are optional and are tested in this order, because reading Data through an unset
    // Picture would be undefined.
    if (f.Picture && f.Picture->Data) {
      m.AvatarUrl = f.Picture->Data->Url;
      m.AvatarWidth = f.Picture->Data->Width;
      m.AvatarHeight = f.Picture->Data->Height;
      m.Is_sihouette = f.Picture->Data->Is_sihouette;
    }
    out.push_back(std::move(m));
  }
  return out;
}

// Returns nothing when the answer is an object without an "error" object, and throws when it is no
// JSON object at all. The type is lowered, so "OAuthException" is compared as "oauthexception";
// code and subcode are kept as text.
std::optional<FacebookGraphError> FacebookManager::ReadGraphError(const std::string& text) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) Refuse("not a JSON object", "the Graph error answer");
  const nlohmann::json* error = Member(doc, "error");
  if (!error || !error->is_object()) return std::nullopt;
  FacebookGraphError e;
  e.type = Lower(AsText(Member(*error, "type")));
  e.code = AsText(Member(*error, "code"));
  e.subcode = AsText(Member(*error, "error_subcode"));
  return e;
}

void FacebookManager::CheckGraphAPIError(const Pluvex::SocialResult& result) {
  // Reported before the text is parsed, so an error whose body cannot be read still reaches
  // analytics.
  if (auto& send = AccountManager::GetHooks().sendErrorEvent)
    send("FacebookGraphAPIError", "error : " + result.error + " result : " + result.rawResult);
  std::optional<FacebookGraphError> error;
  // An unreadable body is only logged; error then stays empty and the check below ends the method
  // without a prompt.
  try {
    error = ReadGraphError(result.rawResult);
  } catch (const std::exception& e) {
    DebugUtil::Log("FB.API error json format = {0}", e.what());
  }
  if (!error || error->type != "oauthexception") return;
  // With the flag set, type "OAuthException" with code 190 and subcode 460 asks for a new token,
  // while code 190 with another subcode does not. With the flag cleared, both ask.
  bool ask = !ReauthFacebookAccessTokenCareCode || (error->code == "190" && error->subcode == "460");
  if (ask) EventManager::Instance()->Trigger<SDKEvents::ReauthFacebookAccessTokenComfirmEvent>()->Trigger();
}

void FacebookManager::SendRequest(const std::vector<std::string>& facebookIds) {
  // Thrown before front() is read, which is undefined on an empty vector. For a first id of "42"
  // the request goes to "42/apprequests".
  if (facebookIds.empty()) throw std::invalid_argument("SendRequest: no facebook id");
  Pluvex::OutsideServices::SocialLogin().GraphRequest(
      facebookIds.front() + "/apprequests", "POST", {{"action_type", "SEND"}, {"message", "Come play"}},
      [](std::shared_ptr<const Pluvex::SocialResult> r) { DebugUtil::Log("{0}", r ? r->rawResult : std::string()); });
}

void FacebookManager::AppRequest(const std::string& message) {
  // The reply is only logged, so the caller learns nothing of the outcome.
  Pluvex::OutsideServices::SocialLogin().AppRequest(
      message, [](std::shared_ptr<const Pluvex::SocialResult> r) { DebugUtil::Log("{0}", r ? r->rawResult : std::string()); });
}

void FacebookManager::FeedShare(const std::string& link, const std::string& linkName, const std::string& linkDescription,
                                const std::string& picture) {
  Pluvex::OutsideServices::SocialLogin().ShareLink(link, linkName, linkDescription, picture);
}

bool FacebookManager::MessangerShare(const std::string& linkUrl, const std::string& imageUrl, const std::string& pageId,
                                     const std::string& title, const std::string& subTitle,
                                     const std::string& buttonText) {
  return QuenlowNativeBridge::FBMessagerShare(linkUrl, imageUrl, pageId, title, subTitle, buttonText);
}

void FacebookManager::HandOver(std::function<void()> action) {
  // The lock lets actions be queued from a thread other than the one that runs Update. It covers
  // the push alone, and the action itself runs later in Update.
  std::lock_guard<std::mutex> lock(actionQueueLock);
  callActionQueue.push_back(std::move(action));
}

void FacebookManager::Update() {
  // From the head until the queue is empty: an action handed over by a running one joins this pass.
  for (;;) {
    // Declared outside the locked block so that it outlives the lock. The action then runs
    // unlocked and may call HandOver itself; with the lock still held, that call would lock a
    // std::mutex its own thread already owns.
    std::function<void()> action;
    {
      std::lock_guard<std::mutex> lock(actionQueueLock);
      if (callActionQueue.empty()) return;
      action = std::move(callActionQueue.front());
      callActionQueue.pop_front();
    }
    if (action) action();
  }
}

}  // namespace QuenlowSDK::Account
