// Route table rows of the profile commands, name checks, and the main-thread delivery of answers.
#include "network/APIManager.h"

#include <unordered_map>

#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Network::API {

std::string ErrorCodeName(int32_t code) {
  if (!Protocol::ErrorCode_IsValid(code)) return std::to_string(code);
  const std::string& schema = Protocol::ErrorCode_Name(static_cast<ErrorCode>(code));
  std::string out;
  bool upper = true;
  for (char c : schema) {
    if (c == '_') {
      upper = true;
      continue;
    }
    out += upper ? c : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    upper = false;
  }
  return out;
}

const ApiRoute* APIManager::FindRoute(const std::string& requestName) {
  static const std::unordered_map<std::string, ApiRoute> routes = {
      {"CGetProfile", {"/api/profile", "GET", "https"}},
      {"CCreateProfile", {"/api/profile", "POST", "https"}},
      {"CUpdateProfile", {"/api/profile", "PUT", "https"}},
      {"CGetSegmentationConfig", {"/api/segmentation_config", "GET", "https"}},
      {"CGetTestGroups", {"/api/account/test_groups", "GET", "https"}},
      {"CBindFirebase", {"/api/account/bind_firebase", "POST", "https"}},
      {"CGetPersonas", {"/api/personas", "GET", "https"}},
      {"CUpdatePersonas", {"/api/personas", "POST", "https"}},
      {"CGetConfig", {"/client_config", "GET", "https"}},
      {"CGetResActivities", {"/api/activity/res_activity", "GET", "https"}},
      {"CSendEvents", {"/bi", "POST", "https"}},
      {"CListMail", {"/api/mail", "GET", "https"}},
      {"CClaimMail", {"/api/mail/claim", "POST", "https"}},
      {"CCheckClaimMails", {"/api/mail/mul_check_claim", "POST", "https"}},
      {"CListAnnouncements", {"/announcement", "GET", "https"}},
  };
  auto it = routes.find(requestName);
  return it == routes.end() ? nullptr : &it->second;
}

std::string APIManager::ShortName(const std::string& fullName) {
  auto dot = fullName.rfind('.');
  return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

void APIManager::SendRaw(const std::string& requestName, const std::string& responseName, std::string body,
                         std::function<bool(const std::string&)> onResponse,
                         std::function<void(int32_t, const std::string&, const std::string*)> onError) {
  if (requestName.size() < 2 || responseName.size() < 2 || requestName[0] != 'C' || responseName[0] != 'S' ||
      requestName.substr(1) != responseName.substr(1)) {
    DebugUtil::LogError("request type {0} response type {1} not match", requestName, responseName);
    onError(ErrorCode::PARAMETER_ERROR, "request and response type not match", nullptr);
    return;
  }
  const ApiRoute* route = FindRoute(requestName);
  if (!route) {
    onError(ErrorCode::API_NOT_EXISTS_ERROR, "api mapping dosen't contain the " + requestName, nullptr);
    return;
  }
  if (!HasNetwork()) {
    if (!saidOffline_) {
      saidOffline_ = true;
      DebugUtil::LogWarning("no network: the game plays offline and sends its requests later");
    }
    queue_->Push([onError] { onError(ErrorCode::NETWORK_ERROR, "no network", nullptr); });
    return;
  }
  saidOffline_ = false;
  // The answer may come from another thread; it is queued and handled in Update.
  auto answered = std::make_shared<bool>(false);
  transport_->Send(requestName, *route, std::move(body),
                   [queue = queue_, answered, onResponse, onError](int32_t code, std::string message, std::string reply) {
                     queue->Push([answered, onResponse, onError, code, message = std::move(message),
                              reply = std::move(reply)] {
                       if (*answered) return;
                       *answered = true;
                       if (code < 1) {
                         if (!onResponse(reply)) onError(ErrorCode::UNKNOWN_ERROR, "reply cannot be parsed", nullptr);
                       } else {
                         onError(code, message, &reply);
                       }
                     });
                   });
}

void APIManager::LogRequestError(ErrorCode code, const std::string& message) {
  if (code != ErrorCode::NETWORK_ERROR) DebugUtil::LogError("{0}", message);
}

void APIManager::Update() {
  // Taken out of the member while it runs, so a completion that ends up here again finds it empty.
  std::vector<std::function<void()>> ready = std::move(ready_);
  {
    std::lock_guard<std::mutex> guard(queue_->lock);
    if (queue_->completions.empty()) {
      ready_ = std::move(ready);
      return;
    }
    ready.swap(queue_->completions);
  }
  for (auto& c : ready) c();
  ready.clear();
  if (ready_.capacity() == 0) ready_ = std::move(ready);
}

}  // namespace QuenlowSDK::Network::API
