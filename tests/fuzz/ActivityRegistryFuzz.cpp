// The server's activity reply as the registry reads it: every entry either refused with its line or usable
// (a type and a guid), and a parse of the whole list by a registry without models ends without harm.
#include "FuzzSupport.h"

#include <cstdlib>

#include "progress/activity/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  Activity::SGetResActivities reply;
  if (!reply.ParseFromArray(data, static_cast<int>(size))) return 0;
  for (int i = 0; i < reply.activities_size(); ++i) {
    const auto& entry = reply.activities(i);
    if (Activity::Model::RefuseEntry(entry, i)) continue;
    if (entry.activity_type().empty() || Activity::GuidOf(entry).empty()) std::abort();
  }
  Activity::Model::Instance()->ParseForTest(reply);
  return 0;
}
