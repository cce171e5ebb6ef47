#pragma once
// A save names no file that is not there: the artwork a project names by a path it
// cannot keep as it is (a character CP932 lacks is written as '?') is found again by
// the name written only when that name leads to its file alone (FileOfSavedName). A
// save that would name another file, or none, is refused before anything is written.
#include <string>

class Document;

// The message refusing to save `doc` into `folder` because of an artwork file that the
// project would not name; "" when every artwork file would be found again.
std::string ArtworkNameNotKept(const Document& doc, const std::string& folder, const std::string& projectPath);
