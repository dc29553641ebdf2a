// Announcements from outside: the server's list with its player conditions, and the cache file read back.
// The first byte picks the reader; the cache reader refuses a malformed file by throwing, which its caller logs.
#include "FuzzSupport.h"

#include <exception>

#include "economy/mail/NewEventModel.h"
#include "network/proto/others.pb.h"

using namespace QuenlowSDK::Network::API::Protocol;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  const std::string text(fuzzing::Text(data + 1, size - 1));
  try {
    switch (data[0] % 3) {
      case 0: {
        SListAnnouncements reply;
        if (!reply.ParseFromString(text)) break;
        for (const auto& a : reply.announcement()) (void)NewEventModel::GetOpenState(&a);
        break;
      }
      case 1: {
        Announcement a;
        a.set_end_time(~0ull);
        a.set_player_condition(text);
        (void)NewEventModel::GetOpenState(&a);
        break;
      }
      case 2:
        for (const auto& entry : NewEventModel::ParseCache(text)) {
          (void)entry.GetTitle();
          (void)entry.GetContent();
          (void)NewEventModel::PictureFile(entry.id);
        }
        break;
    }
  } catch (const std::exception&) {
  }
  return 0;
}
