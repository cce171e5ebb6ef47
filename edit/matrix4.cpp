/*
 * Supplies the matrix work behind the camera: inverting, multiplying, and converting between a
 * pose and a view matrix. Both conversions go through a frame matrix whose columns are the
 * camera's axes, scaled by the eye-target distance, and the target point. The view matrix is the
 * inverse of that frame, so building a view inverts the frame and reading a pose inverts the view.
 */
#include "edit/matrix4.h"

#include <cmath>

namespace {

// `out` must be a different array from `a` and `b`, because it is written while they are still
// being read.
void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

double Length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

int InvertMatrix4(const double m[16], double dst[16]) {
  // Collects the transposed cofactors. Working in a local array lets dst be the same array as m
  // and leaves it untouched on failure.
  double inv[16];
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
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // The first row of the cofactor matrix times the first column of m gives the determinant, so no
  // further products are needed.
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Only an exact zero is refused; a tiny determinant still counts as invertible and yields very
  // large entries.
  if (det == 0.0) return 0;
  for (int i = 0; i < 16; ++i) dst[i] = inv[i] / det;
  return 1;
}

// In effect b is applied to a point first and a second. The product is gathered apart because
// every column of b is read four times before it may be overwritten.
void MultiplyMatrix4(const double a[16], double b[16]) {
  double product[16];
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[4 * k + i] * b[4 * j + k];
      product[4 * j + i] = sum;
    }
  }
  for (int i = 0; i < 16; ++i) b[i] = product[i];
}

int MakeLookAtMatrix(const double eye[3], const double target[3], const double up[3], double out[16]) {
  const double v[3] = {eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
  const double m = Length(v);
  // Written as a negated comparison so that a NaN length is refused as well as zero.
  if (!(m > 0.0)) return 0;
  const double f[3] = {v[0] / m, v[1] / m, v[2] / m};
  double x[3];
  // The right-hand axis is perpendicular to both up and the view direction; its length is 0 when
  // those are parallel.
  Cross(up, f, x);
  const double xl = Length(x);
  if (!(xl > 0.0)) return 0;
  for (double& c : x) c /= xl;
  double y[3];
  // The up axis is computed anew from the other two, so the caller's up need be neither of length
  // 1 nor perpendicular to the view.
  Cross(f, x, y);
  // Scaling the axes by the distance makes that distance the unit. With the eye at (0, 0, 100),
  // the target at the origin and up (0, 1, 0), the view divides by 100: the eye lands on (0, 0, 1)
  // and a point at x 50 on 0.5.
  const double frame[16] = {x[0] * m,  x[1] * m,  x[2] * m,  0.0,  //
                            y[0] * m,  y[1] * m,  y[2] * m,  0.0,  //
                            f[0] * m,  f[1] * m,  f[2] * m,  0.0,  //
                            target[0], target[1], target[2], 1.0};
  return InvertMatrix4(frame, out);
}

// Reads the pose off the inverted view: the last column is the target, the third leads from target
// to eye, the second is up times the distance. A singular view leaves all three outputs as they
// were, so callers check first.
void DecomposeViewMatrix(const double view[16], double eye[3], double target[3], double up[3]) {
  double frame[16];
  if (!InvertMatrix4(view, frame)) return;
  const double upLength = Length(frame + 4);
  for (int i = 0; i < 3; ++i) {
    target[i] = frame[12 + i];
    eye[i] = target[i] + frame[8 + i];
    up[i] = upLength > 0.0 ? frame[4 + i] / upLength : frame[4 + i];
  }
}
