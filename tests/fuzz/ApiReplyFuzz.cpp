// A server's reply as the API client reads it: the outcome headers ("x-errno", "x-errmsg", "x-server-time",
// "x-gzip", repeated or not), then the body deciphered, gunzipped and parsed as the reply type by name.
// Input: the first byte picks the request, then header lines up to a blank line, then the body.
#include "FuzzSupport.h"

#include "network/ApiEnvelope.h"

namespace {
const char* const kRequests[] = {"CGetProfile", "CUpdateProfile", "CHeartBeat", "CGetConfig", "CListAnnouncements",
                                 "CGetABTestConfig", "C", ""};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  const std::string request = kRequests[data[0] % (sizeof kRequests / sizeof *kRequests)];
  std::string text(fuzzing::Text(data + 1, size - 1));
  engine::http::Response response;
  response.statusCode = 200;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty()) break;
    size_t colon = line.find(':');
    response.headers.emplace_back(line.substr(0, colon), colon == std::string::npos ? "" : line.substr(colon + 1));
  }
  response.body = at < text.size() ? text.substr(at) : std::string();
  auto decoded = QuenlowSDK::Network::API::DecodeReply(data[0] & 0x80 ? "fuzz-secret" : "", request, response);
  if (decoded.reply) (void)decoded.reply->ByteSizeLong();
  try {
    (void)QuenlowSDK::Network::API::gunzip(response.body);
  } catch (const std::exception&) {
  }
  return 0;
}
