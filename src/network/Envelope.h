// The request and response envelopes of the schema, included with the C library's `errno` macro set
// aside while their declarations are read. Callers read `Response.errno` through ResponseErrno.
#pragma once
#include "network/EnvelopeDeps.h"

#pragma push_macro("errno")
#undef errno
#include "network/proto/root.pb.h"
#pragma pop_macro("errno")

namespace QuenlowSDK::Network::API {

inline Protocol::ErrorCode ResponseErrno(const Protocol::Response& response) {
  const auto* field = Protocol::Response::descriptor()->FindFieldByNumber(Protocol::Response::kErrnoFieldNumber);
  return static_cast<Protocol::ErrorCode>(response.GetReflection()->GetEnumValue(response, field));
}

}  // namespace QuenlowSDK::Network::API
