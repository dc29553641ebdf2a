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
// data that is not one whole stream.
std::string gzip(const std::string& bytes);
std::string gunzip(const std::string& bytes);

// RC4 under the secret's bytes; an empty secret leaves the bytes as they are.
std::string Rc4(const std::string& secret, const std::string& bytes);

// A new message of the protocol type of that short name ("SGetProfile"), or null when there is none.
std::unique_ptr<google::protobuf::Message> NewMessageByName(const std::string& shortName);

// The reply type of a request: "S" and the request's name without its first letter.
std::string ReplyNameOf(const std::string& requestName);

// What a finished HTTP reply said. The outcome headers are read before the body, so the server's code
// survives a body that does not read.
struct DecodedReply {
  int32_t code = 1;
  std::string text = "Unknow";
  std::shared_ptr<google::protobuf::Message> reply;  // null when the body did not read
  std::string bodyError;                             // why it did not, empty when it did
  std::vector<uint64_t> serverTimes;                 // each "x-server-time" that reads, in order
};

// Reads "x-errno", "x-errmsg" and "x-server-time", then deciphers, gunzips ("x-gzip") and parses the body
// as the reply type of `requestName`. Never throws.
DecodedReply DecodeReply(const std::string& secret, const std::string& requestName,
                         const engine::http::Response& response);

// The request body: serialised, gzip-compressed above 1024 bytes on a gzip route, then enciphered.
struct EncodedRequest {
  std::string body;
  bool gzipped = false;
};
EncodedRequest EncodeRequest(const std::string& secret, const std::string& serialised, bool useGzip);

}  // namespace QuenlowSDK::Network::API
