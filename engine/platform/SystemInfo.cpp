// Machine facts from the operating system.
#include "engine/platform/SystemInfo.h"

#include <openssl/evp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/Application.h"

namespace engine::SystemInfo {

namespace {

// Collects facts about the machine from /proc, /sys, /etc and system calls into one object, built
// when an accessor is first called and kept until the program exits. The accessors that return
// references point into that object, so they cost nothing after the first call and later changes
// of the machine do not show. The id also mixes in the application's identifier as it is at that
// first call. The language stands apart: it is read from the environment on each call.
std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  char byte[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", digest[i]);
    hex += byte;
  }
  return hex;
}

struct Facts {
  std::string id, os, model, processor;
  int64_t memoryMb = 0;
  int32_t processorMHz = 0;
  Facts() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; processor.empty() && std::getline(cpuinfo, line);) {
      auto colon = line.find(':');
      // The value starts two past the colon, after the blank: in "model name\t: X" the colon is at
      // 11 and the value at 13. The length test keeps substr from throwing on a line that ends at
      // its colon.
      if (line.rfind("model name", 0) == 0 && colon != std::string::npos && colon + 2 <= line.size())
        processor = line.substr(colon + 2);
    }
    // The processor's top speed (the current one falls while idle); kHz in the file.
    std::ifstream maxFreq("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    long long kHz = 0;
    if (maxFreq >> kHz && kHz > 0) processorMHz = static_cast<int32_t>(kHz / 1000);
    utsname u{};
    if (uname(&u) == 0) {
      os = std::string(u.sysname) + " " + u.release;
      model = u.machine;
    }
    std::string machineId;
    std::ifstream file("/etc/machine-id");
    std::getline(file, machineId);
    if (machineId.empty()) machineId = std::to_string(gethostid());
    // The raw machine id is private to the machine: hand out an app-specific digest of it.
    id = Sha256Hex(machineId + ":" + Application::identifier()).substr(0, 32);
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying: 4194304 pages of 4096 bytes give 16384.
    if (pages > 0 && size > 0) memoryMb = static_cast<int64_t>(pages) * size / (1024 * 1024);
  }
};

const Facts& facts() {
  static const Facts f;
  return f;
}

}  // namespace

const std::string& deviceUniqueIdentifier() { return facts().id; }
const std::string& operatingSystem() { return facts().os; }
const std::string& deviceModel() { return facts().model; }
int64_t systemMemorySize() { return facts().memoryMb; }
const std::string& processorType() { return facts().processor; }
int32_t processorFrequency() { return facts().processorMHz; }

std::string systemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    // A value that is not empty has two readable bytes, counting its terminator, so "C" is read
    // within bounds and matches no language.
    std::string code(v, 2);
    if (code == "de") return "German";
    if (code == "fr") return "French";
    if (code == "es") return "Spanish";
    if (code == "it") return "Italian";
    if (code == "pt") return "Portuguese";
    if (code == "ru") return "Russian";
    if (code == "ja") return "Japanese";
    if (code == "ko") return "Korean";
    if (code == "zh") return "Chinese";
    // The first variable that is set decides, even when its language is not listed: LC_ALL=C with
    // LANG=de_DE gives English.
    break;
  }
  return "English";
}

}  // namespace engine::SystemInfo
