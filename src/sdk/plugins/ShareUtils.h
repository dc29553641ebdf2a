// Sharing a picture through the system share sheet, stamped with a watermark in its top-right corner and
// written as a JPEG into "Share" of the download folder. The desktop share sheet logs what it would share.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"

class ShareUtils {
 public:
  static constexpr const char* SHARE_IMG_NAME = "shared_img{0}.jpg";
  static constexpr const char* SHARE_PATH = "Share";
  static constexpr const char* deafaultWaterMarkImgPath = "UI/Basic/Login/logo";
  static constexpr int32_t jpgQuality = 100;

  // The system share sheet: a file with a title, a subject and a text.
  class IShareSheet {
   public:
    virtual ~IShareSheet() = default;
    virtual void Share(const std::string& file, const std::string& title, const std::string& subject,
                       const std::string& text) = 0;
  };
  // Who shares (a test puts a double in; null: the desktop's, which logs the share in the outbox).
  static void SetShareSheet(std::shared_ptr<IShareSheet> sheet);
  // Told when the share sheet is about to take the app into the background (the game's pause reason).
  static void SetOnShareStarted(std::function<void()> hook);

  static void ShareImg(std::shared_ptr<engine::Texture2D> texture2D, const std::string& shareTitle,
                       const std::string& shareContent, const std::string& shareSubject,
                       const std::string& waterMarkPath);
  static std::shared_ptr<engine::Texture2D> GetWatermark(const std::string& waterMarkPath);
  // Mixes the watermark over the background by its alpha, `foffsetX` from the right edge and `offsetY` from
  // the first row.
  static std::shared_ptr<engine::Texture2D> AddWatermark(std::shared_ptr<engine::Texture2D> background,
                                                         const std::shared_ptr<engine::Texture2D>& watermark,
                                                         int32_t foffsetX, int32_t offsetY);
  // The file name's number of the next share: 1, then 0, then 1 again within a run.
  static int32_t index();
  static std::shared_ptr<engine::Texture2D> watermark();
};
