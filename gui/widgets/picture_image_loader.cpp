#include "gui/widgets/picture_image_loader.h"

#include <wx/image.h>
#include <wx/log.h>

#include "model/host.h"
#include "model/obj_picture.h"
#include "gui/widgets/message_boxes.h"

bool LoadPictureImage(const std::string& path, std::vector<unsigned char>& rgba, int& width, int& height) {
  wxImage image;
  {
    wxLogNull quiet;  // the program's own message replaces wx's
    if (!image.LoadFile(wxString::FromUTF8(path)) || !image.IsOk()) {
      ShowMessageBox(TranslateText("$PNG24ONLY"));
      return false;
    }
  }
  width = image.GetWidth();
  height = image.GetHeight();
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  const unsigned char* rgb = image.GetData();
  const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
  for (int row = 0; row < height; ++row) {
    const int src = height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const std::size_t s = static_cast<std::size_t>(src) * width + x;
      unsigned char* d = &rgba[4 * (static_cast<std::size_t>(row) * width + x)];
      d[0] = rgb[3 * s], d[1] = rgb[3 * s + 1], d[2] = rgb[3 * s + 2];
      d[3] = alpha ? alpha[s] : 255;
    }
  }
  return true;
}

void InstallPictureImageLoader() { SetPictureImageLoader(&LoadPictureImage); }
