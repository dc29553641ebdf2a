// Envelope coding: zlib's gzip streams, RC4 over whole bodies, protocol types by name, outcome headers.
#include "network/ApiEnvelope.h"

#include <zlib.h>

#include <charconv>
#include <stdexcept>

#include <google/protobuf/descriptor.h>

#include "sdk/util/RC4.h"

namespace QuenlowSDK::Network::API {

namespace {

constexpr const char* kProtocolNamespace = "QuenlowSDK.Network.API.Protocol.";
constexpr size_t kGzipAbove = 1024;

template <typename T>
bool ParseWhole(const std::string& text, T& out) {
  if (text.empty()) return false;
  auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

}  // namespace

std::string gzip(const std::string& bytes) {
  z_stream z{};
  // 15 + 16: a gzip header and trailer around the deflate stream.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("gzip: cannot start the compressor");
  std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  size_t written = z.total_out;
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("gzip: the compressor did not finish");
  out.resize(written);
  return out;
}

std::string gunzip(const std::string& bytes, size_t maxBytes) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) throw std::runtime_error("gunzip: cannot start the decompressor");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buffer[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buffer, sizeof buffer - z.avail_out);
    if (maxBytes && out.size() > maxBytes) {
      inflateEnd(&z);
      throw std::runtime_error("gunzip: the data inflates past the limit of " + std::to_string(maxBytes) + " bytes");
    }
    if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
      rc = Z_DATA_ERROR;  // the input ended inside the stream
      break;
    }
  }
  bool whole = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) throw std::runtime_error("gunzip: not one whole gzip stream");
  return out;
}

std::string Rc4(const std::string& secret, const std::string& bytes) {
  if (secret.empty()) throw std::invalid_argument("RC4: the key is empty");
  if (bytes.empty()) return bytes;
  RC4::Bytes key(secret.begin(), secret.end());
  RC4::Bytes data(bytes.begin(), bytes.end());
  RC4::Bytes out = RC4::Encrypt(key, data);
  return std::string(out.begin(), out.end());
}

std::unique_ptr<google::protobuf::Message> NewMessageByName(const std::string& shortName) {
  if (shortName.empty() || shortName.find('.') != std::string::npos) return nullptr;
  const auto* descriptor =
      google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(kProtocolNamespace + shortName);
  if (!descriptor) return nullptr;
  const auto* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
  return prototype ? std::unique_ptr<google::protobuf::Message>(prototype->New()) : nullptr;
}

std::string ReplyNameOf(const std::string& requestName) {
  return requestName.empty() ? std::string() : "S" + requestName.substr(1);
}

DecodedReply DecodeReply(const std::string& secret, const std::string& requestName,
                         const engine::http::Response& response) {
  DecodedReply out;
  std::string replyName = ReplyNameOf(requestName);
  try {
    std::string body = response.body.empty() ? std::string() : Rc4(secret, response.body);
    if (!body.empty() && response.HasHeader("x-gzip")) body = gunzip(body, kMaxCommandReplyBytes);
    std::unique_ptr<google::protobuf::Message> reply = NewMessageByName(replyName);
    if (!reply) throw std::runtime_error("no reply type " + replyName + " for " + requestName);
    if (!reply->ParseFromString(body)) throw std::runtime_error("the body is not a " + replyName + " message");
    out.reply = std::move(reply);
  } catch (const std::exception& e) {
    out.bodyError = std::string("std::runtime_error: ") + e.what();
    return out;
  }
  for (const auto& value : response.GetHeaderValues("x-server-time")) {
    uint64_t ms = 0;
    if (ParseWhole(value, ms)) out.serverTimes.push_back(ms);
  }
  auto errnos = response.GetHeaderValues("x-errno");
  if (!errnos.empty() && !ParseWhole(errnos.front(), out.code)) out.code = 1;
  auto texts = response.GetHeaderValues("x-errmsg");
  if (!texts.empty()) out.text = texts.front();
  return out;
}

EncodedRequest EncodeRequest(const std::string& secret, const std::string& serialised, bool useGzip) {
  EncodedRequest out;
  if (useGzip && serialised.size() > kGzipAbove) {
    out.body = Rc4(secret, gzip(serialised));
    out.gzipped = true;
  } else {
    out.body = Rc4(secret, serialised);
  }
  return out;
}

}  // namespace QuenlowSDK::Network::API
