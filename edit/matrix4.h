#pragma once
// 4x4 matrices of the board view's camera: 16 doubles in column-major order (row r,
// column c at index 4c + r, the order OpenGL loads). A camera pose is an eye point,
// a target point and an up vector.

// The view matrix of a camera pose: it maps the target to the origin and the eye to
// (0, 0, 1), measuring in units of the eye-target distance. 0 (and `out` untouched)
// when the pose is degenerate: eye on the target, or up along the view direction.
int MakeLookAtMatrix(const double eye[3], const double target[3], const double up[3], double out[16]);

// The camera pose of an invertible view matrix; up comes back with length 1.
void DecomposeViewMatrix(const double view[16], double eye[3], double target[3], double up[3]);

// b = a * b.
void MultiplyMatrix4(const double a[16], double b[16]);

// 1 and dst = inverse of src; 0 (dst untouched) when the determinant is exactly 0.
int InvertMatrix4(const double src[16], double dst[16]);
