// The game's own types as the inspector sees them where they do not declare their members beside them: the
// framework's entry class, the room and storage managers; and the save's record classes registered by name.
#pragma once
#include "framework/utils/TypeRegistry.h"
#include "storage/StorageFieldView.h"

namespace Framework {
class Main;
}
class RoomManager;
namespace QuenlowSDK::Storage {
class StorageManager;
}

template <>
struct Reflection::Describe<Framework::Main> {
  static void Fill(TypeInfo& t);
};
template <>
struct Reflection::Describe<RoomManager> {
  static void Fill(TypeInfo& t);
};
template <>
struct Reflection::Describe<QuenlowSDK::Storage::StorageManager> {
  static void Fill(TypeInfo& t);
};
