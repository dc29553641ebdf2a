// Square profile pictures of social-network users by id, fetched from the picture endpoint of the host
// setting and kept in memory for the run.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/platform/net/WebRequest.h"
#include "framework/core/Manager.h"

class FacebookPicMgr : public Framework::Manager<FacebookPicMgr> {
 public:
  using Callback = std::function<void(const std::string& id, std::shared_ptr<engine::Texture2D> texture)>;
  static constexpr const char* kAvatarPath = "/{0}/picture?width=84&height=84&type=normal";

  // The endpoint's host ("https://host"); empty (the default) leaves pictures unfetched.
  static void SetAvatarHost(std::string host);
  static const std::string& AvatarHost();

  // Answers with the picture, or with none when the id is not a user id (digits only) or the fetch fails.
  void GetFacebookPic(const std::string& fbId, Callback callback);

 private:
  std::unordered_map<std::string, std::shared_ptr<engine::Texture2D>> mFacebookPicCacheDict;
  // The fetches under way, held so that they are not aborted.
  std::vector<std::shared_ptr<engine::http::WebRequest>> inFlight_;
};
