// The URL file fetcher against the game test server's "/res/": one download for simultaneous requests,
// answers from memory, error statuses that are not kept, downloads that end without a reply, keys, and the
// HTTP client's response cache across restarts with its upkeep.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/net/HttpCache.h"
#include "sdk/asset/FileMemoryCacheManager.h"
#include "sdk/asset/NetworkFileIOManager.h"
#include "tests/support/NetTest.h"
#include "tests/support/ResServer.h"
#include "tests/support/SdkLogCapture.h"

using QuenlowSDK::FileBytes;
using QuenlowSDK::NetworkFileIOManager;
using engine::testing::ResServer;

namespace {

// Fetches files by URL from a test server and compares what the callbacks hear, what the server
// was asked and what the log says. Into turns a callback's arguments into a Heard record, which
// can be compared whole; its status is the server's after a completed download, and 0 for an
// answer out of memory or a download cut short. Downloads complete while frames run, so a test
// starts its requests, waits with FramesUntil and only then looks at the records and the server's
// list of GETs.
struct Heard {
  bool success;
  std::string bytes;
  int32_t status;
  bool operator==(const Heard&) const = default;
};

class NetworkFileIOManagerTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    engine::testing::CaptureSdkLog(log);
  }
  std::string Url(const std::string& rel) const { return res.Base() + "android/" + rel; }
  NetworkFileIOManager::FileCallback Into(std::vector<Heard>& heard) {
    return [&heard](bool ok, FileBytes bytes, int32_t status) {
      heard.push_back({ok, bytes ? std::string(bytes->begin(), bytes->end()) : "<none>", status});
    };
  }
  // Counted on the server's side, so an answer from memory adds nothing, while a revalidation
  // still counts as a GET.
  int Gets(const std::string& rel) {
    int n = 0;
    for (auto& r : res.Seen("GET"))
      if (r["path"] == "/res/android/" + rel) ++n;
    return n;
  }
  ResServer res;
  // Made after the fixture's engine reset.
  NetworkFileIOManager& fetcher() { return *NetworkFileIOManager::Instance(); }
};

TEST_F(NetworkFileIOManagerTest, TwoRequestsForOneAddressCostOneDownloadAndALaterOneIsAnsweredFromMemory) {
  res.Put("pic/a.png", "picture bytes");
  std::vector<Heard> first, second, third, again;
  EXPECT_EQ(fetcher().GetFileBytesWithUrl(Url("pic/a.png"), Into(first)), nullptr);
  // A waiter may fetch again from inside its callback: the waiters are called outside the lock.
  auto into = Into(second);
  // This second waiter joins the download already under way. It records its own answer first and
  // then asks again; the file is in memory by then, so the nested request is answered with status
  // 0 and no new GET.
  EXPECT_EQ(fetcher().GetFileBytesWithUrl(Url("pic/a.png"),
                                          [&, into](bool ok, FileBytes bytes, int32_t status) {
                                            into(ok, bytes, status);
                                            fetcher().GetFileBytesWithUrl(Url("pic/a.png"), Into(again));
                                          }),
            nullptr);
  ASSERT_TRUE(FramesUntil([&] { return !second.empty(); }));
  EXPECT_EQ(first, (std::vector<Heard>{{true, "picture bytes", 200}}));
  EXPECT_EQ(second, first);
  EXPECT_EQ(again, (std::vector<Heard>{{true, "picture bytes", 0}}));
  EXPECT_EQ(Gets("pic/a.png"), 1);
  EXPECT_TRUE(fetcher().IsImageDownloaded(Url("pic/a.png")));
  // On a hit the array is returned and the callback has already run, so no frames are needed
  // before the checks.
  auto bytes = fetcher().GetFileBytesWithUrl(Url("pic/a.png"), Into(third));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "picture bytes");
  EXPECT_EQ(third, (std::vector<Heard>{{true, "picture bytes", 0}}));
  EXPECT_EQ(Gets("pic/a.png"), 1);
  EXPECT_TRUE(LogContains("download finished : " + Url("pic/a.png") + " , isSuccess : True , StatusCode : 200"));
}

TEST_F(NetworkFileIOManagerTest, AnErrorStatusIsNotKeptSoTheNextRequestAsksAgain) {
  std::vector<Heard> heard;
  fetcher().GetFileBytesWithUrl(Url("pic/missing.png"), Into(heard));
  ASSERT_TRUE(FramesUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, (std::vector<Heard>{{false, "", 404}}));
  EXPECT_FALSE(fetcher().IsImageDownloaded(Url("pic/missing.png")));
  res.Put("pic/missing.png", "now there");
  heard.clear();
  fetcher().GetFileBytesWithUrl(Url("pic/missing.png"), Into(heard));
  ASSERT_TRUE(FramesUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, (std::vector<Heard>{{true, "now there", 200}}));
  EXPECT_EQ(Gets("pic/missing.png"), 2);
}

