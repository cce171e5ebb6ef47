/*
 * Compares camera poses component by component with no tolerance, and builds fixed poses from the
 * board's width and height; the top and bottom views set their eye distance by the width alone.
 */
#include "shell/camera_pose.h"

bool operator==(const CameraPose& a, const CameraPose& b) {
  for (int i = 0; i < 3; ++i) {
    if (a.eye[i] != b.eye[i] || a.target[i] != b.target[i] || a.up[i] != b.up[i]) return false;
  }
  return true;
}

CameraPose StandardTopPose(double boardW, double boardH) {
  CameraPose p;
  p.target[0] = boardW / 2, p.target[1] = boardH / 2, p.target[2] = 0;
  p.eye[0] = boardW / 2, p.eye[1] = boardH / 2, p.eye[2] = 0.6 * boardW;
  p.up[0] = 0, p.up[1] = 1, p.up[2] = 0;
  return p;
}

CameraPose StandardBottomPose(double boardW, double boardH) {
  CameraPose p = StandardTopPose(boardW, boardH);
  // Only the eye's height differs from the top pose: 60 becomes -60 for a board 100 wide.
  p.eye[2] = -0.6 * boardW;
  return p;
}

CameraPose PreviewPose(double boardW, double boardH) {
  CameraPose p;
  p.target[0] = boardW * 0.5, p.target[1] = boardH * 0.5, p.target[2] = 0;
  p.eye[0] = p.target[0] - 70, p.eye[1] = p.target[1] - 70, p.eye[2] = 70;
  p.up[0] = 0, p.up[1] = 0, p.up[2] = 1;
  return p;
}
