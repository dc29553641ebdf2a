// RC4 over whole messages, a fresh state per call: the byte form for server bodies, and a text form (UTF-16
// little-endian text, Base64 cipher text) for other users.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QuenlowSDK {

class RC4 {
 public:
  using Bytes = std::vector<uint8_t>;
  // Both throw std::invalid_argument for an empty key (no keystream can be scheduled from it).
  static Bytes Encrypt(const Bytes& key, const Bytes& data);
  static Bytes Decrypt(const Bytes& key, const Bytes& data) { return Encrypt(key, data); }
  // `key` and `data` as UTF-16 little-endian bytes; the result is Base64. Throws std::invalid_argument for
  // an empty key or text that is not UTF-8.
  static std::string Encrypt(std::string_view key, std::string_view data);
  // `data` is Base64; the deciphered bytes read as UTF-16 little-endian text (a broken unit reads as
  // U+FFFD). Throws std::invalid_argument for an empty key or data that is not Base64.
  static std::string Decrypt(std::string_view key, std::string_view data);

 private:
  static std::array<uint8_t, 256> EncryptInitalize(const Bytes& key);
  static void EncryptOutput(std::array<uint8_t, 256>& s, const Bytes& data, Bytes& out);
  static void Swap(std::array<uint8_t, 256>& s, int i, int j);
};

}  // namespace QuenlowSDK
