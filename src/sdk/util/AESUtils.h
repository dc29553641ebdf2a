// AES-CFB128 with a fresh random vector carried enciphered in front of the data, under the configured key
// (16, 24 or 32 bytes); no message authentication.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QuenlowSDK {

class AESUtils {
 public:
  using Bytes = std::vector<uint8_t>;
  // Where the key comes from (the build settings'); read afresh at each call. Unset, every call fails.
  static void SetKeySource(std::function<std::string()> source);

  static std::optional<Bytes> AESEncrypt(const std::string& plainText);
  // 16 + 16 x (n / 16 + 1) bytes for n input bytes; none on a cipher failure (a key of another length).
  static std::optional<Bytes> AESEncrypt(const Bytes& byteArray);
  // The deciphered bytes with their padding; none on a cipher failure. Throws std::invalid_argument for
  // input shorter than 16 bytes or an unset key.
  static std::optional<Bytes> AESDecryptBytes(const Bytes& encryptedArray);
  // The deciphered UTF-8 text without its padding; none on a cipher failure or when the padding does not
  // check (1 to 16 trailing bytes, each equal to their count).
  static std::optional<std::string> AESDecrypt(const Bytes& encryptedArray);
};

}  // namespace QuenlowSDK
