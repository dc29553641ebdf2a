// Announcements against a loopback server: the time window and player conditions, the cache file and its
// pictures, English base texts, hostile ids that write nothing outside the folder, and the daily silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "economy/mail/NewEventModel.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "services/LocalizationManager.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageMain.h"
#include "support/SdkLogCapture.h"
#include "sdk/account/AccountManager.h"
#include "support/ApiTesting.h"

namespace fs = std::filesystem;
using namespace storage_testing;
using engine::testing::HttpReply;
using QuenlowSDK::Network::API::APIManager;
using namespace QuenlowSDK::Network::API::Protocol;

namespace {

// Follows announcements from a server reply to the cache file and picture files, and from there to
// the list the player sees. Fetch sets the reply, starts the update and waits on log lines and the
// count of loading pictures, after which a case asks the model for its current entries. The test
// clock is pinned to this moment and the time windows are offsets from it, so an edge of one
// millisecond can be tested. The silence case moves the clock by whole hours; this midnight in UTC
// is 01:00 in Berlin.
constexpr int64_t kNow = 1767139200000;  // 2025-12-31 00:00 UTC

// A real encoded picture, because the model has to decode the download into a texture. The width
// of 4 is checked again after the fetch.
std::string Jpeg() {
  engine::Texture2D tex(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex.SetPixel(x, y, engine::Color(1, 0, 0, 1));
  auto bytes = tex.EncodeToJPG();
  return std::string(bytes.begin(), bytes.end());
}

class NewEventModelTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    clock->SetUtcMs(kNow);
    engine::testing::CaptureSdkLog(log);
    InitManager();
    engine::testing::ConnectApiTo(server.Url(""));
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginStatus(QuenlowSDK::Account::LoginStatus::LOGIN);
    server.Route("/pic.jpg", HttpReply{200, {}, Jpeg()});
  }
  void TearDown() override {
    StorageTest::TearDown();
  }
  // Frames while the loopback answers, the test's clock standing still: however long a busy machine takes
  // to answer, the announcements' open times are judged at the same moment.
  bool FramesUntil(const std::function<bool()>& done) {
    return engine::testing::RunUntil(done, [] { engine::testing::Tick(1, 1.0f / 60.0f); });
  }
  // Gives an announcement that is open from one second before the pinned time to one second after,
  // with a picture from the test's own server. Cases then change the single field they are about.
  Announcement Make(const std::string& id, const std::string& condition = "") {
    Announcement a;
    a.set_announcement_id(id);
    a.set_start_time(kNow - 1000);
    a.set_end_time(kNow + 1000);
    a.set_img_url(server.Url("/pic.jpg"));
    a.set_msg_text("text");
    a.set_msg_title("title");
    a.set_player_condition(condition);
    a.set_link("https://example.org/" + id);
    return a;
  }
  // The game's log of the case, for a failure message.
  std::string Said() const {
    std::string all;
    for (const auto& line : log) all += line.text + "\n";
    return all;
  }
  // Counts matching lines, so a line that holds the text twice still adds one.
  size_t Lines(const std::string& text) const {
    size_t n = 0;
    for (const auto& line : log) n += line.text.find(text) != std::string::npos;
    return n;
  }
  // Answers the next fetch with `reply` and waits until the cache is written or deleted and the pictures are in.
  void Fetch(const SListAnnouncements& reply) {
    server.Route("/announcement", engine::testing::ApiOk(reply.SerializeAsString()));
    // One of these two lines marks the end of a fetch, for a written cache and for an empty
    // answer. Counting them first lets Fetch run more than once in a case without taking an older
    // line for the new one.
    const size_t before = Lines("write freshed announcement file") + Lines("获取成功,但内容为空");
    NewEventModel::Instance()->GetUpdateInfo();
    ASSERT_TRUE(FramesUntil([&] {
      return Lines("write freshed announcement file") + Lines("获取成功,但内容为空") > before &&
             Model()->LoadingImages() == 0;
    })) << Said();
  }
  static NewEventModel* Model() { return NewEventModel::Instance(); }

  engine::testing::LoopbackHttpServer server;
};

