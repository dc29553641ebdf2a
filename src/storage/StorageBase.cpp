// What every save record shares: its JSON text.
#include "storage/StorageBase.h"

#include "storage/SaveJsonWriter.h"

namespace QuenlowSDK::Storage {

std::string StorageBase::JsonText(bool writeNulls) const {
  std::string text;
  SaveJsonWriter out(writeNulls ? nullptr : &text, writeNulls ? &text : nullptr);
  WriteJson(out);
  out.Finish();
  return text;
}

}  // namespace QuenlowSDK::Storage
