// Downloads by URL against the loopback HTTP server (at most four under way, failures reach their callers),
// online pictures kept by the SHA-1 of their URL, profile pictures, the shared picture with its watermark
// and the in-app review's two steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/RenderTexture.h"
#include "engine/assets/Texture2D.h"
#include "framework/utils/Sha1.h"
#include "sdk/plugins/CustomDownloadSubsystem.h"
#include "sdk/plugins/FacebookPicMgr.h"
#include "sdk/plugins/GooglePlayReviewManager.h"
#include "sdk/plugins/OnlineImgManager.h"
#include "sdk/plugins/PhotoGrapher.h"
#include "sdk/plugins/ShareUtils.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetTest.h"
#include "support/SdkLogCapture.h"

namespace {

using engine::testing::HttpReply;
using engine::testing::HttpSeen;

// Builds a picture of one colour and returns its PNG bytes as a string, the form in which a reply
// body is given. The pixel list must hold w * h entries, 12 for a 4 by 3 picture.
std::string PngBytes(int w, int h, engine::Color32 c) {
  engine::Texture2D t(w, h);
  std::vector<engine::Color32> px(static_cast<size_t>(w * h), c);
  t.SetPixels32(px);
  auto bytes = t.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

// Gives each test a loopback server and the captured log. Answers arrive while frames run, so
// tests wait with FramesUntil and use RunFrames to show that nothing more comes.
class DownloadsTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
  }
  bool Logged(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  engine::testing::LoopbackHttpServer server;
  std::vector<std::string> lines;
};

TEST_F(DownloadsTest, SixDownloadsNeverRunMoreThanFourAtOnceAndFailuresReachTheirCallers) {
  server.Route("/slow", HttpReply{200, {}, "body", 150});
  auto* queue = CustomDownloadSubsystem::Instance();
  std::vector<std::pair<bool, std::string>> answers;
  // A failure may come without a response, so a null one is recorded as an empty body. The list is
  // captured by reference and outlives the calls below.
  auto remember = [&](bool ok, const engine::http::Response* r) { answers.push_back({ok, r ? r->body : ""}); };
  // The addresses differ in their query, n=0 to n=5, and all are served by the one "/slow" route.
  for (int i = 0; i < 6; ++i) queue->Download(server.Url("/slow?n=" + std::to_string(i)), remember);
  int most = 0;
  ASSERT_TRUE(FramesUntil([&] {
    // The count is sampled each time the condition is tested. Six requests exceed the limit by
    // two, so the highest sample must be exactly 4: less would mean slots left idle, more a broken
    // limit.
    most = std::max(most, queue->CurrentDownloadCount());
    return answers.size() == 6;
  }));
  EXPECT_EQ(most, 4);
  EXPECT_EQ(queue->CurrentDownloadCount(), 0);
  for (const auto& [ok, body] : answers) EXPECT_TRUE(ok && body == "body");

  answers.clear();
  // Three ways to fail: a 404 from the server, a host with a space in it, and an empty address.
  // Each must still call back with false, and the count must return to 0 so that no failure keeps
  // a slot.
  queue->Download(server.Url("/missing"), remember);
  queue->Download("http://exa mple.com/a.png", remember);  // refused before it takes a slot
  queue->Download("", remember);
  ASSERT_TRUE(FramesUntil([&] { return answers.size() == 3; }));
  for (const auto& a : answers) EXPECT_FALSE(a.first);
  EXPECT_EQ(queue->CurrentDownloadCount(), 0);
  EXPECT_TRUE(Logged("Unexpected response from server: " + server.Url("/missing") + ", StatusCode = 404"));

  // Cancelling drops the queued callers unanswered and the count; what is under way still answers.
  answers.clear();
  // One frame after three calls, a single download is under way and two are queued. That is why
  // exactly one answer is awaited after the cancel.
  for (int i = 0; i < 3; ++i) queue->Download(server.Url("/slow"), remember);
  RunFrames(1);
  queue->CancelAllDownloading();
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(queue->CurrentDownloadCount(), 0);
  EXPECT_EQ(queue->PendingCount(), 0u);
  ASSERT_TRUE(FramesUntil([&] { return answers.size() == 1; }));
  EXPECT_TRUE(answers.back().first);
  // The extra frames give a wrongly kept caller time to answer. They also show that the late
  // finish does not take the count, already set to 0 by the cancel, below zero.
  RunFrames(5);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(queue->CurrentDownloadCount(), 0);
}

TEST_F(DownloadsTest, TheUrlCheckTakesHttpAddressesWithAHostOnly) {
  // The rows fix the edges of the check: the scheme is accepted in capitals, ports 0 and 65536 are
  // refused, a bracketed host must be an IPv6 address, and a user name, a space or a line break
  // refuses the whole address.
  const std::pair<const char*, bool> cases[] = {
      {"https://cdn.example.com/room_img/a.png", true}, {"HTTP://127.0.0.1:8080/a?b=c", true},
      {"http://[::1]:9/x", true},                       {"https://host", true},
      {"ftp://host/a", false},                          {"file:///etc/passwd", false},
      {"http://", false},                               {"http://:80/a", false},
      {"http://host:0/a", false},                       {"http://host:65536/a", false},
      {"http://user@host/a", false},                    {"http://ho st/a", false},
      {"http://host/a\nb", false},                      {"http://[zz]/a", false},
      {"javascript:alert(1)", false},                   {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(CustomDownloadSubsystem::IsDownloadableUrl(url), ok) << url;
}

TEST_F(DownloadsTest, PicturesAreKeptByTheirUrlsDigestAndLoadFromTheFileWithoutARequest) {
  server.Route("/a/pic.png", HttpReply{200, {}, PngBytes(4, 3, {255, 0, 0, 255})});
  server.Route("/b/pic.png", HttpReply{200, {}, PngBytes(2, 2, {0, 0, 255, 255})});
  auto* images = OnlineImgManager::Instance();
  std::vector<std::shared_ptr<engine::Texture2D>> got;
  // The callback type selects the kind of picture handed back: TextureCallback here,
  // SpriteCallback further down.
  auto keep = OnlineImgManager::TextureCallback([&](bool ok, std::shared_ptr<engine::Texture2D> t) {
    EXPECT_TRUE(ok);
    got.push_back(t);
  });
  images->LoadImage(server.Url("/a/pic.png"), keep);
  images->LoadImage(server.Url("/b/pic.png"), keep);
  ASSERT_TRUE(FramesUntil([&] { return got.size() == 2; }));
  // Two URLs with the same last segment keep two files.
  ASSERT_TRUE(got[0] && got[1]);
  // The two answers may come in either order, so the widths are checked by their sum, 4 + 2 = 6.
  EXPECT_EQ(got[0]->width + got[1]->width, 6);
  EXPECT_TRUE(std::filesystem::exists(OnlineImgManager::ImagePath(server.Url("/a/pic.png"))));
  // The digest covers the whole address, host and port included, and the file name has no
  // extension.
  EXPECT_EQ(std::filesystem::path(OnlineImgManager::ImagePath(server.Url("/a/pic.png"))).filename(),
            Sha1::HashEx(server.Url("/a/pic.png")));

  const size_t requests = server.Seen().size();
  got.clear();
  images->LoadImage(server.Url("/a/pic.png"), keep);
  // No frame has run since the call, so the answer must have come from inside LoadImage.
  ASSERT_EQ(got.size(), 1u) << "from the file, at once";
  EXPECT_EQ(server.Seen().size(), requests);
  bool spriteOk = false;
  // The last argument forces a new download even though the file exists. The callback tests ok
  // before it touches the sprite, which may be null on failure.
  images->LoadImage(
      server.Url("/a/pic.png"),
      OnlineImgManager::SpriteCallback([&](bool ok, std::shared_ptr<engine::Sprite> s) { spriteOk = ok && s->rect.width == 4; }),
      true);
  ASSERT_TRUE(FramesUntil([&] { return spriteOk; }));
  EXPECT_EQ(server.Seen().size(), requests + 1) << "forced: downloaded again first";

  // Two flags keep a missing answer apart from a wrong one: the wait ends on any answer, and
  // failed then demands false together with a null texture.
  bool answered = false, failed = false;
  images->LoadImage(server.Url("/none.png"), OnlineImgManager::TextureCallback([&](bool ok, std::shared_ptr<engine::Texture2D> t) {
                      answered = true;
                      failed = !ok && !t;
                    }));
  ASSERT_TRUE(FramesUntil([&] { return answered; }));
  EXPECT_TRUE(failed);
}

TEST_F(DownloadsTest, ProfilePicturesTakeDigitIdsOnlyAndAFailedFetchEndsUnanswered) {
  server.Route("/123/picture", HttpReply{200, {}, PngBytes(84, 84, {9, 9, 9, 255})});
  server.Route("/456/picture", HttpReply{200, {}, "not a picture"});
  // Points the picture requests at the loopback server; the paths routed above are relative to
  // this host.
  FacebookPicMgr::SetAvatarHost(server.Url(""));
  auto* pics = FacebookPicMgr::Instance();
  std::vector<std::pair<std::string, bool>> answers;
  auto keep = [&](const std::string& id, std::shared_ptr<engine::Texture2D> t) { answers.push_back({id, t != nullptr}); };
  // "0" and the empty id count as no id, and the other two hold characters that are not digits. A
  // text such as "12/../x" would otherwise become part of the request path.
  for (const char* id : {"0", "", "12/../x", "1 2"}) pics->GetFacebookPic(id, keep);
  EXPECT_EQ(answers.size(), 4u) << "answered at once, with none";
  for (const auto& a : answers) EXPECT_FALSE(a.second);
  EXPECT_TRUE(server.Seen().empty());

  answers.clear();
  pics->GetFacebookPic("123", keep);
  pics->GetFacebookPic("456", keep);
  pics->GetFacebookPic("789", keep);  // 404
  // Waits for both signals that can be seen: the log line of the 404 and the answer for "123". The
  // undecodable picture of "456" gives none, so ten more frames are run before the list is
  // compared.
  ASSERT_TRUE(FramesUntil([&] { return Logged("GetPicture() Unexpected response from server, status = 404") && !answers.empty(); }));
  RunFrames(10);
  EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"123", true}})) << "the others end silently";
  const auto seen = server.Seen();
  // The three requests may reach the server in any order, so the expected target is searched for
  // instead of being read from a fixed place.
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const HttpSeen& r) {
    return r.target == "/123/picture?width=84&height=84&type=normal";
  }));
  answers.clear();
  pics->GetFacebookPic("123", keep);
  // Compared without running a frame: the second request for the same id answers inside the call.
  EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"123", true}})) << "from memory";
}

