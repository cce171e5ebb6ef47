/*
 * Ties a picture's persistent ImageName to pixels fetched through an installable loader. Reading
 * the key strips the name of its folders, looks beside the current project file and calls
 * LoadImage, which keeps a refusal for TellImageRefusal to report. The loader and
 * CurrentProjectPath must therefore be set before pictures are read.
 */
#include "model/obj_picture.h"

#include <filesystem>

#include "model/file_names.h"
#include "model/layer.h"
#include "model/model_state.h"
#include "model/project_file.h"
#include "model/property_io.h"

namespace {

PictureImageLoader& Loader() {
  static PictureImageLoader loader;
  return loader;
}

}  // namespace

void SetPictureImageLoader(PictureImageLoader loader) { Loader() = std::move(loader); }

CPartObj_HaisenPhoto::CPartObj_HaisenPhoto() {
  TypeTag = tags::kPicture;
  UseOutlineColours();
  PickPriority = 1;
  LineWidth = 1;
  LineWidthSel = 2;
  ZOFS = 0.01;
}

bool CPartObj_HaisenPhoto::Pick(double x, double y, const PickContext& ctx) const {
  if (!OwnerLayer || !OwnerLayer->isDrawOthers || !isSelect) return false;
  // A picture that is its layer's first object can't be picked, even while selected.
  if (!OwnerLayer->Objects.empty() && OwnerLayer->Objects.front().get() == this) return false;
  return CPartObj::Pick(x, y, ctx);
}

void CPartObj_HaisenPhoto::ReadWriteProperty(PropertyIo& io) {
  CPartObj::ReadWriteProperty(io);
  if (io.IsWriting()) {
    io.String("ImageName", ImageName);
    return;
  }
  std::string name;
  if (!io.String("ImageName", name)) return;
  // The name comes from a file: it may only name a file in the project's folder.
  name = SafeFileStem(FileNameOfPath(name));
  // An unchanged name keeps the pixels already held and saves a second load.
  if (name == ImageName) return;
  const std::filesystem::path project(GetModelState().CurrentProjectPath);
  // A name the file could not keep as it was names the image saved beside it.
  LoadImage(FileOfSavedName((project.parent_path() / name).string()));
}

void CPartObj_HaisenPhoto::LoadImage(const std::string& path) {
  ImagePath = path;
  ImageName = FileNameOfPath(path);
  // The old image goes before the load is tried, so a failure leaves no pixels and a zero size,
  // not the previous image under the new name.
  Pixels.clear();
  ImageWidth = ImageHeight = 0;
  ImageRefusal.clear();
  PixelsChanged = true;
  if (!Loader()) return;
  std::vector<unsigned char> rgba;
  int width = 0, height = 0;
  if (Loader()(path, rgba, width, height, ImageRefusal)) {
    Pixels = std::move(rgba);
    ImageWidth = width;
    ImageHeight = height;
    ImageRefusal.clear();
  }
}

void TellImageRefusal(const CPartObj& object, Messages& messages) {
  if (!object.HasTag(tags::kPicture)) return;
  const auto& picture = static_cast<const CPartObj_HaisenPhoto&>(object);
  if (!picture.ImageRefusal.empty()) messages.Warning(picture.ImageRefusal, picture.ImagePath);
}
