#include "model/section_wholeness.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>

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

// The keys of a kind of section, worked out once for the process: every project, pasted
// object and undo step read would otherwise write a fresh object of each kind again.
// Names the reader does not know hold no keys and are not kept, so a file of made-up
// section names cannot grow the store.
const std::unordered_set<std::string>& ExpectedKeys(const std::string& name) {
  static std::mutex guard;
  static std::unordered_map<std::string, std::unordered_set<std::string>> known;
  static const std::unordered_set<std::string> none;
  std::lock_guard<std::mutex> lock(guard);
  if (const auto found = known.find(name); found != known.end()) return found->second;
  std::unordered_set<std::string> keys = KeysEverySectionHolds(name);
  if (keys.empty()) return none;
  return known.emplace(name, std::move(keys)).first->second;
}

}  // namespace

void SectionWholeness::Begin(const std::string& name, const std::string& description) {
  if (current_) EndSection();
  current_ = &ExpectedKeys(name);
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
