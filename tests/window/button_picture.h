#pragma once
// Whether an image button of the strip shows its picture whole, read back from the
// display server: the ink on the button's face (what differs from the face's colour)
// keeps off the button's edge, and its outline has the proportions of the ink of the
// picture itself laid on that face.
#include <string>

class CWndButtonPush;

// Empty when `button`, with the pointer elsewhere, shows the picture resource
// `picture` ("buttons/4102.png") whole; otherwise what the screen shows instead.
std::string PictureNotWhole(const CWndButtonPush& button, const std::string& picture);
