#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "model/atomic_file.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/kept_names.h"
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

// The saving of a project of many objects tells how far it has come: the composing of
// its text every this many objects, the conversion and the writing every this many
// bytes. The composing takes the first part of the way, the conversion and the
// writing what follows.
constexpr std::size_t kObjectsPerReport = 4096;
constexpr std::size_t kBytesPerReport = std::size_t{8} << 20;
constexpr double kComposed = 0.6, kConverted = 0.8;

// ProjectText into `text`, replacing what it held.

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
  // One warning for each text the file cannot keep as it is, those alike about many
  // objects joined into one line; the model then holds what the file holds, so the next
  // save says nothing.
  Messages altered;
  const auto warn = [&io, &altered](const std::string& subject) {
    for (const AlteredString& a : io.TakeAlteredStrings()) {
      altered.Note(FillPlaceholders(TranslateText("$ALTEREDSTRING"), {subject, a.key, a.before, a.after}), subject);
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
        progress.Report(ImportStep::Saving,
                        kComposed * static_cast<double>(written) / static_cast<double>(objects + 1));
    }
  }
  // Objects on a layer the board lacks stay in the file, on the layer they name.
  for (auto& object : doc.ObjectsWithoutLayer) writeObject(*object);
  for (const Message& line : altered) LogMessage(line.text);
  text += '\n';
  text += kProjectEndLine;
  text += '\n';
}

// The text in CP932 with CR LF line ends into `bytes`; a long one a piece at a time,
// each ending at a line end (no character is split), telling `progress` after each.
void ConvertTelling(std::string_view text, std::string& bytes, const ImportProgress& progress) {
  if (text.size() <= kBytesPerReport) {
    Utf8ToCp932CrLf(text, bytes);
    return;
  }
  bytes.clear();
  bytes.reserve(text.size() + text.size() / 8);
  std::string piece;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t lineEnd = text.find('\n', at + kBytesPerReport);
    const std::size_t end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    Utf8ToCp932CrLf(text.substr(at, end - at), piece);
    bytes += piece;
    at = end;
    progress.Report(ImportStep::Saving,
                    kComposed + (kConverted - kComposed) * static_cast<double>(at) / static_cast<double>(text.size()));
  }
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
  ConvertTelling(doc.Composed.text, doc.Composed.bytes, progress);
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

// WriteProjectFile after its start line; a long file is written a piece at a time,
// telling `progress` after each.
bool WriteProjectBytes(Document& doc, const std::string& path, const std::string& bytes, Messages& messages,
                       const ImportProgress& progress = NoImportProgress()) {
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
    for (std::size_t at = 0; at < bytes.size(); at += kBytesPerReport) {
      if (!file.Write(std::string_view(bytes).substr(at, kBytesPerReport))) break;
      progress.Report(ImportStep::Saving,
                      kConverted + (1 - kConverted) * static_cast<double>(at) / static_cast<double>(bytes.size()));
    }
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

namespace {

// A project that would name an artwork file by a name leading elsewhere is not written:
// opened again, it would lose that copper.
bool NamesKept(const Document& doc, const std::string& path, Messages& messages) {
  std::error_code error;
  const std::string folder = fs::absolute(path, error).parent_path().string();
  const std::string why = ArtworkNameNotKept(doc, folder, path);
  if (why.empty()) return true;
  messages.Error(why, path);
  return false;
}

}  // namespace

bool WriteProjectFile(Document& doc, const std::string& path, const std::string& bytes, Messages& messages) {
  LogMessage("*Start Save Kalvo", 2);
  if (!NamesKept(doc, path, messages)) return false;
  return WriteProjectBytes(doc, path, bytes, messages);
}

bool SaveProject(Document& doc, const std::string& path, Messages& messages, const ImportProgress& progress) {
  LogMessage("*Start Save Kalvo", 2);
  if (!NamesKept(doc, path, messages)) return false;
  progress.Report(ImportStep::Saving, 0);
  const bool saved = WriteProjectBytes(doc, path, ProjectFileBytes(doc, path, progress), messages, progress);
  progress.Report(ImportStep::Saving, 1);
  return saved;
}
