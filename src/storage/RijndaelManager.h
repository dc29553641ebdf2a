// The cipher of stored values: AES-256-CBC with PKCS#7 under the build's fixed key and vector, plus Base64.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Manager.h"

namespace QuenlowSDK::Util {

using Bytes = std::vector<uint8_t>;

class RijndaelManager : public Framework::Manager<RijndaelManager> {
 public:
  // Settings file of the key and vector (Base64 members "key" and "iv"); the built-in pair
  // stands when it is missing or wrong. Neither value is ever logged.
  static constexpr const char* kSettingsPath = "Settings/StorageCipher";

  void InitImmediately() override;

  const Bytes& RijndaelKey() const { return rijndaelKey; }
  void SetRijndaelKey(Bytes key) { rijndaelKey = std::move(key); }
  const Bytes& RijndaelIV() const { return rijndaelIV; }
  void SetRijndaelIV(Bytes iv) { rijndaelIV = std::move(iv); }

  // Throw std::invalid_argument naming the missing argument ("plainText", "Key", "IV", ...);
  // deciphering throws std::runtime_error for data that is not a whole padded cipher text.
  Bytes EncryptStringToBytes(const std::string& plainText) const;
  std::string DecryptStringFromBytes(const Bytes& cipherText) const;
  Bytes EncryptBytesToBytes(const Bytes& plainBytes) const;
  Bytes DecryptBytesFromBytes(const Bytes& cipherBytes) const;

  // The stored form: UTF-8 text enciphered, then standard Base64 with padding and no line breaks.
  std::string EncryptToBase64(const std::string& plainText) const;
  // Throws std::runtime_error when the text is not Base64 or does not decipher.
  std::string DecryptFromBase64(const std::string& stored) const;

  static std::string ToBase64(const Bytes& bytes);
  // Strict: standard alphabet, length a multiple of 4, "=" only as the last one or two characters.
  static bool FromBase64(const std::string& text, Bytes& out);

 private:
  Bytes rijndaelKey;
  Bytes rijndaelIV;
};

}  // namespace QuenlowSDK::Util
