// SHA-1 and Base64 through OpenSSL.
#include "framework/utils/Sha1.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace {
// Hashes the raw bytes of a text and spells the digest out. Both public methods fill a local
// buffer through Digest and differ only in the encoding.
void Digest(const std::string& text, unsigned char (&out)[SHA_DIGEST_LENGTH]) {
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out);
}
}  // namespace

std::string Sha1::Hash(const std::string& text) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  Digest(text, digest);
  // Base64 writes 4 characters per started group of 3 bytes: (20 + 2) / 3 = 7 groups, plus one
  // byte for the terminating zero, which n does not count.
  unsigned char encoded[4 * ((SHA_DIGEST_LENGTH + 2) / 3) + 1];
  int n = EVP_EncodeBlock(encoded, digest, SHA_DIGEST_LENGTH);
  return std::string(reinterpret_cast<char*>(encoded), static_cast<size_t>(n));
}

std::string Sha1::HashEx(const std::string& text) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  Digest(text, digest);
  static const char* const hex = "0123456789abcdef";
  std::string out;
  out.reserve(2 * SHA_DIGEST_LENGTH);
  for (unsigned char b : digest) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}
