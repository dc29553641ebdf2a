// Enciphers a text file as the game's setting resources are (AES-128-ECB under the resource key, Base64):
// sealtext INPUT OUTPUT. The key comes from HALVORY_SDK_RESOURCE_KEY, else from the assets' settings file.
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/assets/Resources.h"
#include "sdk/util/EncryptDecrypt.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sealtext INPUT OUTPUT\n";
    return 2;
  }
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  if (QuenlowSDK::Asset::EncryptDecrypt::Key().empty()) {
    std::cerr << "sealtext: no resource key: set " << QuenlowSDK::Asset::EncryptDecrypt::kKeyVariable << " or "
              << QuenlowSDK::Asset::EncryptDecrypt::kSettingsPath << "\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "sealtext: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto sealed = QuenlowSDK::Asset::EncryptDecrypt::Encrypt(text.str());
  if (!sealed) {
    std::cerr << "sealtext: " << argv[1] << " is empty\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << *sealed;
  if (!out.flush()) {
    std::cerr << "sealtext: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
