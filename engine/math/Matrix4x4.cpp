// Matrix construction, products, inversion and projections.
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

namespace {
// Column-major order, matching the declaration order of the fields.
constexpr float Matrix4x4::*kFields[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

// Passes a valid index straight through, so the operator[] overloads cannot read past the 16
// entries of kFields.
int CheckedIndex(int index) {
  if (index < 0 || index >= 16) detail::ThrowIndexOutOfRange("Invalid matrix index!");
  return index;
}
// Row and column are tested apart because a bad pair can still add up to a valid index: row 5,
// column 0 would give 5, which is m11. The valid pair (2, 3) gives 2 + 3 * 4 = 14, the slot of
// m23.
int CheckedIndex(int row, int column) {
  if (row < 0 || row >= 4 || column < 0 || column >= 4) detail::ThrowIndexOutOfRange("Invalid matrix index!");
  return row + column * 4;
}
}  // namespace

float Matrix4x4::operator[](int index) const { return this->*kFields[CheckedIndex(index)]; }
float& Matrix4x4::operator[](int index) { return this->*kFields[CheckedIndex(index)]; }
float Matrix4x4::operator()(int row, int column) const { return this->*kFields[CheckedIndex(row, column)]; }
float& Matrix4x4::operator()(int row, int column) { return this->*kFields[CheckedIndex(row, column)]; }

// The range test comes first so that a bad index is reported as a column error; operator() would
// otherwise throw its general matrix message.
Vector4 Matrix4x4::GetColumn(int index) const {
  if (index < 0 || index >= 4) detail::ThrowIndexOutOfRange("Invalid column index!");
  const Matrix4x4& m = *this;
  return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
  if (index < 0 || index >= 4) detail::ThrowIndexOutOfRange("Invalid row index!");
  const Matrix4x4& m = *this;
  return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

void Matrix4x4::SetColumn(int index, Vector4 c) {
  if (index < 0 || index >= 4) detail::ThrowIndexOutOfRange("Invalid column index!");
  for (int r = 0; r < 4; ++r) (*this)(r, index) = c[r];
}

void Matrix4x4::SetRow(int index, Vector4 row) {
  if (index < 0 || index >= 4) detail::ThrowIndexOutOfRange("Invalid row index!");
  for (int c = 0; c < 4; ++c) (*this)(index, c) = row[c];
}

// Equals Translate(pos) * Rotate(rot) * Scale(scale) without the two products, since scaling from
// the right only multiplies the first three columns. A point is scaled, turned, then moved: with
// pos (5, 0, 0), no rotation and scale 2, (1, 0, 0) lands on (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
  Matrix4x4 m = Rotate(rot);
  m.m00 *= scale.x; m.m10 *= scale.x; m.m20 *= scale.x;
  m.m01 *= scale.y; m.m11 *= scale.y; m.m21 *= scale.y;
  m.m02 *= scale.z; m.m12 *= scale.z; m.m22 *= scale.z;
  m.m03 = pos.x; m.m13 = pos.y; m.m23 = pos.z;
  return m;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
  Matrix4x4 m = identity();
  m.m03 = v.x;
  m.m13 = v.y;
  m.m23 = v.z;
  return m;
}

// Expects a unit quaternion, as nothing here normalises it. A quarter turn about z, (0, 0, 0.707,
// 0.707), gives zz = 1 and wz = 1, so m00 = 0 and m10 = 1: the x axis turns onto y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 m;
  m.m00 = 1.0f - (yy + zz); m.m01 = xy - wz;          m.m02 = xz + wy;
  m.m10 = xy + wz;          m.m11 = 1.0f - (xx + zz); m.m12 = yz - wx;
  m.m20 = xz - wy;          m.m21 = yz + wx;          m.m22 = 1.0f - (xx + yy);
  // The default matrix is all zeros, so w passes through unchanged only once this is set.
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
  Matrix4x4 m;
  m.m00 = v.x;
  m.m11 = v.y;
  m.m22 = v.z;
  m.m33 = 1.0f;
  return m;
}

// With column vectors the right-hand matrix acts first. Building the result in r leaves both
// operands intact, so m = a * m works.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
  return r;
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
          m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
          m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int c = 0; c < 4; ++c)
    if (a.GetColumn(c) != b.GetColumn(c)) return false;
  return true;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
  return t;
}

