#include "gui/widgets/picture_image_loader.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "model/host.h"
#include "model/obj_picture.h"
#include "model/picture_file.h"

namespace {

// The decoder of the format the header gave: no other decoder is asked whether it
// takes the bytes.
wxBitmapType DecoderOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png: return wxBITMAP_TYPE_PNG;
    case PictureFormat::Bmp: return wxBITMAP_TYPE_BMP;
    case PictureFormat::Jpeg: return wxBITMAP_TYPE_JPEG;
    case PictureFormat::Gif: return wxBITMAP_TYPE_GIF;
    case PictureFormat::Unknown: break;
  }
  return wxBITMAP_TYPE_INVALID;
}

}  // namespace

bool LoadPictureImage(const std::string& path, std::vector<unsigned char>& rgba, int& width, int& height,
                      std::string& refusal) {
  // Read by the road of files the user names and measured before it is decoded.
  std::string bytes;
  PictureFormat format = PictureFormat::Unknown;
  if (!ReadPictureFile(path, bytes, refusal, &format)) return false;
  wxImage image;
  {
    wxLogNull quiet;  // the program's own message replaces wx's
    wxMemoryInputStream in(bytes.data(), bytes.size());
    image = wxImage(in, DecoderOf(format));
    if (!image.IsOk()) {
      refusal = TranslateText("$PNG24ONLY");
      return false;
    }
  }
  std::string().swap(bytes);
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
