// Stream output for the maths types.
#include "engine/math/MathPrint.h"

#include <fmt/format.h>

#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace engine {

// Prints each maths type by formatting its fields with fmt and sending the text to the stream, so
// the stream's precision setting does not change the numbers. The matrix instead writes its rows
// one at a time through the stream operator of the row type.
std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << fmt::format("({}, {})", v.x, v.y); }
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << fmt::format("({}, {}, {})", v.x, v.y, v.z);
}
std::ostream& operator<<(std::ostream& os, const Vector4& v) {
  return os << fmt::format("({}, {}, {}, {})", v.x, v.y, v.z, v.w);
}
std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << fmt::format("({}, {}, {}, {})", q.x, q.y, q.z, q.w);
}
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
  for (int r = 0; r < 4; ++r) {
    // Written before each row but the first, so no separator trails.
    if (r > 0) os << "; ";
    os << m.GetRow(r);
  }
  return os;
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << fmt::format("(x:{}, y:{}, width:{}, height:{})", r.x, r.y, r.width, r.height);
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << fmt::format("RGBA({}, {}, {}, {})", c.r, c.g, c.b, c.a);
}
std::ostream& operator<<(std::ostream& os, const Color32& c) {
  // Unary plus promotes each byte to int, so the channels are formatted as numbers: RGBA(255, 0,
  // 0, 255).
  return os << fmt::format("RGBA({}, {}, {}, {})", +c.r, +c.g, +c.b, +c.a);
}

}  // namespace engine
