// The URL file fetcher against the game test server's "/res/": one download for simultaneous requests,
// answers from memory, error statuses that are not kept, downloads that end without a reply, and keys.
#include <gtest/gtest.h>

#include "sdk/asset/FileMemoryCacheManager.h"
#include "sdk/asset/NetworkFileIOManager.h"
#include "tests/support/NetTest.h"
#include "tests/support/ResServer.h"
#include "tests/support/SdkLogCapture.h"

using QuenlowSDK::FileBytes;
using QuenlowSDK::NetworkFileIOManager;
using engine::testing::ResServer;

namespace {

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
  ASSERT_TRUE(FramesUntil([&] { return fetcher().Downloading() == 0; }));
  EXPECT_TRUE(forgotten.empty());
  EXPECT_TRUE(fetcher().IsImageDownloaded(Url("pic/b.png")));

  res.Put("pic/c.png", std::string(4000, 'c'));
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

TEST_F(NetworkFileIOManagerTest, KeysAreTheAddressMd5AndAnEmptyAddressFetchesNothing) {
  EXPECT_EQ(NetworkFileIOManager::Url2Key("http://a/b.png"), "7ef3a44149b1be9298df924c6e2b1705");
  EXPECT_EQ(NetworkFileIOManager::Url2Key(""), "");
  bool called = false;
  EXPECT_EQ(fetcher().GetFileBytesWithUrl("", [&](bool, FileBytes, int32_t) { called = true; }), nullptr);
  EXPECT_FALSE(called);
  EXPECT_FALSE(fetcher().IsImageDownloaded(""));
  EXPECT_TRUE(LogContains("GetFileBytesWithUrl url is null or empty"));
}

}  // namespace
