// The native message codec, the product record form and the text helpers.
#include "sdk/plugins/Util.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "sdk/plugins/Constants.h"
#include "sdk/plugins/PluginStructs.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/DebugUtil.h"

namespace Pluvex {

namespace {
std::vector<std::string> Split(const std::string* text, char delimiter) {
  std::vector<std::string> out;
  if (!text || text->empty()) return out;
  size_t start = 0;
  while (true) {
    size_t at = text->find(delimiter, start);
    out.push_back(text->substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

int32_t ParseDecimal(const std::string& text, const char* what, const char* record = "ProductInfo") {
  size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(text, &used, 10);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || v < INT32_MIN || v > INT32_MAX)
    throw std::invalid_argument(std::string(record) + ": " + what + " \"" + text + "\" is not a whole number");
  return static_cast<int32_t>(v);
}
}  // namespace

std::vector<std::string> Util::DecodeHostMessage(const std::string* msg) {
  return Split(msg, Constants::kHostSendMessageDelimiter);
}

std::vector<std::string> Util::DecodeStructString(const std::string* str) { return Split(str, Constants::kStructDelimiter); }

std::string Util::EncodeStructString(const std::vector<std::string>* str) {
  if (!str) return "";
  QuenlowSDK::DebugUtil::Log("EncodeStructString:{0}", IEnumerableExtensions::ToStringEx(str, "struct"));
  std::string out;
  for (size_t i = 0; i < str->size(); ++i) {
    if (i) out += Constants::kStructDelimiter;
    out += (*str)[i];
  }
  auto again = DecodeStructString(&out);
  QuenlowSDK::DebugUtil::Log("After EncodeStructString:{0}", IEnumerableExtensions::ToStringEx(&again, "struct"));
  return out;
}

int32_t Util::Float01MapToInteger(float value01, int32_t a_include, int32_t b_include) {
  int32_t lo = std::min(a_include, b_include), hi = std::max(a_include, b_include);
  float span = static_cast<float>(hi - lo) * value01;
  int32_t result = lo + static_cast<int32_t>(std::ceil(span));
  return std::min(result, hi);
}

std::string Util::RemoveEmojiFromString(const std::string& text) {
  if (text.empty()) return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    // A four-byte sequence is a character outside the basic plane (two UTF-16 code units).
    if (lead >= 0xF0 && lead <= 0xF7) {
      size_t n = 1;
      while (n < 4 && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
      i += n;
      continue;
    }
    out += text[i++];
  }
  return out;
}

void ObjectPool::Shrink() {
  QuenlowSDK::DebugUtil::Log("ObjectPool.Shrink");
  for (auto* pool : m_AllPools()) pool->Shrink();
}

std::vector<IObjectPool*>& ObjectPool::m_AllPools() {
  static auto* pools = new std::vector<IObjectPool*>();
  return *pools;
}

namespace PluginStructs {

std::shared_ptr<ProductInfo> ProductInfo::Decode(const std::vector<std::string>* str, int32_t startIndex) {
  if (!str || startIndex < 0 || str->size() < static_cast<size_t>(startIndex) + 5) return nullptr;
  auto info = std::make_shared<ProductInfo>();
  size_t i = static_cast<size_t>(startIndex);
  info->productId = (*str)[i];
  info->productType = ParseDecimal((*str)[i + 1], "type");
  info->price = ParseDecimal((*str)[i + 2], "price");
  info->description = (*str)[i + 3];
  info->title = (*str)[i + 4];
  return info;
}

std::vector<ProductInfo> ProductInfo::DecodeMany(const std::vector<std::string>* str, int32_t startIndex) {
  std::vector<ProductInfo> out;
  if (!str || startIndex < 0) return out;
  for (size_t i = static_cast<size_t>(startIndex); i + 5 <= str->size(); i += 5)
    out.push_back(*Decode(str, static_cast<int32_t>(i)));
  return out;
}

std::vector<std::string> ProductInfo::Encode() const {
  return {productId, std::to_string(productType), std::to_string(price), description, title};
}

std::string UserInfo::ToString() const {
  std::string permissions;
  for (int32_t p : userPermissions) permissions += (permissions.empty() ? "" : ",") + std::to_string(p);
  return "UserInfo{userId=" + userId + ", userName=" + userName + ", status=" + std::to_string(status) +
         ", permissions=[" + permissions + "]}";
}

std::shared_ptr<UserInfo> UserInfo::Decode(const std::vector<std::string>* texts, int32_t startIndex) {
  if (!texts || texts->empty()) return nullptr;
  auto info = std::make_shared<UserInfo>();
  const size_t from = startIndex < 0 ? 0 : static_cast<size_t>(startIndex);
  auto at = [&](size_t k) -> const std::string* { return from + k < texts->size() ? &(*texts)[from + k] : nullptr; };
  if (auto* t = at(0)) info->userId = *t;
  if (auto* t = at(1)) info->userName = *t;
  if (auto* t = at(2)) info->userToken = *t;
  if (auto* t = at(3)) info->email = *t;
  if (auto* t = at(4)) info->status = ParseDecimal(*t, "status", "UserInfo");
  if (auto* t = at(5)) {
    size_t start = 0;
    while (start <= t->size()) {
      size_t comma = t->find(',', start);
      std::string part = t->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (!part.empty()) {
        try {
          info->userPermissions.push_back(ParseDecimal(part, "permission", "UserInfo"));
        } catch (const std::exception& e) {
          SDK::FormatError("UserInfo.Create ----> {0} is not a valid permission number:{1}", part, e.what());
        }
      }
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return info;
}

}  // namespace PluginStructs
}  // namespace Pluvex
