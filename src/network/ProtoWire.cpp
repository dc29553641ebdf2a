// Map entries written without their default keys and values, by rewriting the library's bytes.
#include "network/ProtoWire.h"

#include <string_view>
#include <unordered_set>

#include <google/protobuf/descriptor.h>

namespace QuenlowSDK::Network::API {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

bool HoldsMapsFrom(const Descriptor* type, std::unordered_set<const Descriptor*>& seen) {
  if (!seen.insert(type).second) return false;
  for (int i = 0; i < type->field_count(); ++i) {
    const FieldDescriptor* field = type->field(i);
    if (field->is_map()) return true;
    if (field->type() == FieldDescriptor::TYPE_MESSAGE && HoldsMapsFrom(field->message_type(), seen)) return true;
  }
  return false;
}

struct Reader {
  std::string_view in;
  size_t at = 0;
  bool Varint(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= in.size()) return false;
      uint8_t byte = static_cast<uint8_t>(in[at++]);
      value |= static_cast<uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return true;
    }
    return false;
  }
  bool Take(size_t n, std::string_view& out) {
    if (n > in.size() - at) return false;
    out = in.substr(at, n);
    at += n;
    return true;
  }
};

void PutVarint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

bool Rewrite(const Descriptor* type, std::string_view in, std::string& out, bool entry);

// One record whose tag is read; copied, rewritten (a nested message) or dropped (a default in an entry).
bool Record(const Descriptor* type, Reader& r, size_t start, uint64_t tag, std::string& out, bool entry) {
  int number = static_cast<int>(tag >> 3);
  const FieldDescriptor* field = type->FindFieldByNumber(number);
  switch (tag & 7) {
    case 0: {
      uint64_t value;
      if (!r.Varint(value)) return false;
      if (entry && field && value == 0) return true;
      break;
    }
    case 1: {
      std::string_view skip;
      if (!r.Take(8, skip)) return false;
      break;
    }
    case 5: {
      std::string_view skip;
      if (!r.Take(4, skip)) return false;
      break;
    }
    case 2: {
      uint64_t length;
      std::string_view body;
      if (!r.Varint(length) || !r.Take(static_cast<size_t>(length), body)) return false;
      if (field && field->type() == FieldDescriptor::TYPE_MESSAGE &&
          (field->is_map() || ProtoWire::HoldsMaps(field->message_type()))) {
        std::string inner;
        if (!Rewrite(field->message_type(), body, inner, field->is_map())) return false;
        PutVarint(out, tag);
        PutVarint(out, inner.size());
        out += inner;
        return true;
      }
      if (entry && field && field->type() != FieldDescriptor::TYPE_MESSAGE && body.empty()) return true;
      break;
    }
    default:
      return false;  // groups never occur in these files
  }
  out.append(r.in.substr(start, r.at - start));
  return true;
}

bool Rewrite(const Descriptor* type, std::string_view in, std::string& out, bool entry) {
  Reader r{in};
  while (r.at < in.size()) {
    size_t start = r.at;
    uint64_t tag;
    if (!r.Varint(tag) || !Record(type, r, start, tag, out, entry)) return false;
  }
  return true;
}

}  // namespace

bool ProtoWire::HoldsMaps(const Descriptor* type) {
  std::unordered_set<const Descriptor*> seen;
  return HoldsMapsFrom(type, seen);
}

std::string ProtoWire::Serialize(const google::protobuf::Message& message) {
  std::string bytes = message.SerializeAsString();
  const Descriptor* type = message.GetDescriptor();
  if (!HoldsMaps(type)) return bytes;
  std::string out;
  out.reserve(bytes.size());
  return Rewrite(type, bytes, out, false) ? out : bytes;
}

}  // namespace QuenlowSDK::Network::API
