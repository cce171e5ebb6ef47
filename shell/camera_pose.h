#pragma once
// A camera pose of the board view (eye, target and up in model millimetres) and the
// standard poses the view, the batch export and the report's pictures start from.

struct CameraPose {
  double eye[3] = {0, 0, 20};
  double target[3] = {0, 0, 0};
  double up[3] = {0, 1, 0};
};
bool operator==(const CameraPose& a, const CameraPose& b);

// Top view of a W x H board: eye (W/2, H/2, 0.6 W) over its centre, up along +y.
CameraPose StandardTopPose(double boardW, double boardH);
// The same from below (eye at z = -0.6 W), as the batch export's fourth picture.
CameraPose StandardBottomPose(double boardW, double boardH);
// Where the 3-D preview flies to: target at the board centre, eye 70 mm back along
// -x and -y and 70 mm up, z up.
CameraPose PreviewPose(double boardW, double boardH);
