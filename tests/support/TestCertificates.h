// A certificate authority and a server certificate for 127.0.0.1, made fresh for a test run, as PEM files.
#pragma once
#include <string>

namespace engine::testing {

struct TestCertificates {
  std::string authorityPem;  // the authority's certificate: what a client adds to trust the server
  std::string serverCertPem, serverKeyPem;
};

// Writes the three files into the folder (which must exist).
TestCertificates MakeTestCertificates(const std::string& folder);

}  // namespace engine::testing