TEST_F(NewEventModelTest, TheFilterKeepsTheTimeWindowAndEachPlayerCondition) {
  auto* common = Get<QuenlowSDK::Storage::StorageCommon>();
  // The install time of 500 lies inside the range 100 to 600 and outside 100 to 400, which the two
  // range rows below rely on.
  common->SetInstalledAt(500);
  struct Case {
    const char* name;
    int64_t startOffset, endOffset;
    std::string condition;
    bool open;
  };
  // The start is inclusive, as an offset of 0 is open. The platform under test is number 3, and
  // version limits are keyed by that number, so a limit for "0" does not apply. The maximum is
  // exclusive: "2" lets the player in and "1" does not. A condition that cannot be read closes the
  // announcement instead of being ignored.
  const std::vector<Case> cases = {
      {"starts now", 0, 10, "", true},
      {"ended a millisecond ago", -10, -1, "", false},
      {"not started", 1, 10, "", false},
      {"installed inside the range", 0, 1, R"({"createdTimeRange": [100, 600]})", true},
      {"installed after the range", 0, 1, R"({"createdTimeRange": [100, 400]})", false},
      {"range of one number", 0, 1, R"({"createdTimeRange": [100]})", false},
      {"not paid, asked unpaid", 0, 1, R"({"isPaid": false})", true},
      {"not paid, asked paid", 0, 1, R"({"isPaid": true})", false},
      {"no facebook", 0, 1, R"({"isFacebook": false})", true},
      {"this platform", 0, 1, R"({"platform": 3})", true},
      {"another platform", 0, 1, R"({"platform": 0})", false},
      {"no version for this platform", 0, 1, R"({"maxNativeVersion": {"0": "1"}})", true},
      {"version below the maximum", 0, 1, R"({"maxNativeVersion": {"3": "2"}})", true},
      {"version equal to the maximum", 0, 1, R"({"maxNativeVersion": {"3": "1"}})", false},
      {"key that is not a number", 0, 1, R"({"maxNativeVersion": {"x": "9"}})", false},
      {"not JSON", 0, 1, "{", false},
      {"not an object", 0, 1, "[1]", false},
  };
  for (const auto& c : cases) {
    Announcement a = Make("a", c.condition);
    a.set_start_time(static_cast<uint64_t>(kNow + c.startOffset));
    a.set_end_time(static_cast<uint64_t>(kNow + c.endOffset));
    EXPECT_EQ(NewEventModel::GetOpenState(&a), c.open) << c.name;
  }
  EXPECT_FALSE(NewEventModel::GetOpenState(nullptr));
  // The condition "isPaid": true was refused above with no revenue stored. Any doubt about its
  // source is settled here, as recorded revenue alone turns it true.
  common->SetRevenueUSDCents(99);
  Announcement paid = Make("a", R"({"isPaid": true})");
  EXPECT_TRUE(NewEventModel::GetOpenState(&paid));
}

TEST_F(NewEventModelTest, AFetchCachesTheAnnouncementsAndListsEachOnceItsPictureIsOnDisk) {
  SListAnnouncements reply;
  // Of the three announcements only this one can be listed: the second has no picture address and
  // the third ended a millisecond ago.
  auto a = Make("news_1");
  (*a.mutable_locale_msg_infos())["de"] = "Text";
  (*a.mutable_locale_msg_infos())["en"] = "old english";
  (*a.mutable_locale_msg_titles())["en"] = "old title";
  *reply.add_announcement() = a;
  auto noPicture = Make("news_2");
  noPicture.clear_img_url();
  *reply.add_announcement() = noPicture;
  auto closed = Make("news_3");
  closed.set_end_time(kNow - 1);
  *reply.add_announcement() = closed;
  Fetch(reply);

  ASSERT_TRUE(fs::exists(NewEventModel::CacheFile()));
  ASSERT_TRUE(fs::exists(NewEventModel::PictureFile("news_1")));
  // With false the list respects the daily silence, and with true it is given regardless, as the
  // silence case shows.
  auto list = Model()->GetCurAnnouncements(false);
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 1u);
  const auto& entry = (*list)[0];
  EXPECT_EQ(entry.id, "news_1");
  EXPECT_EQ(entry.jump_url, "https://example.org/news_1");
  ASSERT_NE(entry.img_tex, nullptr);
  EXPECT_EQ(entry.img_tex->width, 4);
  EXPECT_EQ(entry.content.at("en"), "text") << "the base text replaces an English entry";
  EXPECT_EQ(entry.title.at("en"), "title");
  EXPECT_EQ(entry.content.at("de"), "Text");
  LocalizationManager::Instance()->current_locale = "de";
  EXPECT_EQ(entry.GetContent(), "Text");
  EXPECT_EQ(entry.GetTitle(), "title") << "no German title: the English one";

  // A picture lost from disk leaves its entry out and is fetched again.
  fs::remove(NewEventModel::PictureFile("news_1"));
  // The call does two things: it leaves out the entry whose picture is missing, and it starts the
  // download again. That is why the wait for loading pictures follows it.
  list = Model()->GetCurAnnouncements(true);
  ASSERT_TRUE(list.has_value());
  EXPECT_TRUE(list->empty());
  ASSERT_TRUE(FramesUntil([&] { return Model()->LoadingImages() == 0; }));
  EXPECT_EQ(Model()->GetCurAnnouncements(true)->size(), 1u);

  // The list is asked for with the general reply type, which the client warns about.
  EXPECT_GE(Lines("QuenlowSDK.Network.API.APIManager.Send is deprecated"), 1u);

  // A failed request keeps the cache; an empty answer deletes it. Offline too, the failure is an error line.
  server.Route("/announcement", HttpReply{500, {}, ""});
  Model()->GetUpdateInfo();
  // This text is the beginning of the offline message too, so it would match both failures. It is
  // counted here while only the first has happened.
  ASSERT_TRUE(FramesUntil([&] { return Lines("获取版本升级公告 - 失败") == 1; }));
  EXPECT_TRUE(fs::exists(NewEventModel::CacheFile()));
  engine::testing::SetApiNetwork(false);
  Model()->GetUpdateInfo();
  ASSERT_TRUE(FramesUntil([&] { return Lines("获取版本升级公告 - 失败, error code : NetworkError") == 1; }));
  // Both failures must be logged as errors, the 500 answer and the lost network, which makes two.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const engine::testing::LogLine& l) {
              return l.type == engine::LogType::Error && l.text.find("获取版本升级公告 - 失败") != std::string::npos;
            }), 2);
  EXPECT_TRUE(fs::exists(NewEventModel::CacheFile()));
  engine::testing::SetApiNetwork(true);
  Fetch(SListAnnouncements());
  EXPECT_FALSE(fs::exists(NewEventModel::CacheFile()));
  // No cache gives no list at all, which differs from the empty list returned above when the cache
  // exists but its picture is missing.
  EXPECT_FALSE(Model()->GetCurAnnouncements(true).has_value());
}

