// Ed25519 over OpenSSL's one-shot digest-sign interface.
#include "framework/utils/Ed25519.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "framework/utils/Base64.h"

namespace Framework::Ed25519 {

namespace {
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Ctx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
}  // namespace

// Signs and verifies messages with Ed25519 keys, taking and returning keys and signatures as
// Base64. Both functions check the decoded lengths before OpenSSL sees the bytes: 32 for a key, 64
// for a signature. The smart pointers free the key and context on every return. Sign answers any
// failure with nullopt, while Verify returns an empty string for a match and otherwise the reason,
// so callers must test for empty.
std::optional<std::string> Sign(std::string_view privateKeyBase64, std::string_view message) {
  std::vector<uint8_t> seed;
  if (!Base64::Decode(privateKeyBase64, seed) || seed.size() != 32) return std::nullopt;
  Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()), EVP_PKEY_free);
  Ctx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return std::nullopt;
  std::vector<uint8_t> signature(64);
  size_t size = signature.size();
  if (EVP_DigestSign(ctx.get(), signature.data(), &size, reinterpret_cast<const unsigned char*>(message.data()),
                     message.size()) != 1 || size != 64)
    return std::nullopt;
  return Base64::Encode(signature);
}

std::string Verify(std::string_view publicKeyBase64, std::string_view message, std::string_view signatureBase64) {
  std::vector<uint8_t> raw;
  if (publicKeyBase64.empty()) return "no public key is set";
  if (!Base64::Decode(publicKeyBase64, raw) || raw.size() != 32) return "the public key is not Base64 of 32 bytes";
  std::vector<uint8_t> signature;
  if (!Base64::Decode(signatureBase64, signature) || signature.size() != 64) return "the signature is not 64 bytes";
  Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()), EVP_PKEY_free);
  Ctx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // The digest argument stays null because Ed25519 does its own hashing; naming one makes the
  // initialisation fail.
  if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    return "the public key is not an Ed25519 key";
  // Only 1 means a match; zero and negative results are both refusals.
  if (EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1)
    return "the signature does not match";
  return {};
}

}  // namespace Framework::Ed25519
