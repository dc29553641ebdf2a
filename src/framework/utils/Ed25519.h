// Ed25519 signatures (OpenSSL) over byte strings, with keys as Base64 of their 32 raw bytes.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Framework::Ed25519 {

// Base64 of the 64-byte signature of `message` under the private key (Base64 of its 32-byte seed); none when
// the key does not read.
std::optional<std::string> Sign(std::string_view privateKeyBase64, std::string_view message);
// Why the signature (Base64) does not hold for `message` under the public key; empty when it holds.
std::string Verify(std::string_view publicKeyBase64, std::string_view message, std::string_view signatureBase64);

}  // namespace Framework::Ed25519