namespace {
// Cofactor expansion in double so that near-singular float matrices keep their precision.
struct Cofactors {
  // Transposed cofactors, indexed column-major like Matrix4x4 and not yet divided by det.
  double inv[16];
  double det;
};

Cofactors Expand(const Matrix4x4& mat) {
  double m[16];
  for (int i = 0; i < 16; ++i) m[i] = mat[i];
  Cofactors c;
  double* inv = c.inv;
  // Each entry is a signed 3x3 determinant that leaves out one row and one column, negated when
  // row + column is odd. inv[0] leaves out row 0 and column 0; for a scale of (2, 4, 5) it is 4 *
  // 5 * 1 = 20.
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands along the first column, reusing four cofactors. The scale (2, 4, 5) gives 2 * 20 = 40,
  // and inverse() then gets m00 = 20 / 40 = 0.5.
  c.det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  return c;
}
}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(Expand(*this).det); }

Matrix4x4 Matrix4x4::inverse() const {
  Cofactors c = Expand(*this);
  // Only an exact zero counts as singular, so a nearly singular matrix still yields an inverse,
  // with large entries. The finite test catches NaN or infinite fields; finite floats cannot
  // overflow the double determinant.
  if (c.det == 0.0 || !std::isfinite(c.det)) return zero();
  Matrix4x4 r;
  double invDet = 1.0 / c.det;
  for (int i = 0; i < 16; ++i) r[i] = static_cast<float>(c.inv[i] * invDet);
  return r;
}

// Compares exactly, unlike operator==, so rounding left over from a product can make this false.
bool Matrix4x4::isIdentity() const {
  const Matrix4x4 id = identity();
  for (int i = 0; i < 16; ++i)
    if ((*this)[i] != id[i]) return false;
  return true;
}

// Reads just the z and y columns. LookRotation normalises the directions it builds, so their
// lengths drop out.
Quaternion Matrix4x4::rotation() const {
  return Quaternion::LookRotation(Vector3(m02, m12, m22), Vector3(m01, m11, m21));
}

Vector3 Matrix4x4::lossyScale() const {
  // The scale left once the rotation is taken out: a mirrored x axis reads as a negative x scale.
  Quaternion r = rotation();
  // Projecting each column on its rotated axis keeps the sign. A scale of (2, 3, -4) without
  // rotation reads back as (-2, 3, 4): the flipped z column makes rotation() a half turn about y,
  // which moves the mirror to x.
  return {Vector3::Dot(r * Vector3::right(), Vector3(m00, m10, m20)),
          Vector3::Dot(r * Vector3::up(), Vector3(m01, m11, m21)),
          Vector3::Dot(r * Vector3::forward(), Vector3(m02, m12, m22))};
}

// w must not be 0. With a Perspective matrix w is -p.z, so a point at z = -10 is divided by 10;
// with an affine matrix w is 1 and MultiplyPoint3x4 gives the same result for less work.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector3 r{m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
  float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
  return r * (1.0f / w);
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
          m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

// The two limits of each pair must differ, as their difference is a divisor. With left 0 and right
// 10, m00 = 0.2 and m03 = -1, so x = 0 maps to -1 and x = 10 to 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 m = identity();
  m.m00 = 2.0f / (right - left);
  m.m11 = 2.0f / (top - bottom);
  m.m22 = -2.0f / (zFar - zNear);
  m.m03 = -(right + left) / (right - left);
  m.m13 = -(top + bottom) / (top - bottom);
  m.m23 = -(zFar + zNear) / (zFar - zNear);
  return m;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  float cotangent = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  float deltaZ = zNear - zFar;
  Matrix4x4 m;
  m.m00 = cotangent / aspect;
  m.m11 = cotangent;
  m.m22 = (zFar + zNear) / deltaZ;
  m.m23 = 2.0f * zNear * zFar / deltaZ;
  // Copies -z into w for the later divide, while m33 stays 0. With zNear 1 and zFar 3, m22 = -2
  // and m23 = -3, so z = -1 gives (2 - 3) / 1 = -1 and z = -3 gives (6 - 3) / 3 = 1.
  m.m32 = -1.0f;
  return m;
}

// When from equals to, LookRotation gets a zero forward and returns identity, leaving a pure
// translation.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

}  // namespace engine
