// AES-CFB128 through libcrypto, the vector from its random source.
#include "sdk/util/AESUtils.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/Application.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK {

namespace {

// Enciphers and deciphers byte arrays with AES in CFB mode, under a key fetched from a registered
// source on each call. Both directions run through Stream, which picks the cipher from the key's
// length. Encryption puts a random block and padding around the data; decryption drops the block,
// and AESDecrypt also strips the padding. A source must be set first, and again after a reset,
// which clears it.
std::function<std::string()>& keySource() {
  static std::function<std::string()> source;
  return source;
}
const bool resetHooked = (engine::Application::AddResetHook([] { keySource() = nullptr; }), true);

// Called outside the try blocks, so a missing key reaches the caller as an exception, while a key
// of the wrong length ends as a logged line and an empty result.
std::string KeyOrThrow() {
  std::string key = keySource() ? keySource()() : std::string();
  if (key.empty()) throw std::invalid_argument("AESUtils: no AES key is configured");
  return key;
}

// Sizes are in bytes: a 32-byte key selects the 256-bit cipher. Null makes Stream throw.
const EVP_CIPHER* CipherFor(size_t keySize) {
  switch (keySize) {
    case 16: return EVP_aes_128_cfb128();
    case 24: return EVP_aes_192_cfb128();
    case 32: return EVP_aes_256_cfb128();
    default: return nullptr;
  }
}

// One CFB-128 pass; the cipher state is freed on every path.
AESUtils::Bytes Stream(const std::string& key, const uint8_t* iv, const AESUtils::Bytes& input, bool encipher) {
  const EVP_CIPHER* cipher = CipherFor(key.size());
  if (!cipher) throw std::runtime_error("AESUtils: the key is " + std::to_string(key.size()) + " bytes, not 16, 24 or 32");
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // One block more than the input, as room for whatever the final call might write; the resize
  // below cuts it to the bytes really written.
  AESUtils::Bytes out(input.size() + 16);
  int written = 0, tail = 0;
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()), iv,
                        encipher ? 1 : 0) != 1 ||
      EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
    throw std::runtime_error("AESUtils: the cipher failed");
  out.resize(static_cast<size_t>(written + tail));
  return out;
}

}  // namespace

void AESUtils::SetKeySource(std::function<std::string()> source) { keySource() = std::move(source); }

std::optional<AESUtils::Bytes> AESUtils::AESEncrypt(const std::string& plainText) {
  return AESEncrypt(Bytes(plainText.begin(), plainText.end()));
}

std::optional<AESUtils::Bytes> AESUtils::AESEncrypt(const Bytes& byteArray) {
  std::string key = KeyOrThrow();
  uint8_t iv[16];
  if (RAND_bytes(iv, sizeof iv) != 1) throw std::runtime_error("AESUtils: no random bytes for the vector");
  // The stream: the vector itself, then the data, padded to whole blocks.
  size_t pad = 16 - byteArray.size() % 16;
  // Filling with the pad value first means the two copies leave the padding in place at the end.
  // Five input bytes give pad 11 and 16 + 5 + 11 = 32 bytes; sixteen give pad 16 and 48, so there
  // is always padding to remove.
  Bytes plain(sizeof iv + byteArray.size() + pad, static_cast<uint8_t>(pad));
  std::copy(iv, iv + sizeof iv, plain.begin());
  std::copy(byteArray.begin(), byteArray.end(), plain.begin() + sizeof iv);
  try {
    // The vector is also the first plain block, so its cipher block becomes the feedback for the
    // data, which is what lets AESDecryptBytes start from the cipher text alone.
    return Stream(key, iv, plain, true);
  } catch (const std::exception& e) {
    DebugUtil::Log(e.what());
    return std::nullopt;
  }
}

std::optional<AESUtils::Bytes> AESUtils::AESDecryptBytes(const Bytes& encryptedArray) {
  std::string key = KeyOrThrow();
  if (encryptedArray.size() < 16) throw std::invalid_argument("AESUtils: the cipher text is shorter than 16 bytes");
  try {
    // Thrown inside the try, so a bad length such as 40 (24 after the vector) is logged and gives
    // no result, unlike the short input above.
    if ((encryptedArray.size() - 16) % 16 != 0)
      throw std::runtime_error("AESUtils: the cipher text is not whole blocks after its vector");
    // A CFB block deciphers with the previous cipher block as feedback, so the first 16 bytes serve as the
    // vector for the rest.
    Bytes rest(encryptedArray.begin() + 16, encryptedArray.end());
    return Stream(key, encryptedArray.data(), rest, false);
  } catch (const std::exception& e) {
    DebugUtil::Log(e.what());
    return std::nullopt;
  }
}

std::optional<std::string> AESUtils::AESDecrypt(const Bytes& encryptedArray) {
  auto plain = AESDecryptBytes(encryptedArray);
  if (!plain || plain->empty()) return std::nullopt;
  uint8_t pad = plain->back();
  // The size test must come before the loop, whose start would otherwise wrap below zero. A last
  // byte of 11 requires the last 11 bytes all to be 11.
  if (pad < 1 || pad > 16 || pad > plain->size()) return std::nullopt;
  for (size_t k = plain->size() - pad; k < plain->size(); ++k)
    if ((*plain)[k] != pad) return std::nullopt;
  return std::string(plain->begin(), plain->end() - pad);
}

}  // namespace QuenlowSDK
