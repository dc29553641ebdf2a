// The HTTP envelope of a command: request headers and body, and the reading of a server's reply.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/message.h>

#include "engine/platform/net/WebRequest.h"

namespace QuenlowSDK::Network::API {

// One whole gzip stream (RFC 1952) at the default level, and back; gunzip throws std::runtime_error for
// data that is not one whole stream, or that inflates past `maxBytes` (0: no limit).
std::string gzip(const std::string& bytes);
std::string gunzip(const std::string& bytes, size_t maxBytes = 0);

// The largest command reply read, before and after its gzip: a command's answer is small, and a server
// that answers more is refused rather than read into memory.
inline constexpr size_t kMaxCommandReplyBytes = 4 * 1024 * 1024;

// RC4 under the secret's bytes (an empty body stays empty); an empty secret throws std::invalid_argument,
// as the cipher has no key schedule without a key.
std::string Rc4(const std::string& secret, const std::string& bytes);

// A new message of the protocol type of that short name ("SGetProfile"), or null when there is none.
std::unique_ptr<google::protobuf::Message> NewMessageByName(const std::string& shortName);

// The reply type of a request: "S" and the request's name without its first letter.
std::string ReplyNameOf(const std::string& requestName);

// What a finished HTTP reply said. The body is read first; when it does not read, the outcome headers
// are not read either and the code stays 1.
struct DecodedReply {
  int32_t code = 1;
  std::string text = "Unknow";
  std::shared_ptr<google::protobuf::Message> reply;  // null when the body did not read
  std::string bodyError;                             // why it did not, empty when it did
  std::vector<uint64_t> serverTimes;                 // each "x-server-time" that reads, in order
};

// Deciphers, gunzips ("x-gzip") and parses the body as the reply type of `requestName`, then reads
// "x-server-time", "x-errno" and "x-errmsg". Never throws.
DecodedReply DecodeReply(const std::string& secret, const std::string& requestName,
                         const engine::http::Response& response);

// The request body: serialised, gzip-compressed above 1024 bytes on a gzip route, then enciphered.
struct EncodedRequest {
  std::string body;
  bool gzipped = false;
};
EncodedRequest EncodeRequest(const std::string& secret, const std::string& serialised, bool useGzip);

}  // namespace QuenlowSDK::Network::API
