// Where a room background's fixtures stand: its window with the curtains and their rod, its door and the
// garden's shed, in design pixels from the picture's centre, y up. The background is drawn from these. They
// stand in the middle of the back wall, as home's side entrances run down both edges of the screen.
#pragma once

#include <string>
#include <vector>

namespace artgen {

inline constexpr float kRoomFloorY = -60.0f;  // where the back wall meets the floor

struct RoomFixtures {
  const char* theme;
  float windowX, windowY;  // the window's centre
  bool curtains;  // curtains on a rod above the window
  bool door;
  float doorX;  // the door's centre across; it stands on the floor line
  bool shed;  // the garden shed around the window and the door
  float shedX;  // the shed's centre across
};

inline constexpr RoomFixtures kRoomFixtures[] = {
    {"living", -65.0f, 260.0f, true, false, 0.0f, false, 0.0f},
    {"parlour", -65.0f, 260.0f, true, false, 0.0f, false, 0.0f},
    {"kitchen", -65.0f, 260.0f, true, true, 165.0f, false, 0.0f},
    {"garden", -75.0f, 150.0f, false, true, 122.0f, true, 16.0f},
};

inline const RoomFixtures* RoomFixturesOf(const std::string& theme) {
  for (const RoomFixtures& f : kRoomFixtures)
    if (theme == f.theme) return &f;
  return nullptr;
}

inline constexpr float kDoorY = kRoomFloorY + 170.0f, kDoorHalfW = 74.0f, kDoorHalfH = 180.0f;
inline constexpr float kShedHalfW = 182.0f, kShedRoofHalfW = 200.0f, kShedTop = kRoomFloorY + 520.0f;

struct FixtureBox {
  const char* name;
  float left, bottom, right, top;
};

// Each fixture's outline, as drawn.
inline std::vector<FixtureBox> FixtureBoxes(const RoomFixtures& f) {
  const float x = f.windowX, y = f.windowY;
  std::vector<FixtureBox> out{{"window", x - 116, y - 152, x + 116, y + 134}};
  if (f.curtains) out.push_back({"curtain rod and curtains", x - 152, y - 120, x + 152, y + 157});
  if (f.door) out.push_back({"door", f.doorX - kDoorHalfW, kDoorY - kDoorHalfH, f.doorX + kDoorHalfW, kDoorY + kDoorHalfH});
  if (f.shed) out.push_back({"shed", f.shedX - kShedRoofHalfW, kRoomFloorY, f.shedX + kShedRoofHalfW, kShedTop});
  return out;
}

}  // namespace artgen
