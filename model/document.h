#pragma once
// The document half of the main frame, free of any window: the layers with their
// objects, the board-level artwork, the board-wide settings, the view values kept in
// a project, the analysis grid lines and the frame's flags. The window frame owns one;
// model and run code reach it directly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/board_settings.h"
#include "model/coverage.h"
#include "model/display_options.h"
#include "model/layer.h"
#include "model/layer_artwork.h"
#include "model/model_changes.h"
#include "model/result_cell_field.h"
#include "model/undo_history.h"
#include "model/window_settings.h"

class Document;

// What a project's reading and writing need of the board view: the view's values that
// a project keeps. The frame installs its view's; a document without a board view
// (batch tools, tests) keeps its values as they stand (ViewlessDocument).
class DocumentServices {
 public:
  virtual ~DocumentServices() = default;
  // Copies the board view's values that a project keeps (camera, client size, fill
  // mode) into doc.Window, just before a project text is written.
  virtual void StoreViewSettings(Document& doc) = 0;
  // Gives the board view the values a project just read into doc.Window (camera,
  // fill mode), before the load draws its first frame or takes its undo snapshot.
  virtual void TakeViewSettings(Document& doc) = 0;
};

// No board view: doc.Window is all there is, written and read as it stands.
class ViewlessDocument final : public DocumentServices {
 public:
  void StoreViewSettings(Document&) override {}
  void TakeViewSettings(Document&) override {}
};

class Document {
 public:
  Document() = default;
  explicit Document(const SettingDefaults& env) : Settings(env) {}
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  int LayerCount() const { return static_cast<int>(Layers.size()); }
  // Layer `CurLayer`, null when it names no layer.
  CObjLayer* CurrentLayer() const;
  // Sets every layer's LayerIndex to its position.
  void RenumberLayers();
  // Names the layers "L1", "L2", ... by position and points every object's and
  // artwork's ParentLayer at its layer's new name.
  void NameLayers();
  // Puts every object kept aside for want of its layer on the layer of its name, where
  // the board now has one.
  void AttachObjectsWithoutLayer();
  // The entries of the active-layer combo: the parts side of the first layer, the
  // wiring side of every layer, the parts side of the last layer.
  std::vector<std::string> LayerComboEntries() const;
  // The pick context of the current state (view values and keys from the caller).
  PickContext MakePickContext() const;

  DocumentServices& Services() const { return services_ ? *services_ : defaultServices_; }
  void SetServices(DocumentServices* services) { services_ = services; }

  BoardSettings Settings;
  WindowSettings Window;
  DisplayOptions Display;
  std::vector<std::unique_ptr<CObjLayer>> Layers;            // index 0 is the top layer
  std::vector<std::unique_ptr<LayerArtwork>> BoardArtworks;  // drill data and IDF outlines

  // Analysis grid lines, millimetres, ascending.
  std::vector<double> MeshX, MeshY, MeshZ;
  // The cells of those lines that make up the board (set with the grid).
  BoardCellRange BoardCells;
  // The solved field of the last calculation (the board result file's grids).
  ResultCellField ResultCells;

  // Frame flags that are not [MAIN] keys.
  int ForcePickAll = 0;  // the view's context-menu search picks everything
  int FillDisplay = 1;   // "$FILL" 1, "$TRANSPARENCY" 0
  int CopyPreview = 0;   // the copy dialog's preview is shown
  double CopyPreviewDX = 0, CopyPreviewDY = 0;
  int CopyPreviewCount = 1;
  int CopyPreviewMoveOnly = 0;
  int SinkPickMode = 0;  // the heat-sink dialog waits for a component
  int AutoRecalc = 0;    // result mode re-runs the analysis after changes
  // The model version (Changes.Version()) the last calculation computed: a model that
  // did not change since is never calculated again.
  std::uint64_t CalculatedVersion = 0;
  int AutoSize = 0;  // the board is fitted to its artwork (the board dialog's auto size)

  // Left by the solver-input writer for the result readers and the view.
  double CaseAirTemp = 0;                    // estimated air temperature inside the enclosure
  int CaseWallPart[6] = {0, 0, 0, 0, 0, 0};  // wall part numbers: Xmin Xmax Ymin Ymax Zmin Zmax
  int CaseMaterialIndex = -1;                // material index of the enclosure walls
  // Every user action commits what it changed here; the listeners that follow the
  // model hear it, and the model version (Changes.Version()) moves on.
  ModelChannel Changes;
  // The model changed since the last calculation.
  bool ModelChanged() const { return Changes.Version() != CalculatedVersion; }

  // What the project file held that the board cannot take, kept so that no save loses
  // it and every calculation refuses it by name until it is corrected: objects naming a
  // layer the board does not have (written back by a save; they return to a layer of
  // their name that the board gains), and integer keys that held no number ("U1:
  // ModeHeat = nan", read as 0), and integer keys whose number no integer holds ("U1:
  // ModeHeat = 1e+300").
  std::vector<std::unique_ptr<CPartObj>> ObjectsWithoutLayer;
  std::vector<std::string> KeysNotWhole;
  std::vector<std::string> KeysNotInteger;
  // Sections a project file holds once ([MAIN], [WINDOW]) that the file held again: its
  // header and the lines of the one read and of the one passed over. A refusal of a
  // calculation names them, since the value refused may be one the file shows twice.
  struct SectionHeldTwice {
    std::string section;
    std::size_t readLine = 0, passedLine = 0;
  };
  std::vector<SectionHeldTwice> SectionsHeldTwice;

  std::string WorkFolder;  // this run's work folder; empty until made
  // Why no work folder could be made, as the user reads it; said again by every
  // calculation asked for without one.
  std::string NoWorkFolderReason;
  std::string ProjectName;  // name part of the project file
  // The file the project was opened from or last kept in by Output; empty for a board
  // that has never been in a file.
  std::string ProjectFile;
  // The model version (Changes.Version()) last read from or written to ProjectFile: 0,
  // the version of a new board, until then. Closing asks to save a model that moved on.
  std::uint64_t SavedVersion = 0;
  bool HasUnsavedEdits() const { return Changes.Version() != SavedVersion; }
  UndoHistory Undo;

  // What writing the project file keeps between writes (project_save.cpp). The text
  // and the file's bytes are composed in the same buffers every time: the project of
  // a dense board is tens of megabytes, and memory the process takes afresh costs
  // more than composing into it. The last project file written into the work folder
  // lends its bytes to a later one there that holds the same (a link, not a copy).
  struct ComposedProject {
    std::string text, bytes;
    std::string lastWorkFile;
  };
  ComposedProject Composed;

 private:
  DocumentServices* services_ = nullptr;
  static inline ViewlessDocument defaultServices_;
};

// The name of the parts side of layer `number` (1-based), "L1 Part" in English.
std::string PartsSideName(int number);
