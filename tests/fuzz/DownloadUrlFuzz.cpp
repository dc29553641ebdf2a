// The download queue's address check and the picture file name made from an address: any text without a fault.
#include "FuzzSupport.h"

#include "sdk/plugins/CustomDownloadSubsystem.h"
#include "sdk/plugins/OnlineImgManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  const std::string text(fuzzing::Text(data, size));
  CustomDownloadSubsystem::IsDownloadableUrl(text);
  OnlineImgManager::ImagePath(text);
  return 0;
}
