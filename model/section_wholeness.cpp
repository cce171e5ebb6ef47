#include "model/section_wholeness.h"

#include <algorithm>

#include "model/board_settings.h"
#include "model/layer.h"
#include "model/layer_artwork.h"
#include "model/object_factory.h"
#include "model/project_line.h"
#include "model/property_io.h"
#include "model/window_settings.h"

namespace {

// The keys a fresh object of the section's kind writes; none for names the reader
// does not know.
std::unordered_set<std::string> KeysEverySectionHolds(const std::string& name) {
  std::string text;
  PropertyIo io = PropertyIo::Writer(text);
  if (name == "MAIN") {
    BoardSettings().ReadWriteProperty(io);
  } else if (name == "WINDOW") {
    WindowSettings().ReadWriteProperty(io);
  } else if (name == "LAYER") {
    CObjLayer().ReadWriteProperty(io);
  } else if (name == "GERBER") {
    MakeArtwork(nullptr, 0)->Serialize(io);
  } else if (auto object = MakeBoardObject(name)) {
    object->ReadWriteProperty(io);
  }
  std::unordered_set<std::string> keys;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const ProjectLine line = SplitProjectLine(std::string_view(text).substr(start, end - start));
    if (!line.key.empty() && line.key[0] != '[') keys.insert(line.key);
    start = end + 1;
  }
  return keys;
}

}  // namespace

void SectionWholeness::Begin(const std::string& name, const std::string& description) {
  if (current_) EndSection();
  auto found = expected_.find(name);
  if (found == expected_.end()) found = expected_.emplace(name, KeysEverySectionHolds(name)).first;
  current_ = &found->second;
  matched_ = 0;
  description_ = description;
}

void SectionWholeness::Key(const std::string& key) {
  if (current_ && current_->count(key)) ++matched_;
}

bool SectionWholeness::EndSection() {
  const bool whole = matched_ >= current_->size();
  // Sections that hold no keys of their own (unknown names, the end line) name no place.
  const bool names = !current_->empty();
  current_ = nullptr;
  ++ended_;
  allWhole_ = allWhole_ && whole;
  if (whole && names) lastWhole_ = description_;
  return whole;
}

void SectionWholeness::EndOfText(bool endsWithLineEnd) {
  if (!current_) {
    cutShort_ = !endsWithLineEnd && ended_ > 0;
    return;
  }
  // Hand-made files with few keys in every section are no cut: only a last section
  // short of keys after whole ones is.
  const bool wholeBefore = allWhole_ && ended_ > 0;
  const std::string before = lastWhole_;
  const bool whole = EndSection();
  cutShort_ = !endsWithLineEnd || (!whole && wholeBefore);
  if (cutShort_) lastWhole_ = before;
}
