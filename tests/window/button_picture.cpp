#include "tests/window/button_picture.h"

#include <wx/image.h>

#include <algorithm>
#include <cstdlib>

#include "gui/widgets/draw_helpers.h"
#include "gui/widgets/image_button.h"
#include "tests/gui/screen_pixels.h"

namespace {

// Ink: a channel more than this far from the face's (the disabled pictures are faint
// greys, some 30 from it).
constexpr int kInk = 16;

struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < left; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

bool IsInk(const unsigned char* rgb, const unsigned char* face) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(rgb[c] - face[c]) > kInk) return true;
  return false;
}

// The box of the ink of an RGB image on `face`.
InkBox InkOf(const wxImage& image, const unsigned char* face) {
  InkBox box;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (!IsInk(image.GetData() + 3 * (y * image.GetWidth() + x), face)) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// The picture laid on the face as the button's painter does, with its alpha.
wxImage OnFace(const wxImage& picture, const unsigned char* face) {
  wxImage laid(picture.GetWidth(), picture.GetHeight());
  for (int i = 0; i < picture.GetWidth() * picture.GetHeight(); ++i) {
    const int alpha = picture.HasAlpha() ? picture.GetAlpha()[i] : 255;
    for (int c = 0; c < 3; ++c)
      laid.GetData()[3 * i + c] =
          static_cast<unsigned char>((picture.GetData()[3 * i + c] * alpha + face[c] * (255 - alpha)) / 255);
  }
  return laid;
}

std::string Box(const InkBox& box) {
  return std::to_string(box.width()) + "x" + std::to_string(box.height()) + " at " + std::to_string(box.left) + "," +
         std::to_string(box.top);
}

}  // namespace

std::string PictureNotWhole(const CWndButtonPush& button, const std::string& picture) {
  const wxImage shown = ScreenPixels(button.GetScreenRect());
  if (!shown.IsOk() || shown.GetWidth() < 3 || shown.GetHeight() < 3) return "the button cannot be read";
  // The top left corner is the face: the picture keeps a margin there even when pushed.
  unsigned char face[3];
  std::copy(shown.GetData(), shown.GetData() + 3, face);
  const InkBox ink = InkOf(shown, face);
  const InkBox own = InkOf(OnFace(LoadPngResource(picture, DpiFactorOf(&button)), face), face);
  const std::string sizes = "the button " + std::to_string(shown.GetWidth()) + "x" + std::to_string(shown.GetHeight()) +
                            " shows ink " + Box(ink) + ", the picture's is " + Box(own);
  if (own.empty()) return "the picture " + picture + " has no ink";
  if (ink.empty()) return "no picture: " + sizes;
  if (ink.left == 0 || ink.top == 0 || ink.right == shown.GetWidth() - 1 || ink.bottom == shown.GetHeight() - 1)
    return "the picture reaches the button's edge: " + sizes;
  const double shownShape = static_cast<double>(ink.width()) / ink.height();
  const double ownShape = static_cast<double>(own.width()) / own.height();
  if (std::abs(shownShape / ownShape - 1) > 0.15) return "the picture is cut or distorted: " + sizes;
  return {};
}
