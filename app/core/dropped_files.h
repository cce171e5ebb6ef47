#pragma once
// Files dropped on the board view: what each one is, and the picture object a dropped
// image becomes.
#include <string>
#include <vector>

class Document;
class CPartObj_HaisenPhoto;

enum class DroppedKind { Project, EnvFile, Image, Idf, Other };
// By extension, letter case ignored: ".kalvo"; ".env"; ".bmp", ".png", ".jpg",
// ".jpeg"; ".emn", ".emp", ".brd", ".pro".
DroppedKind ClassifyDroppedFile(const std::string& path);

// The IDF files of one drop in their order: the first starts new IDF data, every later
// one is added to it, and the objects are built once, after the last IDF file (other
// files dropped with them do not count).
struct IdfDropStep {
  std::string path;
  bool append = false;
  bool buildAfter = false;
};
std::vector<IdfDropStep> PlanIdfDrop(const std::vector<std::string>& files);

// A picture object on the current layer showing the image file, fitted into the board
// with its aspect ratio kept and centred. Null, with a message, when there is no
// current layer ("$NOLAYERERR") or the image cannot be read (no object is left then).
CPartObj_HaisenPhoto* CreatePhotoObject(Document& doc, const std::string& path);
