// A deep link's query and address as the linking source hands them over: parsed, masked, raised and stored
// without a fault.
#include "FuzzSupport.h"

#include "sdk/plugins/DeepLinkPlugin.h"
#include "sdk/plugins/PluginOutbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  const std::string text(fuzzing::Text(data, size));
  size_t cut = text.find('#');
  Pluvex::LinkActivation activation;
  activation.rawQueryString = text.substr(0, cut);
  activation.url = cut == std::string::npos ? text : text.substr(cut + 1);
  Pluvex::DeepLinkPlugin::Instance()->Instance_LinkActivated(activation);
  Pluvex::PluginOutbox::MaskQuery(text);
  return 0;
}
