#include "model/object_clipboard.h"

#include <filesystem>
#include <memory>
#include <unordered_set>
#include <vector>

#include "model/document.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/obj_picture.h"
#include "model/project_file.h"
#include "model/property_io.h"
#include "model/text_file.h"

namespace {

// Keeps the text in the copy file (UTF-8 with its mark, so no character is lost); a
// file that cannot be written costs nothing but that record.
void KeepInCopyFile(const Document& doc, const std::string& text) {
  const std::string path = CopyFilePath(doc);
  if (path.empty()) return;
  FilePtr file = OpenFile(path, "wb");
  if (!file) return;
  std::fwrite("\xEF\xBB\xBF", 1, 3, file.get());
  std::fwrite(text.data(), 1, text.size(), file.get());
}

void CentreOf(const CPartObj& o, double& x, double& y) {
  x = o.PositionX + o.WidthX / 2;
  y = o.PositionY + o.WidthY / 2;
}

// The pasted values onto a selected object, which keeps its names, centre and height.
void ApplyPasted(CPartObj& target, const CPartObj& pasted) {
  const std::string longName = target.LongName, shortName = target.ShortName;
  double cx = 0, cy = 0;
  CentreOf(target, cx, cy);
  const double z = target.PositionZ;
  target.CopyValues(pasted);
  target.SetNames(longName, shortName);
  target.PositionX = cx - target.WidthX / 2;
  target.PositionY = cy - target.WidthY / 2;
  target.PositionZ = z;
}

std::string SectionText(CPartObj& object) {
  std::string text;
  PropertyIo io = PropertyIo::Writer(text);
  object.ReadWriteProperty(io);
  return text;
}

// True when the pasted object is the target as it was copied: the same section once
// it has the target's names and place, which applying it would keep.
bool IsCopyOf(CPartObj& pasted, CPartObj& target) {
  if (pasted.TypeTag != target.TypeTag) return false;
  const std::string longName = pasted.LongName, shortName = pasted.ShortName;
  const double x = pasted.PositionX, y = pasted.PositionY, z = pasted.PositionZ;
  double cx = 0, cy = 0;
  CentreOf(target, cx, cy);
  pasted.SetNames(target.LongName, target.ShortName);
  pasted.PositionX = cx - pasted.WidthX / 2;
  pasted.PositionY = cy - pasted.WidthY / 2;
  pasted.PositionZ = target.PositionZ;
  const bool same = SectionText(pasted) == SectionText(target);
  pasted.SetNames(longName, shortName);
  pasted.PositionX = x, pasted.PositionY = y, pasted.PositionZ = z;
  return same;
}

}  // namespace

std::string CopyFilePath(const Document& doc) {
  if (doc.WorkFolder.empty()) return std::string();
  return (std::filesystem::path(doc.WorkFolder) / (SafeFileStem(doc.Settings.Title) + ".copy")).string();
}

std::string CopySelectedObjects(Document& doc) {
  std::string sections;
  PropertyIo io = PropertyIo::Writer(sections);
  for (auto& layer : doc.Layers) {
    for (auto& object : layer->Objects) {
      if (object->isSelect) object->ReadWriteProperty(io);
    }
  }
  const std::string text = ToCrLf(sections);
  KeepInCopyFile(doc, text);
  return text;
}

PasteResult PasteObjects(Document& doc, const std::string& text, double tx, double ty) {
  PasteResult result;
  CObjLayer* current = doc.CurrentLayer();
  if (!current) {
    result.status = EditStatus::NoLayer;
    return result;
  }
  KeepInCopyFile(doc, text);
  ProjectSections read;
  ReadProjectText(text, doc, read, ProjectReadMode::Paste);
  if (!read.overLimit.empty()) {
    result.status = EditStatus::NotCreated;
    result.messages.Error(FillPlaceholders(TranslateText("$PASTETOOLARGE"), {read.overLimit}));
    return result;
  }
  for (const auto& object : read.objects) TellImageRefusal(*object, result.messages);
  std::vector<bool> applied(read.objects.size(), false);
  std::vector<CPartObj*> selection;
  for (auto& layer : doc.Layers) {
    for (auto& target : layer->Objects) {
      if (target->isSelect) selection.push_back(target.get());
    }
  }
  // A selected object that a pasted one is a copy of would take its own values back:
  // it takes nothing, and its copy is pasted as a new object. So selecting, copying
  // and pasting adds the copy, while values pasted onto other objects still apply.
  std::vector<bool> asNew(read.objects.size(), false);
  std::unordered_set<const CPartObj*> sources;
  for (CPartObj* target : selection) {
    for (std::size_t i = 0; i < read.objects.size(); ++i) {
      if (asNew[i] || !IsCopyOf(*read.objects[i], *target)) continue;
      asNew[i] = true;
      sources.insert(target);
      break;
    }
  }
  for (CPartObj* target : selection) {
    if (sources.count(target)) continue;
    for (std::size_t i = 0; i < read.objects.size(); ++i) {
      if (applied[i] || asNew[i] || read.objects[i]->TypeTag != target->TypeTag) continue;
      ApplyPasted(*target, *read.objects[i]);
      applied[i] = true;
      ++result.applied;
      break;
    }
  }

  double cx = 0, cy = 0;
  int rest = 0;
  for (std::size_t i = 0; i < read.objects.size(); ++i) {
    if (applied[i]) continue;
    double x = 0, y = 0;
    CentreOf(*read.objects[i], x, y);
    cx += x, cy += y;
    ++rest;
  }
  if (rest > 0) cx /= rest, cy /= rest;
  for (std::size_t i = 0; i < read.objects.size(); ++i) {
    if (applied[i]) continue;
    // The object read from the text is the pasted object itself: every value of its
    // section arrives, the shape of a polygon and the contact list of a cooling part
    // included.
    std::unique_ptr<CPartObj> object = std::move(read.objects[i]);
    const std::string name = CPartObj::MakeUniqueName(object->LongName, *current);
    object->SetNames(name, name);
    object->ParentLayer = current->LayerName;
    object->Move(tx - cx, ty - cy, 0);
    current->AttachObject(std::move(object));
    current->Objects.back()->SetSelect(1);
    ++result.added;
  }

  return result;
}
