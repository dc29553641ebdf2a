// Announcements: fetched once while the game loads, filtered by time window and player condition, kept in a
// cache file beside one JPEG per announcement, handed out to the announcement window, and silenced until the
// next local midnight when the player asks.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Manager.h"
#include "network/proto/others.pb.h"

namespace engine {
class Texture2D;
}
namespace engine::http {
class WebRequest;
}

struct AnnouncementData {
  std::string id;
  std::string img_url;
  std::unordered_map<std::string, std::string> title;
  std::unordered_map<std::string, std::string> content;
  std::string jump_url;
  std::shared_ptr<engine::Texture2D> img_tex;

  std::string GetTitle() const;
  std::string GetContent() const;
};

class NewEventModel : public Framework::Manager<NewEventModel> {
 public:
  using Announcement = QuenlowSDK::Network::API::Protocol::Announcement;

  // The App Store id that App Store links must carry; a build setting.
  static inline std::string AppStoreId;

  void GetUpdateInfo();
  void OnReply(const QuenlowSDK::Network::API::Protocol::SListAnnouncements& reply);
  static bool GetOpenState(const Announcement* data);
  void SaveAnnouncementData(const std::string& json);
  // Downloads the picture at `url` into the picture file of `file_name`, over several frames.
  void LoadImage(const std::string& url, const std::string& file_name);
  // The picture of a file, or null.
  static std::shared_ptr<engine::Texture2D> LoadImage(const std::string& file_path);
  bool IsCanShow();
  std::optional<std::vector<AnnouncementData>> GetCurAnnouncements(bool force_show);
  void SetNotShowToday(bool notshow);

  // The folder, the cache file and the picture file of an id (under the persistent data folder).
  static std::string Folder();
  static std::string CacheFile();
  static std::string PictureFile(const std::string& id);
  // An id names a file in the folder: letters, digits and "_.-" only, never "." or "..".
  static bool IsSafeId(const std::string& id);
  // The cache file's text as entries; throws std::runtime_error naming the first fault.
  static std::vector<AnnouncementData> ParseCache(const std::string& text);
  static std::string CacheText(const std::vector<AnnouncementData>& list);
  // Whether the announcement window may open the link (only http and https, the app's own package, the
  // game's own App Store id); refusals are logged.
  static bool CanOpenLink(const std::string& link);

  // Picture downloads still running.
  size_t LoadingImages() const { return loads_.size(); }

 private:
  std::vector<std::shared_ptr<engine::http::WebRequest>> loads_;
};