TEST_F(NetworkFileIOManagerTest, AForgottenResponseStillFillsTheCacheAndACutDownloadIsAFailureKeptNowhere) {
  res.Put("pic/b.png", "bee");
  std::vector<Heard> forgotten;
  fetcher().GetFileBytesWithUrl(Url("pic/b.png"), Into(forgotten));
  fetcher().RemoveGetFileBytesResponse(Url("pic/b.png"));
  // No callback is left to signal the end, so the wait is on the count of running downloads.
  ASSERT_TRUE(FramesUntil([&] { return fetcher().Downloading() == 0; }));
  EXPECT_TRUE(forgotten.empty());
  EXPECT_TRUE(fetcher().IsImageDownloaded(Url("pic/b.png")));

  res.Put("pic/c.png", std::string(4000, 'c'));
  // The server stops after 100 of the 4000 bytes. The status is then 0, the same as for an answer
  // from memory, so the success flag has to tell the two apart.
  res.Fault("pic/c.png", {{"fault", "cut"}, {"bytes", 100}});
  std::vector<Heard> cut;
  fetcher().GetFileBytesWithUrl(Url("pic/c.png"), Into(cut));
  ASSERT_TRUE(FramesUntil([&] { return !cut.empty(); }));
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_FALSE(cut[0].success);
  EXPECT_EQ(cut[0].status, 0);
  EXPECT_FALSE(fetcher().IsImageDownloaded(Url("pic/c.png")));
  EXPECT_TRUE(LogContains("download unfinished : " + Url("pic/c.png")));
}

TEST_F(NetworkFileIOManagerTest, AFetchAfterARestartIsRevalidatedAndAnsweredFromTheResponseCache) {
  res.Put("pic/kept.png", "kept picture");
  std::vector<Heard> first, second;
  fetcher().GetFileBytesWithUrl(Url("pic/kept.png"), Into(first));
  ASSERT_TRUE(FramesUntil([&] { return !first.empty(); }));
  // A restart: the managers go, and their memory with them; the data folder stays.
  engine::DestroyImmediate(fetcher().gameObject());
  // With both managers gone the bytes are no longer in memory, so the next fetch has to go through
  // the HTTP client's stored response.
  engine::DestroyImmediate(QuenlowSDK::FileMemoryCacheManager::Instance()->gameObject());
  fetcher().GetFileBytesWithUrl(Url("pic/kept.png"), Into(second));
  ASSERT_TRUE(FramesUntil([&] { return !second.empty(); }));
  EXPECT_EQ(first, (std::vector<Heard>{{true, "kept picture", 200}}));
  // The server reports the file as not modified, yet the callback hears 200 and the full bytes,
  // taken from the stored response.
  EXPECT_EQ(second, first);
  auto gets = res.Seen("GET");
  ASSERT_EQ(gets.size(), 2u);
  EXPECT_EQ(ResServer::Header(gets[1], "If-None-Match"), "\"" + ResServer::Md5("kept picture") + "\"");
  EXPECT_EQ(gets[1].value("notModified", false), true);
  EXPECT_TRUE(fetcher().IsImageDownloaded(Url("pic/kept.png")));
}

TEST_F(NetworkFileIOManagerTest, StartUpDeletesEntriesOlderThanSevenDaysAndNamesTheCache) {
  using engine::http::HttpCache::Load;
  engine::http::Response answer;
  answer.statusCode = 200;
  answer.headers = {{"ETag", "\"e\""}};
  const int64_t day = 86'400'000;
  clock->SetUtcMs(100 * day);
  engine::http::HttpCache::Store("http://h/old.png", answer);
  clock->SetUtcMs(101 * day);
  engine::http::HttpCache::Store("http://h/new.png", answer);
  // The entry of day 100 is now 7 days and 1 ms old, the one of day 101 only 6 days and 1 ms. The
  // first fetcher() call below creates the manager and with it runs the upkeep, so the clock and
  // both entries must be ready before it.
  clock->SetUtcMs(107 * day + 1);
  EXPECT_EQ(fetcher().maxCacheDays, 7);
  EXPECT_EQ(fetcher().maxCacheSize, 104857600u);
  EXPECT_FALSE(Load("http://h/old.png"));
  EXPECT_TRUE(Load("http://h/new.png"));
  EXPECT_TRUE(LogContains("http cache is support : True"));
  EXPECT_TRUE(LogContains("http cache path : " + engine::Application::persistentDataPath() + "/http-cache"));
}

TEST_F(NetworkFileIOManagerTest, KeysAreTheAddressMd5AndAnEmptyAddressFetchesNothing) {
  EXPECT_EQ(NetworkFileIOManager::Url2Key("http://a/b.png"), "7ef3a44149b1be9298df924c6e2b1705");
  EXPECT_EQ(NetworkFileIOManager::Url2Key(""), "");
  bool called = false;
  // The callback is not called at all for an empty address, so a caller must not wait for it.
  EXPECT_EQ(fetcher().GetFileBytesWithUrl("", [&](bool, FileBytes, int32_t) { called = true; }), nullptr);
  EXPECT_FALSE(called);
  EXPECT_FALSE(fetcher().IsImageDownloaded(""));
  EXPECT_TRUE(LogContains("GetFileBytesWithUrl url is null or empty"));
}

}  // namespace
