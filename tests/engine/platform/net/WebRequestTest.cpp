// Web requests against the loopback server: what goes out, what comes back, every fault's final state,
// aborts by hand, by dropping the request and by the owner's destruction, routines, and downloads.
#include "engine/platform/net/WebRequest.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Routine.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetTest.h"
#include "support/TestCertificates.h"

using namespace engine;
using namespace engine::http;
using engine::testing::HttpReply;
using engine::testing::HttpSeen;
using engine::testing::LoopbackHttpServer;

namespace {

class WebRequestTest : public engine::testing::NetTest {
 protected:
  bool Done(const std::shared_ptr<WebRequest>& r) {
    return FramesUntil([&] { return r->isDone(); });
  }
  LoopbackHttpServer server;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A port on which nothing listens: bound, never listening.
struct RefusingPort {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  uint16_t port = 0;
  RefusingPort() {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~RefusingPort() { ::close(fd); }
};

TEST_F(WebRequestTest, PostSendsHeadersInOrderAndReadsEveryResponseHeader) {
  server.Route("/api", [](const HttpSeen& seen) {
    return HttpReply{201, {{"x-errno", "0"}, {"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}}, "got:" + seen.body};
  });
  auto request = WebRequest::Post(server.Url("/api"), std::string("\x00\x01raw", 5));
  request->SetRequestHeader("x-type", "protobuf");
  request->SetRequestHeader("content-type", "application/octet-stream");
  request->SetRequestHeader("x-method", "GET");
  request->SetTimeout(5);
  std::thread::id calledOn;
  bool inFrame = false;
  int calls = 0;
  request->Send([&](WebRequest&) {
    ++calls;
    calledOn = std::this_thread::get_id();
    inFrame = Application::IsTicking();
  });
  EXPECT_FALSE(request->isDone());
  ASSERT_TRUE(Done(request));

  EXPECT_EQ(request->state(), RequestState::Finished);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_TRUE(inFrame);
  const Response& r = request->response();
  EXPECT_EQ(r.statusCode, 201);
  EXPECT_TRUE(r.IsSuccess());
  EXPECT_EQ(r.body, std::string("got:\x00\x01raw", 9));
  EXPECT_EQ(r.GetHeaderValues("set-cookie"), (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_TRUE(r.HasHeader("X-ERRNO"));
  EXPECT_FALSE(r.HasHeader("x-gzip"));

  auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, std::string("\x00\x01raw", 5));
  std::vector<std::string> ours;
  for (const auto& [n, v] : seen[0].headers)
    if (n.rfind("x-", 0) == 0 || n == "content-type") ours.push_back(n + "=" + v);
  EXPECT_EQ(ours, (std::vector<std::string>{"x-type=protobuf", "content-type=application/octet-stream", "x-method=GET"}));
  EXPECT_EQ(seen[0].Header("Expect"), "");
}

TEST_F(WebRequestTest, EveryFaultEndsInAClearFinalState) {
  RefusingPort refusing;
  server.Route("/slow", HttpReply{200, {}, "late", 60000});
  server.Route("/silent", HttpReply{200, {}, "", 0, HttpReply::Fault::NeverAnswer});
  server.Route("/reset", HttpReply{200, {}, std::string(200000, 'r'), 0, HttpReply::Fault::ResetMidBody});
  server.Route("/cut", HttpReply{200, {}, std::string(1000, 'c'), 0, HttpReply::Fault::CutBody});
  server.Route("/drop", HttpReply{200, {}, "", 0, HttpReply::Fault::Drop});
  server.Route("/loop", HttpReply{302, {{"Location", "/loop"}}, ""});
  server.Route("/huge", HttpReply{200, {{"x-huge", std::string(1 << 20, 'h')}}, "body"});
  server.Route("/fail", HttpReply{500, {}, "oops"});
  struct Case {
    std::string url;
    RequestState state;
    std::string errorHas;
    int status;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:" + std::to_string(refusing.port) + "/", RequestState::Error, "onnect", 0},
      {server.Url("/slow"), RequestState::TimedOut, "timed out", 0},
      {server.Url("/silent"), RequestState::TimedOut, "timed out", 0},
      {server.Url("/reset"), RequestState::Error, "", 200},
      {server.Url("/cut"), RequestState::Error, "", 200},
      {server.Url("/drop"), RequestState::Error, "", 0},
      {server.Url("/loop"), RequestState::Error, "edirects", 302},
      {server.Url("/huge"), RequestState::Error, "header too large", 0},
      {server.Url("/fail"), RequestState::Finished, "", 500},
  };
  // All at once: one slow fault must not hold back the others, nor a frame. The time-out is long enough for
  // every fast fault on a busy machine, and a frame held by a stalled request would last all of it.
  constexpr float kTimeout = 5.0f;
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const auto& c : cases) {
    auto r = WebRequest::Get(c.url);
    r->SetTimeout(kTimeout);
    r->Send();
    requests.push_back(r);
  }
  double slowestFrame = 0;
  ASSERT_TRUE(FramesUntil([&] {
    auto start = std::chrono::steady_clock::now();
    RunFrames(1);
    slowestFrame = std::max(slowestFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    for (auto& r : requests)
      if (!r->isDone()) return false;
    return true;
  }, 60.0));
  EXPECT_LT(slowestFrame, kTimeout / 2);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_EQ(RequestStateName(requests[i]->state()), std::string(RequestStateName(cases[i].state)));
    if (cases[i].state != RequestState::Finished) {
      EXPECT_FALSE(requests[i]->error().empty());
      EXPECT_NE(requests[i]->error().find(cases[i].errorHas), std::string::npos) << requests[i]->error();
    }
    if (cases[i].status) {
      EXPECT_EQ(requests[i]->response().statusCode, cases[i].status);
    }
  }
  EXPECT_FALSE(requests.back()->response().IsSuccess());
  EXPECT_EQ(requests.back()->response().body, "oops");
}

TEST_F(WebRequestTest, AsksForGzipDecodesItAndRefusesABodyBeyondItsLimit) {
  const std::string small("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x4b\x49\x4d\xce\x4f\x49\x4d\x51\x48\xca\x4f\xa9"
                          "\x04\x00\x81\x21\x6f\xed\x0c\x00\x00\x00", 32);
  // 64 KiB of "a" in 97 bytes: the limit counts what it decodes to.
  std::string bomb("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xed\xc1\x81\x00\x00\x00\x00\x80\x20\xd6\xfd\x25\x16\xa9"
                   "\x0a", 25);
  bomb += std::string(63, '\0');
  bomb += std::string("\x6a\xff\x91\x20\xc3\x00\x00\x01\x00", 9);
  server.Route("/gzip", HttpReply{200, {{"Content-Encoding", "gzip"}}, small});
  server.Route("/bomb", HttpReply{200, {{"Content-Encoding", "gzip"}}, bomb});
  server.Route("/big", HttpReply{200, {}, std::string(5000, 'b')});
  struct Case {
    std::string path;
    int64_t limit;
    RequestState state;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"/gzip", WebRequest::kDefaultMaxBodySize, RequestState::Finished, "decoded body"},
      {"/bomb", 1000, RequestState::Error, ""},
      {"/bomb", 0, RequestState::Finished, std::string(65536, 'a')},
      {"/big", 1000, RequestState::Error, ""},  // refused on its announced length
      {"/big", 5000, RequestState::Finished, std::string(5000, 'b')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
    auto r = WebRequest::Get(server.Url(c.path));
    r->SetMaxBodySize(c.limit);
    r->Send();
    ASSERT_TRUE(Done(r));
    EXPECT_EQ(RequestStateName(r->state()), std::string(RequestStateName(c.state)));
    EXPECT_EQ(r->response().body, c.body);
    if (c.state == RequestState::Error) {
      EXPECT_EQ(r->error(), "response refused: the body of " + server.Url(c.path) + " is larger than the limit of " +
                                std::to_string(c.limit) + " bytes");
    }
  }
  EXPECT_NE(server.Seen()[0].Header("Accept-Encoding").find("gzip"), std::string::npos);
}

TEST_F(WebRequestTest, ASilentServerOnAReusedConnectionTimesOutRatherThanFailingToConnect) {
  server.Route("/ok", HttpReply{200, {}, "ok"});
  server.Route("/silent", HttpReply{200, {}, "", 0, HttpReply::Fault::NeverAnswer});
  auto first = WebRequest::Get(server.Url("/ok"));
  first->Send();
  ASSERT_TRUE(Done(first));
  auto second = WebRequest::Get(server.Url("/silent"));
  second->SetTimeout(0.3f);
  second->Send();
  ASSERT_TRUE(Done(second));
  EXPECT_EQ(server.connections(), 1);  // the first request's connection served the second
  EXPECT_EQ(RequestStateName(second->state()), std::string("TimedOut"));
}

class Owner : public Behaviour {};

TEST_F(WebRequestTest, AbortsByHandByDroppingAndByTheOwnersDestruction) {
  server.Route("/silent", HttpReply{200, {}, "", 0, HttpReply::Fault::NeverAnswer});
  int calls = 0;

  auto byHand = WebRequest::Get(server.Url("/silent"));
  byHand->Send([&](WebRequest&) { ++calls; });

  auto owner = GameObject::Create("owner")->AddComponent<Owner>();
  auto owned = WebRequest::Get(server.Url("/silent"));
  owned->Send([&](WebRequest&) { ++calls; }, owner.get());

  auto dropped = WebRequest::Get(server.Url("/silent"));
  dropped->Send([&](WebRequest&) { ++calls; });

  ASSERT_TRUE(FramesUntil([&] { return server.Seen().size() == 3; }));
  byHand->Abort();
  Destroy(owner->gameObject());
  dropped.reset();
  ASSERT_TRUE(FramesUntil([&] { return byHand->isDone() && owned->isDone(); }));
  RunFrames(3);

  EXPECT_EQ(byHand->state(), RequestState::Aborted);
  EXPECT_EQ(byHand->error(), "Request aborted");
  EXPECT_EQ(owned->state(), RequestState::Aborted);
  EXPECT_EQ(calls, 1);  // only the hand-aborted one: the owner is gone, the dropped one has no one to call
  byHand->Abort();      // after the end: nothing
  EXPECT_EQ(byHand->state(), RequestState::Aborted);
}

class Fetcher : public Behaviour {
 public:
  std::string url;
  int status = -1;
  int steps = 0;
  void Start() override { StartCoroutine(Fetch()); }
  Routine Fetch() {
    auto request = WebRequest::Get(url);
    request->Send();
    ++steps;
    co_await request;
    status = request->response().statusCode;
    ++steps;
  }
};

TEST_F(WebRequestTest, ARoutineAwaitsARequestAndItsEndAbortsIt) {
  server.Route("/ok", HttpReply{204, {}, ""});
  server.Route("/silent", HttpReply{200, {}, "", 0, HttpReply::Fault::NeverAnswer});
  auto fetcher = GameObject::Create("fetcher")->AddComponent<Fetcher>();
  fetcher->url = server.Url("/ok");
  ASSERT_TRUE(FramesUntil([&] { return fetcher->steps == 2; }));
  EXPECT_EQ(fetcher->status, 204);

  // The host goes while its routine waits: the routine ends and its request with it.
  auto waiting = GameObject::Create("waiting")->AddComponent<Fetcher>();
  waiting->url = server.Url("/silent");
  ASSERT_TRUE(FramesUntil([&] { return waiting->steps == 1 && server.Seen().size() == 2; }));
  DestroyImmediate(waiting->gameObject());
  RunFrames(3);
}

TEST_F(WebRequestTest, DownloadsStreamToATempFileAndResumeWithARange) {
  const std::string whole = [] {
    std::string s;
    for (int i = 0; i < 50000; ++i) s += static_cast<char>('a' + i % 26);
    return s;
  }();
  bool honourRange = true;
  server.Route("/file", [&](const HttpSeen& seen) {
    std::string range = seen.Header("Range");
    if (range.empty() || !honourRange) return HttpReply{200, {}, whole};
    size_t from = std::stoul(range.substr(6));
    return HttpReply{206, {{"Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(whole.size() - 1) + "/" + std::to_string(whole.size())}}, whole.substr(from)};
  });
  server.Route("/cut", HttpReply{200, {}, whole, 0, HttpReply::Fault::CutBody});
  server.Route("/shifted", HttpReply{206, {{"Content-Range", "bytes 0-49999/50000"}}, whole});
  server.Route("/missing", HttpReply{404, {}, "not here"});
  const std::string target = dataDir + "/bundle.bin";

  struct Case {
    const char* name;
    const char* path;
    std::string leftInTemp;  // an earlier attempt's part, or none
    bool honour;
    RequestState state;
    std::string fileAfter;
    bool tempAfter;
  };
  const std::vector<Case> cases = {
      {"fresh", "/file", "", true, RequestState::Finished, whole, false},
      {"resumed with a range", "/file", whole.substr(0, 20000), true, RequestState::Finished, whole, false},
      {"range ignored: starts over", "/file", whole.substr(0, 20000), false, RequestState::Finished, whole, false},
      {"cut short: the good file stays", "/cut", "", true, RequestState::Error, "good", true},
      {"not found: body not written", "/missing", "", true, RequestState::Finished, "good", false},
      {"resumed elsewhere: refused, started over next time", "/shifted", whole.substr(0, 20000), true,
       RequestState::Error, "good", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(target, "good");
    std::filesystem::remove(target + ".temp");
    if (!c.leftInTemp.empty()) WriteFile(target + ".temp", c.leftInTemp);
    honourRange = c.honour;
    auto request = WebRequest::Get(server.Url(c.path));
    request->SetDownloadFile(target, true);
    request->Send();
    ASSERT_TRUE(Done(request));
    EXPECT_EQ(request->state(), c.state) << request->error();
    std::string after = ReadFile(target);
    EXPECT_TRUE(after == c.fileAfter) << after.size() << " bytes, not " << c.fileAfter.size();
    EXPECT_EQ(std::filesystem::exists(target + ".temp"), c.tempAfter);
    EXPECT_TRUE(request->response().body.empty() || request->response().statusCode == 404);
    if (c.state == RequestState::Finished && c.fileAfter == whole) {
      EXPECT_EQ(request->downloadedBytes(), static_cast<int64_t>(whole.size()));
      EXPECT_EQ(request->expectedBytes(), static_cast<int64_t>(whole.size()));
    }
  }
  auto seen = server.Seen();
  EXPECT_EQ(seen[1].Header("Range"), "bytes=20000-");
}

TEST_F(WebRequestTest, VerifiesTheServerAndTrustsAnAddedAuthorityOnlyWhereAdded) {
  auto certs = engine::testing::MakeTestCertificates(dataDir);
  LoopbackHttpServer secure(LoopbackHttpServer::Tls{certs.serverCertPem, certs.serverKeyPem});
  secure.Route("/secure", HttpReply{200, {}, "sealed"});
  auto trusted = WebRequest::Get(secure.Url("/secure"));
  trusted->AddCertificateAuthority(certs.authorityPem);
  auto untrusted = WebRequest::Get(secure.Url("/secure"));
  auto badAuthority = WebRequest::Get(secure.Url("/secure"));
  badAuthority->AddCertificateAuthority(dataDir + "/missing.pem");
  for (auto* r : {&trusted, &untrusted, &badAuthority}) (*r)->Send();
  ASSERT_TRUE(FramesUntil([&] { return trusted->isDone() && untrusted->isDone() && badAuthority->isDone(); }));
  EXPECT_EQ(trusted->state(), RequestState::Finished) << trusted->error();
  EXPECT_EQ(trusted->response().body, "sealed");
  EXPECT_EQ(untrusted->state(), RequestState::Error);
  EXPECT_NE(untrusted->error().find("certificate"), std::string::npos) << untrusted->error();
  EXPECT_EQ(badAuthority->state(), RequestState::Error);
}

}  // namespace
