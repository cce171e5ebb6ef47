#pragma once
// The ".kalvo" project file: a sequence of property sections ([MAIN], [WINDOW], the
// layers, the artwork and every board object). The same format serves undo
// snapshots, the copies kept beside each analysis pass and clipboard copies.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "model/import_progress.h"
#include "model/messages.h"
#include "model/project_check.h"

// What a read produced, owned by the caller: objects and artwork are not yet
// attached to any layer.
struct ProjectSections {
  std::vector<std::unique_ptr<CObjLayer>> layers;
  std::vector<std::unique_ptr<CPartObj>> objects;
  std::vector<std::unique_ptr<LayerArtwork>> artworks;

  // The shape of what was read: how many sections had a name the reader knows, and
  // whether the text ended inside a section (its last line without a line end, or
  // its last section without keys every section of its kind holds while the
  // sections before it were whole), with the last section read whole.
  int knownSections = 0;
  bool cutShort = false;
  std::string lastCompleteSection;  // "[PART] U1"; empty when there is none
  // Integer keys whose value was no number ("nan", "inf"), read as 0: the object they
  // belong to (null for [MAIN] and layers), the section's header, the key and its text.
  struct NoNumber {
    const CPartObj* object;
    std::string section, key, text;
  };
  std::vector<NoNumber> intsWithoutNumber;
  // Integer keys whose number is no whole number of the 32-bit range ("1e+300", "3.5").
  std::vector<NoNumber> intsNotInteger;
  // Sections a project holds once ([MAIN], [WINDOW]) that the text holds again: the
  // first is read, each later one passed over; its header and the lines of both.
  std::vector<Document::SectionHeldTwice> heldTwice;
  // What the last text read lacks of what it declares about itself.
  ProjectCheck check;
  // A bound of read_limits.h the text passed ("" when none): reading stopped there,
  // and the text is refused as no project a person made.
  std::string overLimit;
  std::size_t sectionsRead = 0, keyLinesRead = 0;
};

enum class ProjectReadMode {
  Project,  // [MAIN] and [WINDOW] keys are assigned to the document
  Paste,    // text from outside the program: [MAIN] and [WINDOW] are ignored
};

// Reads a file in the project format, appending to `out`. False (nothing read) when
// the file cannot be opened.
bool ReadProjectSections(const std::string& path, Document& doc, ProjectSections& out,
                         ProjectReadMode mode = ProjectReadMode::Project);
// The same for text already in memory (UTF-8). A long text tells `progress` how far
// the reading has come; a read it stops ends where it was (the caller drops it).
void ReadProjectText(const std::string& text, Document& doc, ProjectSections& out,
                     ProjectReadMode mode = ProjectReadMode::Project,
                     const ImportProgress& progress = NoImportProgress());
// The same for the bytes of a file, decoded as the file would be (CP932 unless a
// byte-order mark says otherwise).
void ReadProjectBytes(std::string_view bytes, Document& doc, ProjectSections& out,
                      ProjectReadMode mode = ProjectReadMode::Project);

// The whole model as project text (UTF-8, "\n" line ends), for a file in `folder`
// (empty: unknown). Texts the file cannot keep as they are are written as a reader
// will get them back, and one warning for each names the object and the key.
std::string ProjectText(Document& doc, const std::string& folder = {});
// Writes the project file (CP932, CR LF), copying every picture's image beside it.
// The error "Cannot write <path>" and false when the file cannot be written. A project
// of many objects tells `progress` how far the saving has come (it cannot stop it).
bool SaveProject(Document& doc, const std::string& path, Messages& messages,
                 const ImportProgress& progress = NoImportProgress());
// The same in two steps, for a save that must hold the model as it stands now but may
// only replace the file later: the bytes of the file for `path`, and their writing.
// The bytes are composed in the document's buffer (Document::Composed), valid until
// the next composing: a caller that keeps them across other work copies them.
const std::string& ProjectFileBytes(Document& doc, const std::string& path,
                                    const ImportProgress& progress = NoImportProgress());
bool WriteProjectFile(Document& doc, const std::string& path, const std::string& bytes, Messages& messages);

// Replaces the model by the project at `path`; what the user has to know of it (a
// file that cannot be read, what a damaged file lost, artwork that cannot be read)
// goes to `messages`. `ask` answers the question whether an artwork file found
// elsewhere is the one meant (without it: yes). The error "Cannot read <path>" and
// false, with the model unchanged, when it cannot be read. The reading of the project
// and of the files its artwork names tells `progress` how far it has come; a load `progress` stops
// gives false, says nothing and leaves the model as it was.
bool LoadProject(Document& doc, const std::string& path, Messages& messages, const YesNoQuestion& ask = {},
                 const ImportProgress& progress = NoImportProgress());

// When no file exists at `path`, looks for a file of its name in the folder of the
// project being loaded and below, and (after asking through `ask`, unless told not to)
// takes it.
void ResolveMovedFile(std::string& path, const YesNoQuestion& ask = {});
// The file that a project being loaded names by `written` (an artwork source): a
// relative name (also one written with '\' on Windows) means a file beside the
// project, an absolute one itself; when nothing is there, ResolveMovedFile looks for
// it. Returns the path to read, the place looked at first when nothing was found.
std::string ResolveProjectFile(const std::string& written, const YesNoQuestion& ask = {});
// The file a path read from a project file names: the path itself when something is
// there; else, when parts of it name nothing, the path in which each such part is the
// one entry of its folder that a project file writes as that part (a name holding a
// character CP932 lacks is written with '?' for it); else the path itself.
std::string FileOfSavedName(const std::string& path);
// The path a name written into a project file in `folder` means: a relative name (also
// one written with '\\' on Windows) in that folder, an absolute one itself.
std::string SavedPathIn(const std::string& folder, const std::string& written);
// The text a project written into `folder` keeps for a file it names: `written` (the
// text the project was read with) while it is relative and still names `resolved`
// from that folder, so that a project saved where it was read keeps its bytes;
// otherwise `resolved`. Without a folder or a resolved path `written` stays; without
// a written text `resolved` is taken.
std::string ProjectPathText(const std::string& written, const std::string& resolved, const std::string& folder);
// Looks for a file named `name` in `folder`: the folder's own files first, then its
// sub-folders depth first, in name order; folder links are not followed.
bool FindFileInFolderTree(const std::string& name, const std::string& folder, std::string& found);
