// Profile pictures.
#include "sdk/plugins/FacebookPicMgr.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/net/WebRequest.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"

namespace {
// The static is made on first use, which also registers the reset hook once. The hook empties the
// string in place, so a reference handed out by AvatarHost stays valid and then reads as empty.
std::string& Host() {
  static std::string host = [] {
    engine::Application::AddResetHook([] { Host().clear(); });
    return std::string();
  }();
  return host;
}
}  // namespace

void FacebookPicMgr::SetAvatarHost(std::string host) { Host() = std::move(host); }
const std::string& FacebookPicMgr::AvatarHost() { return Host(); }

void FacebookPicMgr::GetFacebookPic(const std::string& fbId, Callback callback) {
  using QuenlowSDK::DebugUtil;
  // It captures the parameters by reference, so it serves only the answers given before this call
  // returns; the completion handler below copies the id and the callback instead.
  auto answer = [&callback, &fbId](std::shared_ptr<engine::Texture2D> texture) {
    if (callback) callback(fbId, std::move(texture));
  };
  if (fbId.empty() || fbId == "0") return answer(nullptr);
  // A cached picture is answered inside this call, a fetched one later, so callers must be ready
  // for both.
  if (auto it = mFacebookPicCacheDict.find(fbId); it != mFacebookPicCacheDict.end()) return answer(it->second);
  // The id goes into the address's path: only a user id (digits) is put there.
  if (!std::all_of(fbId.begin(), fbId.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    DebugUtil::LogError("GetPicture() not a user id ({0} bytes)", fbId.size());
    return answer(nullptr);
  }
  if (Host().empty()) {
    DebugUtil::LogError("GetPicture() no picture host is set");
    return answer(nullptr);
  }
  const std::string url = Host() + TextFormat::Format(kAvatarPath, fbId);
  auto request = engine::http::WebRequest::Get(url);
  request->SetConnectTimeout(5.0f);
  request->SetTimeout(20.0f);
  engine::Ref<FacebookPicMgr> self(this);
  // Stored before Send, so that the handler finds the entry to remove however early it runs.
  inFlight_.push_back(request);
  request->Send(
      [self, fbId, url, callback](engine::http::WebRequest& done) {
        if (self) std::erase_if(self->inFlight_, [&done](const auto& r) { return r.get() == &done; });
        // A fetch that fails, or a body that does not decode, ends here without an answer.
        if (done.state() != engine::http::RequestState::Finished) {
          DebugUtil::LogError("GetPicture() Response null {0}", url);
          return;
        }
        const auto& response = done.response();
        // Finished tells only that an answer arrived; an error page would also come this way, so
        // the status must be 200 to 299.
        if (response.statusCode < 200 || response.statusCode > 299) {
          DebugUtil::LogError("GetPicture() Unexpected response from server, status = {0}", response.statusCode);
          return;
        }
        auto texture = std::make_shared<engine::Texture2D>(2, 2);
        const auto* bytes = reinterpret_cast<const uint8_t*>(response.body.data());
        if (!texture->LoadImage(std::span<const uint8_t>(bytes, response.body.size()))) return;
        texture->name = fbId;
        // Only a decoded picture is kept, so a later call for an id whose fetch failed sends a new
        // request. The caller is answered even when the manager is gone.
        if (self) self->mFacebookPicCacheDict[fbId] = texture;
        if (callback) callback(fbId, texture);
      },
      this);
}

ENGINE_REGISTER_COMPONENT(FacebookPicMgr);
