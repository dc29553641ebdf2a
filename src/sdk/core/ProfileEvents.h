// SDK events raised by the save-data manager: profile fetched, created, in conflict, replaced, resolved; native version change.
#pragma once
#include <memory>
#include <string>

#include "sdk/core/EventManager.h"

namespace QuenlowSDK::Network::API::Protocol {
// Gives each save-profile change a subject type whose fields carry its details. A hub's
// Trigger<T>() returns a copy with the current subscribers and default field values; Data fills
// that copy and returns the same object for chaining. Trigger the copy last, because listeners
// read the fields straight from it.
class Profile;
}

namespace QuenlowSDK {

// Hubs file listeners by typeid, so subscribing to the same-named class in SDKEvents does not
// subscribe to this one.
struct ProfileFetchedEvent : Subject<ProfileFetchedEvent> {
  ProfileFetchedEvent& Data() { return *this; }
};

struct ProfileCreatedEvent : Subject<ProfileCreatedEvent> {
  ProfileCreatedEvent& Data() { return *this; }
};

struct ProfileConflictEvent : Subject<ProfileConflictEvent> {
  std::shared_ptr<const Network::API::Protocol::Profile> ServerProfile;
  ProfileConflictEvent& Data(std::shared_ptr<const Network::API::Protocol::Profile> serverProfile) {
    ServerProfile = std::move(serverProfile);
    return *this;
  }
};

struct ProfileReplacedEvent : Subject<ProfileReplacedEvent> {
  bool clear = false;
  ProfileReplacedEvent& Data(bool clear_) {
    clear = clear_;
    return *this;
  }
};

struct ProfileResolvedEvent : Subject<ProfileResolvedEvent> {
  bool server = false;
  ProfileResolvedEvent& Data(bool server_) {
    server = server_;
    return *this;
  }
};

struct NativeVersionChanged : Subject<NativeVersionChanged> {
  std::string OldVersion;
  std::string NewVersion;
  NativeVersionChanged& Data(std::string oldVersion, std::string newVersion) {
    OldVersion = std::move(oldVersion);
    NewVersion = std::move(newVersion);
    return *this;
  }
};

}  // namespace QuenlowSDK
