#pragma once
// A picture of the board placed on a layer for reference; its top face shows the
// image. It takes no part in the analysis.
#include <functional>
#include <string>
#include <vector>

#include "model/messages.h"
#include "model/part_obj.h"

// Loads an image file as RGBA bytes (first row = bottom row); false, with the message
// for the user in `refusal`, when it cannot. The drawing target installs the real
// loader; without one nothing is loaded.
using PictureImageLoader = std::function<bool(const std::string& path, std::vector<unsigned char>& rgba, int& width,
                                              int& height, std::string& refusal)>;
void SetPictureImageLoader(PictureImageLoader loader);

class CPartObj_HaisenPhoto : public CPartObj {
 public:
  CPartObj_HaisenPhoto();
  bool Pick(double x, double y, const PickContext& ctx) const override;
  // Reading a new ImageName loads the image of that name beside the project file
  // being read.
  void ReadWriteProperty(PropertyIo& io) override;

  // Records the path and its file name and loads the pixels. The drawing (re)builds
  // the texture when PixelsChanged is set. Why the image could not be loaded stays in
  // ImageRefusal for whoever asked for the load to tell (TellImageRefusal): a project
  // of many pictures naming one image that is not there says so once.
  void LoadImage(const std::string& path);

  std::string ImagePath;               // full path of the image last loaded
  std::string ImageName;               // its file name; the persistent key
  mutable unsigned Texture = 0;        // OpenGL texture name, 0 until built
  mutable bool PixelsChanged = false;  // the texture no longer shows Pixels
  std::vector<unsigned char> Pixels;   // width * height * 4 bytes, RGBA
  int ImageWidth = 0;
  int ImageHeight = 0;
  std::string ImageRefusal;  // the message of the last load that failed; empty after one that did not
};

// Adds the refusal of the picture's last image load, if any, to `messages` as a
// warning (like ones are joined there); `object` may be of any kind.
void TellImageRefusal(const CPartObj& object, Messages& messages);
