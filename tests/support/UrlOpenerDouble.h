// A link opener for tests: keeps every link it is handed and opens nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine::testing {

class RecordingUrlOpener : public IUrlOpener {
 public:
  void Open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;

  // Puts a fresh double in place; the engine reset puts the desktop opener back.
  static std::shared_ptr<RecordingUrlOpener> Install() {
    auto double_ = std::make_shared<RecordingUrlOpener>();
    UrlOpener::SetOpener(double_);
    return double_;
  }
};

}  // namespace engine::testing
