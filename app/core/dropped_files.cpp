/*
 * Sorts dropped paths by extension, turns the IDF ones into ordered import steps, and places a
 * dropped image as a picture object on the current layer. PlanIdfDrop only plans: it opens no file
 * and leaves the choice of paths to ClassifyDroppedFile. CreatePhotoObject changes the document,
 * then has the host rebuild the model tree and redraw.
 */
#include "app/core/dropped_files.h"

#include "app/core/batch_export.h"
#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_picture.h"

DroppedKind ClassifyDroppedFile(const std::string& path) {
  if (HasExtension(path, ".kalvo")) return DroppedKind::Project;
  if (HasExtension(path, ".env")) return DroppedKind::EnvFile;
  for (const char* ext : {".bmp", ".png", ".jpg", ".jpeg"}) {
    if (HasExtension(path, ext)) return DroppedKind::Image;
  }
  for (const char* ext : {".emn", ".emp", ".brd", ".pro"}) {
    if (HasExtension(path, ext)) return DroppedKind::Idf;
  }
  return DroppedKind::Other;
}

std::vector<IdfDropStep> PlanIdfDrop(const std::vector<std::string>& files) {
  std::vector<IdfDropStep> steps;
  for (const std::string& path : files) {
    if (ClassifyDroppedFile(path) != DroppedKind::Idf) continue;
    // The list is still empty for the first IDF file, so append is false there and true
    // afterwards: a.emn, b.png, c.emp gives a.emn without append and c.emp with it.
    steps.push_back({path, !steps.empty(), false});
  }
  if (!steps.empty()) steps.back().buildAfter = true;
  return steps;
}

CPartObj_HaisenPhoto* CreatePhotoObject(Document& doc, const std::string& path) {
  CObjLayer* layer = doc.CurrentLayer();
  if (!layer) {
    ShowMessage(TranslateText("$NOLAYERERR"));
    return nullptr;
  }
  // Counted before the new object is created, so on an empty layer the first name ends in "(R0)".
  const int count = layer->GetObjectCount();
  auto* photo = static_cast<CPartObj_HaisenPhoto*>(CObjLayer::CreateObject(doc, *layer, tags::kPicture));
  if (!photo) return nullptr;
  photo->LoadImage(path);
  if (photo->ImageWidth <= 0 || photo->ImageHeight <= 0) {
    // A picture of no size cannot be fitted into the board.
    layer->DetachObject(layer->GetObjectCount() - 1);
    ShowMessage("Cannot read " + path);
    return nullptr;
  }
  const std::string name = TranslateText("$PHOTO");
  photo->SetNames(name + FormatText("(R%d)", count), name);
  const double W = doc.Settings.Dialog_LayerDX, H = doc.Settings.Dialog_LayerDY;
  const double imageW = photo->ImageWidth, imageH = photo->ImageHeight;
  // The side that fills the board first sets the scale. A 200 x 100 image on a 100 x 80 board (2 >
  // 1.25) becomes 100 x 50 and is then centred at Y = 15.
  if (imageW / imageH > W / H) {
    photo->WidthX = W;
    photo->WidthY = imageH * W / imageW;
  } else {
    photo->WidthY = H;
    photo->WidthX = imageW * H / imageH;
  }
  photo->PositionX = (W - photo->WidthX) / 2;
  photo->PositionY = (H - photo->WidthY) / 2;
  photo->PositionZ = 0;
  photo->WidthZ = 0;
  GetHost().RebuildModelTree();
  GetHost().RenderView();
  return photo;
}
