// Pictures by URL: downloaded through the download queue into "room_img" of the download folder, each file
// named by the SHA-1 of its URL, and loaded as textures or sprites.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "framework/core/Manager.h"

class OnlineImgManager : public Framework::Singleton<OnlineImgManager> {
 public:
  using TextureCallback = std::function<void(bool, std::shared_ptr<engine::Texture2D>)>;
  using SpriteCallback = std::function<void(bool, std::shared_ptr<engine::Sprite>)>;

  OnlineImgManager() { _onlineImgs.reserve(32); }
  // From the file known for the URL, downloading first when there is none (or always with forceUpdateCache).
  void LoadImage(const std::string& url, TextureCallback callback, bool forceUpdateCache = false);
  void LoadImage(const std::string& url, SpriteCallback callback, bool forceUpdateCache = false);
  void DownloadImage(const std::string& url, std::function<void(bool)> callback);
  // The file a URL's picture is kept in.
  static std::string ImagePath(const std::string& url);

 private:
  void LocalLoad(const std::string& url, const TextureCallback& callback);

  std::unordered_map<std::string, std::string> _onlineImgs;
  std::unordered_map<std::string, int64_t> _dicDownTime;  // local wall-clock ms of the last download's start
};
