#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/atomic_file.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/obj_picture.h"
#include "model/project_check.h"
#include "model/project_file.h"
#include "model/property_io.h"
#include "model/text_codec.h"
#include "model/text_file.h"

namespace fs = std::filesystem;

namespace {

// Puts a copy of every picture's image beside the project, so the project folder
// carries its pictures. A failed copy (also one onto itself) is no error.
void CopyPicturesBeside(const Document& doc, const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (!object->HasTag(tags::kPicture)) continue;
      const auto& picture = static_cast<const CPartObj_HaisenPhoto&>(*object);
      if (picture.ImagePath.find_first_of("\\/") == std::string::npos) continue;
      const fs::path target = folder / SafeFileStem(FileNameOfPath(picture.ImagePath));
      std::error_code error;
      if (fs::equivalent(picture.ImagePath, target, error)) continue;
      fs::copy_file(picture.ImagePath, target, fs::copy_options::overwrite_existing, error);
    }
  }
}

// ProjectText into `text`, replacing what it held.
// The composing tells `progress` how far it has come every this many objects.
constexpr std::size_t kObjectsPerReport = 4096;

void ComposeProjectText(Document& doc, const std::string& folder, std::string& text,
                        const ImportProgress& progress = NoImportProgress()) {
  std::size_t objects = 0;
  for (const auto& layer : doc.Layers) objects += layer->Objects.size();
  // About what a section takes, and room for a text a little longer than the last one
  // composed here.
  const std::size_t last = text.size();
  text.clear();
  text.reserve(std::max(8192 + 2048 * objects, last + last / 16));
  text += std::string(kProjectEndKey) + " = " + kProjectEndLine + "\n";
  PropertyIo io = PropertyIo::Writer(text, folder);
  // One warning for each text the file cannot keep as it is; the model then holds
  // what the file holds, so the next save says nothing.
  const auto warn = [&io](const std::string& subject) {
    for (const AlteredString& a : io.TakeAlteredStrings()) {
      LogMessage(FillPlaceholders(TranslateText("$ALTEREDSTRING"), {subject, a.key, a.before, a.after}));
    }
  };
  doc.Settings.ReadWriteProperty(io);
  warn("[MAIN]");
  doc.Services().StoreViewSettings(doc);
  doc.Window.ReadWriteProperty(io);
  for (auto& layer : doc.Layers) {
    const std::string subject = "Layer " + layer->LayerName;
    layer->ReadWriteProperty(io);
    warn(subject);
  }
  const auto writeArtwork = [&](LayerArtwork& artwork) {
    if (!artwork.IsSaved()) return;
    const std::string subject = "Artwork " + artwork.OrgPath;
    artwork.Serialize(io);
    warn(subject);
  };
  for (auto& artwork : doc.BoardArtworks) writeArtwork(*artwork);
  for (auto& layer : doc.Layers) {
    if (layer->Artwork) writeArtwork(*layer->Artwork);
  }
  const auto writeObject = [&](CPartObj& object) {
    const std::string subject = object.TypeTag + " \"" + object.LongName + "\"";
    object.ReadWriteProperty(io);
    warn(subject);
  };
  std::size_t written = 0;
  for (auto& layer : doc.Layers) {
    for (auto& object : layer->Objects) {
      writeObject(*object);
      if (++written % kObjectsPerReport == 0)
        progress.Report(ImportStep::Saving, static_cast<double>(written) / static_cast<double>(objects + 1));
    }
  }
  // Objects on a layer the board lacks stay in the file, on the layer they name.
  for (auto& object : doc.ObjectsWithoutLayer) writeObject(*object);
  text += '\n';
  text += kProjectEndLine;
  text += '\n';
}

}  // namespace

std::string ProjectText(Document& doc, const std::string& folder) {
  std::string text;
  ComposeProjectText(doc, folder, text);
  return text;
}

const std::string& ProjectFileBytes(Document& doc, const std::string& path, const ImportProgress& progress) {
  std::error_code error;
  const std::string folder = fs::absolute(path, error).parent_path().string();
  ComposeProjectText(doc, folder, doc.Composed.text, progress);
  Utf8ToCp932CrLf(doc.Composed.text, doc.Composed.bytes);
  return doc.Composed.bytes;
}

namespace {

bool InWorkFolder(const Document& doc, const std::string& path) {
  if (doc.WorkFolder.empty()) return false;
  std::error_code error;
  return fs::equivalent(fs::absolute(path, error).parent_path(), doc.WorkFolder, error);
}

// A new file in the work folder holding what the last project file written there
// holds (the copies of one state beside each calculation pass, the undo snapshot of
// the state a calculation saved) is made another name of that file.
bool LinkToLastWorkFile(Document& doc, const std::string& path, const std::string& bytes) {
  const std::string& last = doc.Composed.lastWorkFile;
  if (last.empty() || last == path || !InWorkFolder(doc, path)) return false;
  return LinkFileHolding(last, path, bytes);
}

// WriteProjectFile after its start line.
bool WriteProjectBytes(Document& doc, const std::string& path, const std::string& bytes, Messages& messages) {
  if (LinkToLastWorkFile(doc, path, bytes)) {
    CopyPicturesBeside(doc, path);
    LogMessage("*End Save Kalvo", 2);
    return true;
  }
  // The project goes to a file beside the old one that replaces it only when whole:
  // a save that fails or is cut short leaves the old project as it was.
  AtomicFile file(path);
  if (file.get()) {
    CopyPicturesBeside(doc, path);
    file.Write(bytes);
  }
  if (!file.Commit()) {
    LogMessage(FillPlaceholders(TranslateText("$FILEUNCHANGED"), {path, file.Error()}));
    if (file.Collided()) {
      messages.Error(FillPlaceholders(TranslateText("$SAVECOLLIDED"), {path}), path);
      return false;
    }
    if (file.NoSpace()) {
      messages.Error(FillPlaceholders(TranslateText("$CANNOTWRITENOSPACE"), {path, TranslateText("$NOSPACELEFT")}),
                     path);
      return false;
    }
    messages.Error(FillPlaceholders(TranslateText(file.ReadOnly() ? "$CANNOTWRITEREADONLY" : "$CANNOTWRITE"), {path}),
                   path);
    return false;
  }
  // Saves of this project that a killed program left unfinished are of no use now.
  RemoveLeftoverTemporaries(path);
  if (InWorkFolder(doc, path)) doc.Composed.lastWorkFile = path;
  LogMessage("*End Save Kalvo", 2);
  return true;
}

}  // namespace

bool WriteProjectFile(Document& doc, const std::string& path, const std::string& bytes, Messages& messages) {
  LogMessage("*Start Save Kalvo", 2);
  return WriteProjectBytes(doc, path, bytes, messages);
}

bool SaveProject(Document& doc, const std::string& path, Messages& messages, const ImportProgress& progress) {
  LogMessage("*Start Save Kalvo", 2);
  const bool saved = WriteProjectBytes(doc, path, ProjectFileBytes(doc, path, progress), messages);
  progress.Report(ImportStep::Saving, 1);
  return saved;
}