// Records what would be handed to the system's share sheet. Only the last part of the path is
// kept, so the comparison does not depend on the folder the test writes to.
struct RecordingSheet : ShareUtils::IShareSheet {
  void Share(const std::string& file, const std::string& title, const std::string&, const std::string&) override {
    files.push_back(std::filesystem::path(file).filename().string());
    titles.push_back(title);
  }
  std::vector<std::string> files, titles;
};

TEST_F(DownloadsTest, SharesAlternateTheirFileNamesAndAWatermarkSitsOnTheRightEdgeOfTheFirstRows) {
  auto sheet = std::make_shared<RecordingSheet>();
  ShareUtils::SetShareSheet(sheet);
  int started = 0;
  ShareUtils::SetOnShareStarted([&] { ++started; });
  // The names take turns starting with 1, so the third share uses the first one's name again and
  // no more than two names are in use.
  for (int i = 0; i < 3; ++i) ShareUtils::ShareImg(std::make_shared<engine::Texture2D>(8, 8), "Look", "text", "subject", "");
  EXPECT_EQ(sheet->files, (std::vector<std::string>{"shared_img1.jpg", "shared_img0.jpg", "shared_img1.jpg"}));
  EXPECT_EQ(started, 3);
  EXPECT_EQ(ShareUtils::watermark(), nullptr) << "the default watermark is not shipped: shared without one";
  EXPECT_TRUE(Logged("file saved : "));
  // A null picture must return before the sheet is reached, so the list keeps its three entries.
  ShareUtils::ShareImg(nullptr, "Look", "", "", "");
  EXPECT_EQ(sheet->files.size(), 3u) << "nothing to share";

  auto background = std::make_shared<engine::Texture2D>(1080, 4);
  background->SetPixels32(std::vector<engine::Color32>(1080 * 4, {0, 0, 0, 255}));
  auto mark = std::make_shared<engine::Texture2D>(100, 2);
  mark->SetPixels32(std::vector<engine::Color32>(200, {255, 255, 255, 255}));
  // With a width of 1080 and a mark of 100, the mark covers columns 980 to 1079. It is two rows
  // high, so rows 0 and 1 change, while column 979 and row 2 stay black.
  ShareUtils::AddWatermark(background, mark, 0, 0);
  EXPECT_EQ(background->GetPixel(979, 0).r, 0.0f);
  EXPECT_EQ(background->GetPixel(980, 0).r, 1.0f);
  EXPECT_EQ(background->GetPixel(1079, 1).r, 1.0f);
  EXPECT_EQ(background->GetPixel(1000, 2).r, 0.0f);
}