TEST_F(NewEventModelTest, HostileIdsWriteNothingOutsideTheFolder) {
  const fs::path data = engine::Application::persistentDataPath();
  SListAnnouncements reply;
  // The id with a zero byte is built with an explicit length of 3, since a plain literal would end
  // at that byte and leave just "a".
  for (const std::string& id : {std::string("../x"), std::string("/etc/x"), std::string("a\0b", 3),
                                std::string(".."), std::string("a/b"), std::string("ok-1")})
    *reply.add_announcement() = Make(id);
  Fetch(reply);
  EXPECT_FALSE(fs::exists(data / "x.jpg"));
  EXPECT_FALSE(fs::exists(data / "a"));
  std::vector<std::string> files;
  // Walks the subfolders as well, so a folder made from "a/b" would bring its file into the list.
  for (const auto& e : fs::recursive_directory_iterator(NewEventModel::Folder())) files.push_back(e.path().filename().string());
  // A directory walk has no fixed order, so the names are sorted before they are compared.
  std::sort(files.begin(), files.end());
  // The five bad ids are dropped one by one and the good one still gets its picture, so one bad
  // entry does not cost the whole reply.
  EXPECT_EQ(files, (std::vector<std::string>{"announcement.txt", "ok-1.jpg"}));
  // A cache file naming a hostile id is refused whole.
  EXPECT_THROW(NewEventModel::ParseCache(R"([{"id": "../../x", "img_url": "", "title": {}, "content": {}}])"),
               std::runtime_error);
  EXPECT_THROW(NewEventModel::ParseCache(R"([{"id": "a", "title": {"en": 5}}])"), std::runtime_error);
  // The cache must be an array at the top level, so even an empty object is refused.
  EXPECT_THROW(NewEventModel::ParseCache("{}"), std::runtime_error);
}

TEST_F(NewEventModelTest, TheSilenceHoldsUntilTheNextLocalMidnightAndTheSettingsStillShow) {
  // Berlin is one hour ahead of UTC in December, so its midnight falls 23 hours after the pinned
  // time and not 24.
  clock->SetZone("Europe/Berlin");
  clock->SetUtcMs(kNow + 10LL * 3600 * 1000);  // 11:00 local
  SListAnnouncements reply;
  *reply.add_announcement() = Make("n");
  // The default window ends one second after the pinned time and would be closed at every hour
  // used here. 48 hours keep it open, so only the silence can hide it.
  reply.mutable_announcement(0)->set_end_time(kNow + 48LL * 3600 * 1000);
  clock->SetUtcMs(kNow + 10LL * 3600 * 1000);
  Fetch(reply);
  Model()->SetNotShowToday(true);
  EXPECT_FALSE(Model()->IsCanShow());
  EXPECT_FALSE(Model()->GetCurAnnouncements(false).has_value());
  EXPECT_EQ(Model()->GetCurAnnouncements(true)->size(), 1u);
  clock->SetUtcMs(kNow + 22LL * 3600 * 1000);  // 23:00 local: still today
  EXPECT_FALSE(Model()->IsCanShow());
  // One hour after the last check the local date changes, though it is still the same day in UTC.
  // A silence counted in UTC days would fail here.
  clock->SetUtcMs(kNow + 23LL * 3600 * 1000);  // midnight local
  EXPECT_TRUE(Model()->IsCanShow());
  // Asking IsCanShow after midnight also clears the stored time, so the question changes the save.
  EXPECT_EQ(Get<QuenlowSDK::Storage::StorageMain>()->LastRecordAnnouncementPopTime(), 0) << "reset";
  Model()->SetNotShowToday(false);
  EXPECT_TRUE(Model()->IsCanShow());
}

TEST_F(NewEventModelTest, OnlyWebLinksOfTheGameItselfOpen) {
  struct Case {
    const char* link;
    bool open;
  };
  // The last link is a proper https address, yet it is refused because its id names another app. A
  // web scheme alone is therefore not enough.
  for (const Case& c : std::vector<Case>{{"https://example.org/event", true},
                                         {"", false},
                                         {"intent://x", false},
                                         {"https://play.example/details?id=com.other.game", false}})
    EXPECT_EQ(NewEventModel::CanOpenLink(c.link), c.open) << c.link;
}

}  // namespace
