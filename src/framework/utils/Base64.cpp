// Base64: encoded by table, decoded through libcrypto's block coder after a strict check of the text.
#include "framework/utils/Base64.h"

#include <openssl/evp.h>

#include <bit>
#include <cstring>

namespace Framework::Base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit group: a whole save is encoded at two lookups per three bytes.
struct Pairs {
  char text[4096][2];
  constexpr Pairs() : text() {
    for (int i = 0; i < 4096; ++i) {
      text[i][0] = kAlphabet[i >> 6];
      text[i][1] = kAlphabet[i & 63];
    }
  }
};
constexpr Pairs kPairs;

}  // namespace

std::string Encode(const uint8_t* data, size_t size) {
  std::string out(4 * ((size + 2) / 3), '\0');
  char* o = out.data();
  size_t i = 0;
  // Six bytes to eight characters a step: one word read, four pairs looked up, one word written.
  for (; i + 8 <= size; i += 6, o += 8) {
    uint64_t w;
    std::memcpy(&w, data + i, 8);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);  // the first byte highest
    uint16_t pairs[4];
    std::memcpy(&pairs[0], kPairs.text[(w >> 52) & 4095], 2);
    std::memcpy(&pairs[1], kPairs.text[(w >> 40) & 4095], 2);
    std::memcpy(&pairs[2], kPairs.text[(w >> 28) & 4095], 2);
    std::memcpy(&pairs[3], kPairs.text[(w >> 16) & 4095], 2);
    std::memcpy(o, pairs, 8);
  }
  for (; i + 3 <= size; i += 3, o += 4) {
    const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    std::memcpy(o, kPairs.text[v >> 12], 2);
    std::memcpy(o + 2, kPairs.text[v & 4095], 2);
  }
  if (const size_t left = size - i; left > 0) {
    const uint32_t v = (uint32_t{data[i]} << 16) | (left == 2 ? uint32_t{data[i + 1]} << 8 : 0u);
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    o[3] = '=';
  }
  return out;
}

bool Decode(std::string_view text, std::vector<uint8_t>& out) {
  if (text.size() % 4 != 0) return false;
  size_t pad = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (c == '=') {
      if (i + 2 < text.size()) return false;
      ++pad;
    } else if (!alpha || pad > 0) {
      return false;
    }
  }
  out.assign(text.size() / 4 * 3, 0);
  if (text.empty()) return true;
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return false;
  out.resize(static_cast<size_t>(n) - pad);
  return true;
}

}  // namespace Framework::Base64
