// Online pictures.
#include "sdk/plugins/OnlineImgManager.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/Sha1.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/plugins/CustomDownloadSubsystem.h"
#include "sdk/util/DebugUtil.h"

// Named by the digest of the whole address, not its last segment: two addresses ending alike would share a
// file and show each other's picture, and a segment from outside could name a path of its own.
std::string OnlineImgManager::ImagePath(const std::string& url) {
  return QuenlowSDK::Asset::FilePathTools::persistentDataPath_Platform() + "/room_img/" + Sha1::HashEx(url);
}

// Tries the known file first and falls back to one download. After a download the file goes
// through LocalLoad again with the caller's own callback, so a picture that still does not decode
// ends in callback(false, nullptr) instead of another download.
void OnlineImgManager::LoadImage(const std::string& url, TextureCallback callback, bool forceUpdateCache) {
  try {
    auto afterDownload = [this, url, callback](bool ok) {
      if (ok)
        LocalLoad(url, callback);
      else if (callback)
        callback(false, nullptr);
    };
    // A forced update skips the known file even when it is good. If that download fails, the
    // caller gets a failure, not the older picture.
    if (forceUpdateCache) {
      DownloadImage(url, afterDownload);
      return;
    }
    LocalLoad(url, [this, url, callback, afterDownload](bool ok, std::shared_ptr<engine::Texture2D> texture) {
      if (ok) {
        if (callback) callback(true, std::move(texture));
      } else {
        DownloadImage(url, afterDownload);
      }
    });
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
}

void OnlineImgManager::LoadImage(const std::string& url, SpriteCallback callback, bool forceUpdateCache) {
  // Naming TextureCallback selects the texture overload, which does all the loading; this one only
  // wraps the result.
  LoadImage(
      url,
      TextureCallback([callback](bool ok, std::shared_ptr<engine::Texture2D> texture) {
        if (!callback) return;
        if (!ok || !texture) {
          callback(false, nullptr);
          return;
        }
        // The sprite covers the whole texture: a 640 by 480 picture gives the rectangle (0, 0,
        // 640, 480).
        auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(texture->width),
                                                                   static_cast<float>(texture->height)),
                                             engine::Vector2(0, 0));
        if (sprite) sprite->name = texture->name;
        callback(sprite != nullptr, sprite);
      }),
      forceUpdateCache);
}

void OnlineImgManager::LocalLoad(const std::string& url, const TextureCallback& callback) {
  // The map is filled only by DownloadImage and starts empty, so a file left by an earlier run is
  // not looked for here. The file is checked again on each load because it may have been removed
  // since it was recorded.
  auto it = _onlineImgs.find(url);
  std::error_code ec;
  if (it != _onlineImgs.end() && std::filesystem::is_regular_file(it->second, ec)) {
    std::ifstream in(it->second, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    // The address serves as the texture's name, and the sprite overload copies it to the sprite.
    texture->name = url;
    if (texture->LoadImage(bytes)) {
      if (callback) callback(true, texture);
      return;
    }
    QuenlowSDK::DebugUtil::LogError("OnlineImgManager: the picture of {0} does not decode", it->second);
  }
  if (callback) callback(false, nullptr);
}

void OnlineImgManager::DownloadImage(const std::string& url, std::function<void(bool)> callback) {
  _dicDownTime[url] = CommonUtils::GetCurTime();
  // The callback captures this object and uses its map when the answer comes, so the object has to
  // outlive its pending downloads.
  CustomDownloadSubsystem::Instance()->Download(
      url, [this, url, callback](bool ok, const engine::http::Response* response) {
        if (!ok || !response) {
          if (callback) callback(false);
          return;
        }
        const std::string path = ImagePath(url);
        std::error_code ec;
        // An error here is not checked on its own: without the directory the temporary file cannot
        // be opened, and the stream test below reports that.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        // Written beside and renamed over, so a cut write never stands as the picture.
        const std::string temp = path + ".temp";
        {
          // The inner block closes the stream before the rename, which also writes out what it
          // still buffers.
          std::ofstream out(temp, std::ios::binary | std::ios::trunc);
          out.write(response->body.data(), static_cast<std::streamsize>(response->body.size()));
          if (!out) {
            QuenlowSDK::DebugUtil::LogError("OnlineImgManager: cannot write {0}", temp);
            if (callback) callback(false);
            return;
          }
        }
        std::filesystem::rename(temp, path, ec);
        if (ec) {
          QuenlowSDK::DebugUtil::LogError("OnlineImgManager: cannot write {0}: {1}", path, ec.message());
          if (callback) callback(false);
          return;
        }
        // Recorded only after the rename has succeeded. On the failure paths above, an earlier
        // entry for this address stays as it was.
        _onlineImgs[url] = path;
        QuenlowSDK::DebugUtil::Log("file saved, url = {0}, file = {1}", url, path);
        if (callback) callback(true);
      });
}
