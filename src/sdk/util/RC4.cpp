// RC4: the key schedule, the keystream, and the UTF-16 and Base64 text forms.
#include "sdk/util/RC4.h"

#include <stdexcept>

#include "framework/utils/Base64.h"
#include "framework/utils/Utf8.h"

namespace QuenlowSDK {

namespace {

// Enciphers bytes with a keystream made from the key, and wraps that for text. The text forms turn
// key and data into UTF-16 little-endian bytes, run the byte form, and carry the cipher text as
// Base64; deciphering takes the same steps backwards. EncryptInitalize must prepare the state
// before EncryptOutput uses it.
RC4::Bytes Utf16Le(std::string_view text) {
  std::u32string points;
  if (!Framework::DecodeUtf8(text, points)) throw std::invalid_argument("RC4: the text is not UTF-8");
  RC4::Bytes out;
  out.reserve(points.size() * 2);
  auto unit = [&out](uint32_t u) {
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
  };
  for (char32_t cp : points) {
    if (cp < 0x10000) {
      unit(cp);
    } else {
      // Splits the remaining 20 bits into two surrogates: U+1F600 leaves 0xF600, whose upper part
      // 0x3D gives 0xD83D and whose lower part 0x200 gives 0xDE00.
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    }
  }
  return out;
}

std::string FromUtf16Le(const RC4::Bytes& bytes) {
  std::string out;
  // An odd last byte is no unit; it becomes one U+FFFD after the loop.
  size_t units = bytes.size() / 2;
  auto unitAt = [&bytes](size_t k) { return static_cast<uint32_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8)); };
  for (size_t k = 0; k < units; ++k) {
    uint32_t u = unitAt(k);
    // The test of `k + 1` must come before the reads of the next unit, which would otherwise run
    // past the end.
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units && unitAt(k + 1) >= 0xDC00 && unitAt(k + 1) <= 0xDFFF) {
      Framework::AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (unitAt(k + 1) - 0xDC00), out);
      // The low surrogate has been used up with the high one.
      ++k;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      Framework::AppendUtf8(0xFFFD, out);
    } else {
      Framework::AppendUtf8(u, out);
    }
  }
  if (bytes.size() % 2) Framework::AppendUtf8(0xFFFD, out);
  return out;
}

}  // namespace

void RC4::Swap(std::array<uint8_t, 256>& s, int i, int j) { std::swap(s[i], s[j]); }

// Starts from 0 to 255 in order and only swaps, so `s` keeps holding each byte value exactly once.
std::array<uint8_t, 256> RC4::EncryptInitalize(const Bytes& key) {
  if (key.empty()) throw std::invalid_argument("RC4: the key is empty");
  std::array<uint8_t, 256> s;
  for (int k = 0; k < 256; ++k) s[k] = static_cast<uint8_t>(k);
  for (int i = 0, j = 0; i < 256; ++i) {
    // The key repeats when shorter than 256 bytes. With key bytes 1, 2: `j` is 0+0+1 = 1, the swap
    // puts 0 at index 1, then `j` is 1+0+2 = 3.
    j = (j + s[i] + key[i % key.size()]) & 0xFF;
    Swap(s, i, j);
  }
  return s;
}

// Changes `s` while `i` and `j` start at 0 on every call, so a second call with the same state
// does not continue the stream; a message has to go through in one piece.
void RC4::EncryptOutput(std::array<uint8_t, 256>& s, const Bytes& data, Bytes& out) {
  out.resize(data.size());
  int i = 0, j = 0;
  for (size_t k = 0; k < data.size(); ++k) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    Swap(s, i, j);
    // The index is read after the swap. Since XOR undoes itself, the same run also deciphers.
    out[k] = data[k] ^ s[(s[i] + s[j]) & 0xFF];
  }
}

RC4::Bytes RC4::Encrypt(const Bytes& key, const Bytes& data) {
  auto s = EncryptInitalize(key);
  Bytes out;
  EncryptOutput(s, data, out);
  return out;
}

std::string RC4::Encrypt(std::string_view key, std::string_view data) {
  return Framework::Base64::Encode(Encrypt(Utf16Le(key), Utf16Le(data)));
}

// The key must go through the same UTF-16 conversion as in Encrypt, or the keystream would differ.
std::string RC4::Decrypt(std::string_view key, std::string_view data) {
  Bytes cipher;
  if (!Framework::Base64::Decode(data, cipher)) throw std::invalid_argument("RC4: the data is not Base64");
  return FromUtf16Le(Decrypt(Utf16Le(key), cipher));
}

}  // namespace QuenlowSDK
