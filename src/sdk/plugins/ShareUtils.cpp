// Picture sharing.
#include "sdk/plugins/ShareUtils.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/plugins/PluginOutbox.h"
#include "sdk/util/DebugUtil.h"

namespace {
class DesktopShareSheet : public ShareUtils::IShareSheet {
 public:
  void Share(const std::string& file, const std::string& title, const std::string& subject,
             const std::string& text) override {
    // Writes the file name without its folder, and for the text only its length in bytes, so the
    // text itself does not appear in the outbox.
    Pluvex::PluginOutbox::Write("share: picture " + std::filesystem::path(file).filename().string() + " title \"" +
                                title + "\" subject \"" + subject + "\" text " + std::to_string(text.size()) +
                                " bytes");
  }
};

// The state kept between shares. A null sheet means that the desktop one is made at the next
// share.
struct State {
  int32_t index = 1;
  std::shared_ptr<engine::Texture2D> watermark;
  std::shared_ptr<ShareUtils::IShareSheet> sheet;
  std::function<void()> onShareStarted;
};
State& S() {
  // The reset hook is registered once, on the first use of the state. Its body calls S() only when
  // a reset runs, after the initialisation is done; calling S() while the static is still being
  // built would re-enter it.
  static State state = [] {
    engine::Application::AddResetHook([] {
      // The hook is moved out before the state is overwritten and then put back, or the reset
      // would drop it. The index returns to 1, and the watermark and the sheet are let go.
      auto hook = std::move(S().onShareStarted);
      S() = State{};
      S().onShareStarted = std::move(hook);  // set once by the start-up
    });
    return State{};
  }();
  return state;
}
}  // namespace

void ShareUtils::SetShareSheet(std::shared_ptr<IShareSheet> sheet) { S().sheet = std::move(sheet); }
void ShareUtils::SetOnShareStarted(std::function<void()> hook) { S().onShareStarted = std::move(hook); }
int32_t ShareUtils::index() { return S().index; }
std::shared_ptr<engine::Texture2D> ShareUtils::watermark() { return S().watermark; }

std::shared_ptr<engine::Texture2D> ShareUtils::GetWatermark(const std::string& waterMarkPath) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Texture2D>(waterMarkPath.empty() ? deafaultWaterMarkImgPath : waterMarkPath);
}

std::shared_ptr<engine::Texture2D> ShareUtils::AddWatermark(std::shared_ptr<engine::Texture2D> background,
                                                            const std::shared_ptr<engine::Texture2D>& watermark,
                                                            int32_t foffsetX, int32_t offsetY) {
  // Without a watermark the picture comes back unchanged; without a background the result is null.
  if (!background || !watermark) return background;
  try {
    // Left column of the mark: a background 100 wide, a mark 20 wide and an offset of 0 give 80,
    // so the mark covers columns 80 to 99.
    const int32_t x0 = background->width - watermark->width - foffsetX;
    for (int32_t y = offsetY; y < offsetY + watermark->height; ++y) {
      // Rows and columns outside the background are skipped, so a mark larger than the picture or
      // a negative offset is clipped.
      if (y < 0 || y >= background->height) continue;
      for (int32_t x = x0; x < x0 + watermark->width; ++x) {
        if (x < 0 || x >= background->width) continue;
        const engine::Color mark = watermark->GetPixel(x - x0, y - offsetY);
        const engine::Color base = background->GetPixel(x, y);
        const float a = mark.a;
        // Moves each channel from the base towards the mark by the mark's alpha: red 0.2 under 0.8
        // at alpha 0.5 gives 0.5. Alpha 0 keeps the base pixel, alpha 1 replaces it.
        background->SetPixel(x, y, engine::Color(base.r + (mark.r - base.r) * a, base.g + (mark.g - base.g) * a,
                                                 base.b + (mark.b - base.b) * a, base.a + (mark.a - base.a) * a));
      }
    }
    // Called once after the loops, not per pixel. The pixels are changed in place, so the caller's
    // own texture carries the mark afterwards.
    background->Apply();
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
  return background;
}

void ShareUtils::ShareImg(std::shared_ptr<engine::Texture2D> texture2D, const std::string& shareTitle,
                          const std::string& shareContent, const std::string& shareSubject,
                          const std::string& waterMarkPath) {
  using QuenlowSDK::DebugUtil;
  // Failures in here end as a log line and do not reach the caller, who gets no result to test.
  try {
    if (!texture2D) throw std::invalid_argument("ShareImg: no picture");
    // Kept in the state so that watermark() can return the one last used. If it does not load, the
    // picture is shared without a mark.
    S().watermark = GetWatermark(waterMarkPath);
    if (S().watermark) texture2D = AddWatermark(texture2D, S().watermark, 0, 0);
    const auto bytes = texture2D->EncodeToJPG(jpgQuality);
    if (bytes.empty()) throw std::runtime_error("ShareImg: the picture does not encode");
    const std::filesystem::path folder =
        std::filesystem::path(QuenlowSDK::Asset::FilePathTools::persistentDataPath_Platform()) / SHARE_PATH;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / TextFormat::Format(SHARE_IMG_NAME, S().index);
    // Flips between 1 and 0, so the first share writes shared_img1.jpg, the second
    // shared_img0.jpg, and the third overwrites the first. The file of the share before is left
    // alone while a new one is written. The flip comes before the write, so a failed write uses up
    // its number too.
    S().index = 1 - S().index;
    std::error_code ec;
    // The error code form does not throw, so a file that is not there yet is no failure.
    std::filesystem::remove(file, ec);
    {
      // The inner block closes the stream, so the data is flushed before the sheet is given the
      // path.
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out) throw std::runtime_error("ShareImg: cannot write " + file.string());
    }
    DebugUtil::Log("file saved : {0}", file.string());
    // Runs before the sheet opens, so the game knows the reason before the app can lose the
    // foreground. A share that failed earlier does not get here.
    if (S().onShareStarted) S().onShareStarted();
    if (!S().sheet) S().sheet = std::make_shared<DesktopShareSheet>();
    S().sheet->Share(file.string(), shareTitle, shareSubject, shareContent);
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}
