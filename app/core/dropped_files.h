#pragma once
// Files dropped on the board view: what each one is, and the picture object a dropped
// image becomes.
#include <string>

class Document;
class CPartObj_HaisenPhoto;

enum class DroppedKind { Project, EnvFile, Image, Idf, Other };
// By extension, letter case ignored: ".kalvo"; ".env"; ".bmp", ".png", ".jpg",
// ".jpeg"; ".emn", ".emp", ".brd", ".pro".
DroppedKind ClassifyDroppedFile(const std::string& path);

// A picture object on the current layer showing the image file, fitted into the board
// with its aspect ratio kept and centred. Null, with a message, when there is no
// current layer ("$NOLAYERERR") or the image cannot be read (no object is left then).
CPartObj_HaisenPhoto* CreatePhotoObject(Document& doc, const std::string& path);
