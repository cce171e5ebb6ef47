#pragma once
// The ".kalvo" project file: a sequence of property sections ([MAIN], [WINDOW], the
// layers, the artwork and every board object). The same format serves undo
// snapshots, the copies kept beside each analysis pass and clipboard copies.
#include <memory>
#include <string>
#include <vector>

#include "model/document.h"

// What a read produced, owned by the caller: objects and artwork are not yet
// attached to any layer.
struct ProjectSections {
  std::vector<std::unique_ptr<CObjLayer>> layers;
  std::vector<std::unique_ptr<CPartObj>> objects;
  std::vector<std::unique_ptr<LayerArtwork>> artworks;
};

enum class ProjectReadMode {
  Project,  // [MAIN] and [WINDOW] keys are assigned to the document
  Paste,    // text from outside the program: [MAIN] and [WINDOW] are ignored
};

// Reads a file in the project format, appending to `out`. False (nothing read) when
// the file cannot be opened.
bool ReadProjectSections(const std::string& path, Document& doc, ProjectSections& out,
                         ProjectReadMode mode = ProjectReadMode::Project);
// The same for text already in memory (UTF-8).
void ReadProjectText(const std::string& text, Document& doc, ProjectSections& out,
                     ProjectReadMode mode = ProjectReadMode::Project);

// The whole model as project text (UTF-8, "\n" line ends).
std::string ProjectText(Document& doc);
// Writes the project file (CP932, CR LF), copying every picture's image beside it.
// "Cannot write <path>" and false when the file cannot be written.
bool SaveProject(Document& doc, const std::string& path);

// Replaces the model by the project at `path`. "Cannot read <path>" and false, with
// the model unchanged, when it cannot be read.
bool LoadProject(Document& doc, const std::string& path);

// When no file exists at `path`, looks for a file of its name in the folder of the
// project being loaded and below, and (after asking, unless told not to) takes it.
void ResolveMovedFile(std::string& path);
// Looks for a file named `name` in `folder`: the folder's own files first, then its
// sub-folders depth first, in name order; folder links are not followed.
bool FindFileInFolderTree(const std::string& name, const std::string& folder, std::string& found);
