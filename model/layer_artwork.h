#pragma once
// The artwork of a layer or of the board (Gerber, drill or IDF outline data) as the
// model sees it. The import layer implements it; the model only keeps, writes and
// reloads artwork objects through this interface. Until an implementation is
// installed, a stand-in that holds no data is made.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "model/coverage.h"
#include "model/import_progress.h"

class CObjLayer;
class Document;
class Messages;
class PropertyIo;

// The source path of board artwork built from the drilled holes of an IDF board: the
// holes are kept in the project, there is no file to read.
inline constexpr char kIdfArtworkPath[] = "<IDF>";

class LayerArtwork {
 public:
  LayerArtwork(CObjLayer* owner, int type) : Owner(owner), Type(type) {}
  virtual ~LayerArtwork() = default;
  LayerArtwork(const LayerArtwork&) = delete;
  LayerArtwork& operator=(const LayerArtwork&) = delete;

  // The [GERBER] section, with the protocol of every property section.
  virtual void Serialize(PropertyIo& io) = 0;
  // Loads layer artwork (Gerber or the program's drawing file) from `path`; the
  // document gives the work folder, the board size and the offsets. What cannot be
  // read, and doubts about what was, go to `messages`. The reading and building tell
  // `progress` how far they have come; a load it stops leaves the artwork as it was
  // and says nothing.
  virtual void LoadGerber(Document& doc, const std::string& path, Messages& messages,
                          const ImportProgress& progress = NoImportProgress()) = 0;
  // Loads board-level drill data from `path` (kIdfArtworkPath: the IDF holes it keeps).
  virtual void LoadDrill(Document& doc, const std::string& path, Messages& messages,
                         const ImportProgress& progress = NoImportProgress()) = 0;
  // True while the object holds loaded data; only such artwork is saved.
  virtual bool HasData() const = 0;
  // Its coverage bitmap and flags for the copper rates of the analysis grid; artwork
  // without a rendered bitmap reports only whether it holds data.
  virtual ArtworkCoverage Coverage() const {
    ArtworkCoverage coverage;
    coverage.hasData = HasData();
    return coverage;
  }
  // Renders the coverage bitmap again when the board size, an offset or the
  // cut-outs changed since the last rendering; cheap when nothing did. A rendering
  // `progress` stops leaves the bitmap as it was, to be rendered at the next refresh.
  virtual void RefreshCoverage(Document& doc, const ImportProgress& progress = NoImportProgress()) {}
  // Says when the loaded artwork misses the board, or drill holes lie off it or
  // crowd into a corner of the copper (which needs the copper of the other artwork).
  virtual void CheckPlacement(const Document& doc, Messages& messages) const {}

  // Artwork is saved while it holds data, and also when its files could not be
  // loaded with the project: then it stays as it was read.
  bool IsSaved() const { return HasData() || Missing; }

  CObjLayer* Owner;         // null for board-level artwork
  int Type;                 // 0 layer artwork, 1 board-level; -1 just read
  std::string ParentLayer;  // name of the layer it belongs to
  std::string OrgPath;      // source file, or kIdfArtworkPath
  // The source path as the project gave it (OrgPath is where it was found): a
  // relative name stays relative when the project is saved where it still names
  // that file.
  std::string PathAsWritten;
  // Set when loading the project could not load its files; it then keeps the keys it
  // was read with and the next load of the project tries again.
  bool Missing = false;
  // Whether loading checks the placement at once; a project clears it while it loads
  // its artwork and checks all of it at the end, whatever order it was loaded in.
  bool CheckPlacementOnLoad = true;

 protected:
  // The "OrgPath" key: written as ProjectPathText gives it for the folder written to.
  void SerializeOrgPath(PropertyIo& io);

 private:
  std::set<std::string> toldHeldPaths_;  // path texts told as written the way the file could keep them
};

// Makes artwork objects; the import layer installs its factory at start-up.
using ArtworkFactory = std::function<std::unique_ptr<LayerArtwork>(CObjLayer* owner, int type)>;
void SetArtworkFactory(ArtworkFactory factory);  // empty: the stand-in again
std::unique_ptr<LayerArtwork> MakeArtwork(CObjLayer* owner, int type);

// Draws artwork of `doc` into the board view's OpenGL context: pass 1 (outline
// edges), then pass 0 (fill), with the inverse of the view matrix (16 doubles,
// column-major). The import layer's drawing code installs it; until then artwork is
// not drawn.
using ArtworkDrawer =
    std::function<void(const Document& doc, const LayerArtwork& artwork, int pass, const double inverseView[16])>;
void SetArtworkDrawer(ArtworkDrawer drawer);
// Draws through the installed drawer; nothing without one.
void DrawArtwork(const Document& doc, const LayerArtwork& artwork, int pass, const double inverseView[16]);
