/*
 * Checks whether each artwork file could be found again from the path text the project would hold.
 * Board artworks are examined first, then those of the layers, and the first one that would be
 * lost supplies the message.
 */
#include "model/kept_names.h"

#include <filesystem>
#include <system_error>

#include "model/document.h"
#include "model/host.h"
#include "model/layer_artwork.h"
#include "model/project_file.h"
#include "model/property_io.h"

namespace fs = std::filesystem;

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  // With an error code the comparison does not throw; a path that cannot be examined gives false
  // and counts as another file.
  return fs::equivalent(a, b, error);
}

// Why the artwork's file would be lost, or "".
std::string Lost(const LayerArtwork& artwork, const std::string& folder, const std::string& projectPath) {
  // Artwork whose file is not there (kept as it was read) or that names none.
  if (!artwork.IsSaved() || artwork.Missing || artwork.OrgPath == kIdfArtworkPath) return {};
  const std::string text = ProjectPathText(artwork.PathAsWritten, artwork.OrgPath, folder);
  const std::string held = HeldPropertyText(text);
  if (held == text) return {};
  // An altered text is still accepted when the lookup from it lands on the very same file.
  if (SameFile(FileOfSavedName(SavedPathIn(folder, held)), artwork.OrgPath)) return {};
  return FillPlaceholders(TranslateText("$ARTWORKNAMENOTKEPT"), {projectPath, artwork.OrgPath, held});
}

}  // namespace

std::string ArtworkNameNotKept(const Document& doc, const std::string& folder, const std::string& projectPath) {
  for (const auto& artwork : doc.BoardArtworks)
    if (std::string why = Lost(*artwork, folder, projectPath); !why.empty()) return why;
  for (const auto& layer : doc.Layers)
    if (layer->Artwork)
      if (std::string why = Lost(*layer->Artwork, folder, projectPath); !why.empty()) return why;
  return {};
}
