/*
 * Checks building, splitting, inverting and multiplying matrices by what they do to points. Apply
 * works out the product itself, so the expected positions don't lean on the code under test.
 * Success is reported as 1 and a refusal as 0.
 */
#include "edit/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectPoint(const double* actual, double x, double y, double z) {
  EXPECT_NEAR(actual[0], x, 1e-9);
  EXPECT_NEAR(actual[1], y, 1e-9);
  EXPECT_NEAR(actual[2], z, 1e-9);
}

// The matrix applied to a point (w = 1).
void Apply(const double m[16], const double p[3], double out[3]) {
  // The fourth row is left out and nothing is divided by w, so this suits matrices whose last row
  // is 0 0 0 1.
  for (int r = 0; r < 3; ++r) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
}

}  // namespace

TEST(Matrix4, LookAtMapsTargetToOriginAndEyeToUnitZ) {
  const double eye[3] = {-70, -70, 70}, target[3] = {75, 50, 0}, up[3] = {0, 0, 1};
  double view[16];
  ASSERT_EQ(MakeLookAtMatrix(eye, target, up, view), 1);
  double p[3];
  Apply(view, target, p);
  ExpectPoint(p, 0, 0, 0);
  Apply(view, eye, p);
  // The view scales as well as turns: the eye is about 200.8 from the target, and that length
  // becomes 1.
  ExpectPoint(p, 0, 0, 1);

  double e[3], t[3], u[3];
  DecomposeViewMatrix(view, e, t, u);
  ExpectPoint(e, -70, -70, 70);
  ExpectPoint(t, 75, 50, 0);
  // The up vector comes back normalised and perpendicular to the view direction.
  EXPECT_NEAR(std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]), 1.0, 1e-12);
  EXPECT_GT(u[2], 0.0);
}

TEST(Matrix4, DegeneratePosesAndSingularMatricesAreRefused) {
  const double p[3] = {1, 2, 3}, up[3] = {0, 0, 1}, along[3] = {0, 0, 5}, above[3] = {1, 2, 9};
  double out[16] = {42};
  EXPECT_EQ(MakeLookAtMatrix(p, p, up, out), 0);
  // The view direction is (0, 0, -6), parallel to the up vector, which leaves the roll undefined.
  EXPECT_EQ(MakeLookAtMatrix(above, p, along, out), 0);
  EXPECT_EQ(out[0], 42);

  // The second column is twice the first, so the determinant is 0.
  const double singular[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1};
  double dst[16];
  for (double& d : dst) d = 7;
  EXPECT_EQ(InvertMatrix4(singular, dst), 0);
  for (double d : dst) EXPECT_EQ(d, 7);
}

TEST(Matrix4, MultiplyAndInvertAgree) {
  const double a[16] = {2, 0, 0, 0, 1, 3, 0, 0, 0, 1, 4, 0, 5, 6, 7, 1};
  double inverse[16];
  ASSERT_EQ(InvertMatrix4(a, inverse), 1);
  MultiplyMatrix4(a, inverse);  // inverse = a * a^-1
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(inverse[i], (i % 5 == 0) ? 1.0 : 0.0, 1e-12) << i;
  // Column-major: a translation in elements 12..14 moves points.
  const double origin[3] = {0, 0, 0};
  double q[3];
  Apply(a, origin, q);
  ExpectPoint(q, 5, 6, 7);
}
