// The response cache against the loopback server: what is kept and revalidated, the upkeep's age and size
// limits, and damaged entries that fall back to the network.
#include "engine/platform/net/HttpCache.h"

#include <filesystem>
#include <fstream>

#include "support/LoopbackHttpServer.h"
#include "support/NetTest.h"

using namespace engine;
using namespace engine::http;
using engine::testing::HttpReply;
using engine::testing::HttpSeen;
using engine::testing::LoopbackHttpServer;

namespace {

// Drives the cache in two ways: through real requests to a loopback server, and directly through
// Store, Load, Parse and the entry files. Requests first fill an entry, then send its validator,
// and the headers the server saw show whether the entry was used. The upkeep tests set the test
// clock before each store, because age decides what is deleted. Damaged entries are written
// straight to the path where the cache looks for that address.
constexpr int64_t kDay = 86'400'000;
const std::string kModified = "Sat, 02 Jan 2027 10:00:00 GMT";

class HttpCacheTest : public engine::testing::NetTest {
 protected:
  // Returns only once the request is done, so a caller can read the response and the entry file at
  // once.
  std::shared_ptr<WebRequest> Fetch(const std::string& path, bool cached = true) {
    auto request = WebRequest::Get(server.Url(path));
    request->SetUseCache(cached);
    request->Send();
    EXPECT_TRUE(FramesUntil([&] { return request->isDone(); }));
    return request;
  }
  // What the server answers for a path with the given headers, 304 when the request holds the validator.
  void Serve(const std::string& path, HttpReply reply) {
    // The reply is captured by value because the handler runs after Serve has returned.
    server.Route(path, [reply](const HttpSeen& seen) {
      const std::string* etag = FindHeader(reply.headers, "ETag");
      const std::string* modified = FindHeader(reply.headers, "Last-Modified");
      // A reply with neither header leaves both pointers null, so such a path never answers 304.
      const bool same = (etag && seen.Header("If-None-Match") == *etag) ||
                        (modified && seen.Header("If-Modified-Since") == *modified);
      // The body is left empty, so a full body in the client can only have come from the cache.
      if (same) return HttpReply{304, reply.headers, ""};
      return reply;
    });
  }
  static Response Answer(std::string body, std::string etag = "\"e\"") {
    Response r;
    r.statusCode = 200;
    r.body = std::move(body);
    r.headers = {{"ETag", std::move(etag)}};
    return r;
  }
  static void Write(const std::string& path, const std::string& bytes) {
    // The cache folder may not exist yet when a test writes an entry by hand.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  LoopbackHttpServer server;
};

TEST_F(HttpCacheTest, AKeptAnswerIsRevalidatedAndA304FinishesAsA200WithTheKeptBody) {
  struct Case {
    const char* path;
    HeaderList headers;
    const char* sentHeader;  // the validator the second request carries, or none
    std::string sentValue;
  };
  const std::vector<Case> cases = {
      {"/etag", {{"ETag", "\"v1\""}}, "If-None-Match", "\"v1\""},
      {"/modified", {{"Last-Modified", kModified}}, "If-Modified-Since", kModified},
      {"/no-store", {{"ETag", "\"v1\""}, {"Cache-Control", "max-age=60, No-Store"}}, nullptr, ""},
      {"/no-validator", {}, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Serve(c.path, HttpReply{200, c.headers, std::string("body of ") + c.path});
    auto first = Fetch(c.path);
    auto second = Fetch(c.path);
    auto seen = server.Seen();
    ASSERT_GE(seen.size(), 2u);
    // The request before the last is the first of this pair. It must carry no validator, as
    // nothing was kept for the path yet.
    EXPECT_EQ(seen[seen.size() - 2].Header("If-None-Match") + seen[seen.size() - 2].Header("If-Modified-Since"), "");
    // Where no validator is expected, this checks that If-None-Match is empty. For /no-store that
    // matters, since its reply did have an ETag.
    EXPECT_EQ(seen.back().Header(c.sentHeader ? c.sentHeader : "If-None-Match"), c.sentValue);
    for (auto* r : {&first, &second}) {
      EXPECT_EQ((*r)->state(), RequestState::Finished);
      EXPECT_EQ((*r)->response().statusCode, 200);
      EXPECT_EQ((*r)->response().body, std::string("body of ") + c.path);
    }
    // An entry file exists exactly for the cases whose second request carried a validator.
    EXPECT_EQ(std::filesystem::exists(HttpCache::EntryPath(server.Url(c.path))), c.sentHeader != nullptr);
  }
  // A request that does not ask for the cache neither sends a validator nor sees the kept body.
  auto plain = Fetch("/etag", false);
  EXPECT_EQ(server.Seen().back().Header("If-None-Match"), "");
  EXPECT_EQ(plain->response().statusCode, 200);
}

TEST_F(HttpCacheTest, AChangedFileReplacesTheEntryAndAnErrorLeavesIt) {
  std::string version = "\"v1\"";
  int status = 200;
  // Captured by reference, so the assignments to version and status below change what the server
  // answers next.
  server.Route("/pic", [&](const HttpSeen& seen) {
    if (status != 200) return HttpReply{status, {}, "error page"};
    if (seen.Header("If-None-Match") == version) return HttpReply{304, {{"ETag", version}}, ""};
    return HttpReply{200, {{"ETag", version}}, "picture " + version};
  });
  Fetch("/pic");
  version = "\"v2\"";
  // The request still sends "v1", which no longer matches, so the server answers 200 with the new
  // body.
  EXPECT_EQ(Fetch("/pic")->response().body, "picture \"v2\"");
  status = 500;
  EXPECT_EQ(Fetch("/pic")->response().statusCode, 500);
  status = 200;
  auto again = Fetch("/pic");
  // The validator is still "v2", so the 500 in between neither replaced the entry nor removed it.
  EXPECT_EQ(server.Seen().back().Header("If-None-Match"), "\"v2\"");
  EXPECT_EQ(again->response().body, "picture \"v2\"");
}

TEST_F(HttpCacheTest, UpkeepDeletesOldDamagedAndLeftOverFilesThenTheOldestPastTheSize) {
  // The clock is set first so that the entry is kept with the given time.
  const auto at = [&](int64_t ms, const std::string& url, const std::string& body) {
    clock->SetUtcMs(ms);
    HttpCache::Store(url, Answer(body));
  };
  at(0, "http://h/old", "old");
  at(1 * kDay, "http://h/a", "aaaa");
  at(3 * kDay, "http://h/b", "bbbb");
  // Stored after b but dated a day before it, so deleting by order of storing would remove the
  // wrong entry.
  at(2 * kDay, "http://h/c", "cccc");
  Write(HttpCache::EntryPath("http://h/x") + ".temp", "cut short by a kill");
  Write(HttpCache::EntryPath("http://h/y"), "not an entry");
  // The addresses and bodies of b, c and d have equal lengths, so this one size serves to set a
  // limit for all.
  const uint64_t entrySize = std::filesystem::file_size(HttpCache::EntryPath("http://h/b"));

  // Seven days and a moment after "old" was kept; room for two entries of this size.
  clock->SetUtcMs(7 * kDay + 1);
  // "old" is one millisecond past seven days and goes by age. Of a, b and c only two fit, so a,
  // the oldest, goes by size.
  HttpCache::StartUpkeep(7, 2 * entrySize + 1);
  std::vector<std::string> left;
  for (const auto& item : std::filesystem::directory_iterator(HttpCache::Folder()))
    left.push_back(item.path().string());
  // A folder is listed in no fixed order, so both lists are sorted before the comparison.
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {HttpCache::EntryPath("http://h/b"), HttpCache::EntryPath("http://h/c")};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  // Only the damaged file is worth a warning; the other deletions are quiet.
  EXPECT_EQ(CountLog(LogType::Warning), 1u);
  EXPECT_TRUE(LogContains("http cache: dropped the damaged entry " + HttpCache::EntryPath("http://h/y")));

  // The size limit holds for what is kept later: the oldest goes; one entry larger than the limit is not kept.
  at(8 * kDay, "http://h/d", "dddd");
  // With d there are three entries again, and c from day 2 is older than b from day 3.
  EXPECT_FALSE(HttpCache::Load("http://h/c"));
  EXPECT_TRUE(HttpCache::Load("http://h/b"));
  EXPECT_EQ(HttpCache::Load("http://h/d")->body, "dddd");
  at(8 * kDay, "http://h/huge", std::string(3 * entrySize, 'h'));
  EXPECT_FALSE(std::filesystem::exists(HttpCache::EntryPath("http://h/huge")));
  // The huge entry was turned away without deleting others to make room for it.
  EXPECT_TRUE(HttpCache::Load("http://h/b"));
}

TEST_F(HttpCacheTest, ADamagedEntryIsDroppedWithOneLineAndTheRequestGoesToTheNetwork) {
  Serve("/pic", HttpReply{200, {{"ETag", "\"v1\""}}, "picture"});
  const std::string url = server.Url("/pic");
  CacheEntry good{url, 0, "\"v1\"", "", "picture"};
  CacheEntry other = good;
  other.url = server.Url("/other");
  const std::string whole = HttpCache::Serialize(good);
  std::string oversized = whole;
  // "picture" has 7 bytes and its length stands on a line of its own, so this changes the stated
  // length and leaves the body as it was.
  oversized.replace(oversized.find("\n7\n"), 3, "\n99999999999\n");
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"not an entry", "garbage"},
      {"body cut short", whole.substr(0, whole.size() - 2)},
      {"bytes after the body", whole + "!"},
      {"kept for another address", HttpCache::Serialize(other)},
      {"a body larger than a response may be", oversized},
      {"a control character in a validator", HttpCache::Serialize({url, 0, "\"v\x01\"", "", "picture"})},
  };
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    // Written anew in each pass, because the pass before left a good entry at this path.
    Write(HttpCache::EntryPath(url), bytes);
    const size_t warnings = CountLog(LogType::Warning);
    auto request = Fetch("/pic");
    EXPECT_EQ(CountLog(LogType::Warning), warnings + 1);
    EXPECT_TRUE(LogContains("http cache: dropped the damaged entry " + HttpCache::EntryPath(url)));
    // No validator may be sent from a damaged entry: a 304 would leave the request without a body.
    EXPECT_EQ(server.Seen().back().Header("If-None-Match"), "");
    EXPECT_EQ(request->response().body, "picture");
    // The fresh answer is kept in its place.
    auto kept = HttpCache::Load(url);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->body, "picture");
  }
  std::string error;
  // The undamaged bytes are accepted, so the cases made from them were refused for their damage
  // alone.
  EXPECT_TRUE(HttpCache::Parse(whole, error)) << error;
}

}  // namespace
