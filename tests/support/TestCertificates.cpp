// Certificates for loopback TLS: an EC authority and a leaf with the address 127.0.0.1, a day long.
#include "support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace engine::testing {

namespace {

// Builds two P-256 key pairs in memory, a self-signed authority and a server certificate signed by
// it, then writes both certificates and the server's key as PEM files and returns their paths.
// Each certificate gets its issuer and extensions before it is signed, because the signature
// covers them. The authority's private key is not written out, so nothing more can be signed with
// it after the call.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // "hash" is computed from the subject's public key and "keyid" is copied from the issuer, so
  // both certificates must be in the context; a self-signed one is passed as both.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) throw std::runtime_error("test certificate extension refused");
  // -1 appends. The certificate takes its own copy, which is why the extension is freed here.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

X509* NewCertificate(EVP_PKEY* key, const char* commonName, long serial) {
  X509* cert = X509_new();
  // The field counts from zero: 2 means X.509 v3, the version that carries extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  // Starting an hour back tolerates a small clock difference; the window is 25 hours in all.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  return cert;
}

template <typename Write>
void WriteFile(const std::string& path, Write write) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || !write(f)) throw std::runtime_error("could not write " + path);
  std::fclose(f);
}

}  // namespace

TestCertificates MakeTestCertificates(const std::string& folder) {
  EVP_PKEY* caKey = EVP_EC_gen("P-256");
  EVP_PKEY* serverKey = EVP_EC_gen("P-256");
  X509* ca = NewCertificate(caKey, "Loopback Test Authority", 1);
  X509_set_issuer_name(ca, X509_get_subject_name(ca));
  AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
  // Must come before the server's "keyid" extension, which copies this identifier.
  AddExtension(ca, ca, NID_subject_key_identifier, "hash");
  X509_sign(ca, caKey, EVP_sha256());

  X509* server = NewCertificate(serverKey, "127.0.0.1", 2);
  X509_set_issuer_name(server, X509_get_subject_name(ca));
  AddExtension(server, ca, NID_basic_constraints, "critical,CA:FALSE");
  // A client connecting by address matches this IP entry; a DNS entry with the same text would not
  // do.
  AddExtension(server, ca, NID_subject_alt_name, "IP:127.0.0.1");
  AddExtension(server, ca, NID_ext_key_usage, "serverAuth");
  AddExtension(server, ca, NID_authority_key_identifier, "keyid");
  X509_sign(server, caKey, EVP_sha256());

  TestCertificates files{folder + "/authority.pem", folder + "/server.pem", folder + "/server.key"};
  WriteFile(files.authorityPem, [&](std::FILE* f) { return PEM_write_X509(f, ca) == 1; });
  WriteFile(files.serverCertPem, [&](std::FILE* f) { return PEM_write_X509(f, server) == 1; });
  WriteFile(files.serverKeyPem, [&](std::FILE* f) {
    // With no cipher the key is stored unencrypted, so loading it needs no passphrase.
    return PEM_write_PrivateKey(f, serverKey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  });
  X509_free(server);
  X509_free(ca);
  EVP_PKEY_free(serverKey);
  EVP_PKEY_free(caKey);
  return files;
}

}  // namespace engine::testing