TEST_F(DownloadsTest, APhotoOfACameraIsAJpegOfItsRenderTexture) {
  auto go = engine::GameObject::Create("PhotoCamera");
  auto camera = go->AddComponent<engine::Camera>();
  camera->targetTexture = std::make_shared<engine::RenderTexture>(16, 8, 0);
  // Switched off before the capture, so the test can tell whether CamCapture puts the state back
  // or leaves the object on.
  go->SetActive(false);
  PhotoGrapher photographer(camera.get());
  auto jpeg = photographer.CamCapture();
  ASSERT_TRUE(jpeg.has_value());
  // Starts at 1 by 1, so a width of 16 afterwards can only come from the decoded JPEG.
  engine::Texture2D back(1, 1);
  EXPECT_TRUE(back.LoadImage(*jpeg));
  EXPECT_EQ(back.width, 16);
  EXPECT_FALSE(go->activeSelf()) << "the object's state is restored";
  EXPECT_FALSE(PhotoGrapher(nullptr).CamCapture().has_value());
}

// Answers both steps inside the call. An empty error text means success and yields a ticket; any
// other text yields none.
struct ScriptedReview : GooglePlayReviewManager::IReviewClient {
  void RequestReviewFlow(std::function<void(const std::string&, std::optional<std::string>)> done) override {
    ++requests;
    done(error, error.empty() ? std::optional<std::string>("ticket") : std::nullopt);
  }
  void LaunchReviewFlow(const std::string& ticket, std::function<void(const std::string&)> done) override {
    launched.push_back(ticket);
    done("");
  }
  std::string error;
  int requests = 0;
  std::vector<std::string> launched;
};

TEST_F(DownloadsTest, AReviewTicketServesOneLaunch) {
  auto client = std::make_shared<ScriptedReview>();
  // The factory hands out the same client each time, so the test can change its error and read its
  // launches.
  GooglePlayReviewManager::SetClientFactory([client] { return client; });
  auto* review = GooglePlayReviewManager::Instance();
  // Opened before any Prepare: there is no ticket, so the call ends in a log line.
  review->OpenReview();
  RunFrames(2);
  EXPECT_TRUE(Logged("In App Review Launch Error : _playReviewInfo is null"));
  review->Prepare();
  RunFrames(2);
  ASSERT_TRUE(review->HasTicket());
  review->OpenReview();
  RunFrames(2);
  EXPECT_EQ(client->launched, std::vector<std::string>{"ticket"});
  // Launching uses the ticket up; another review needs a new Prepare.
  EXPECT_FALSE(review->HasTicket());
  client->error = "PlayStoreNotFound";
  review->Prepare();
  RunFrames(2);
  // A failed Prepare logs the client's error text and leaves no ticket behind.
  EXPECT_TRUE(Logged("In App Review Prepare Error : PlayStoreNotFound"));
  EXPECT_FALSE(review->HasTicket());
}

}  // namespace
