#include "model/project_file.h"

#include "model/host.h"
#include "model/object_factory.h"
#include "model/project_check.h"
#include "model/project_line.h"
#include "model/property_io.h"
#include "model/read_limits.h"
#include "model/section_wholeness.h"
#include "model/text_file.h"

namespace {

// Longest piece of a line handled at once, in characters; a longer line is cut into
// pieces that are read as lines of their own.
constexpr std::size_t kMaxLineChars = 9999;
// The reading tells how far it has come after this many lines.
constexpr std::size_t kLinesPerReport = 8192;

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Where the key lines of the current section go.
class SectionTarget {
 public:
  SectionTarget(Document& doc, ProjectSections& out, ProjectReadMode mode) : doc_(doc), out_(out), mode_(mode) {}

  void Begin(const std::string& line, std::size_t lineNumber) {
    Finish();
    wholeness_.Describe(Description());
    // "[NAME]"; a line without its closing bracket names nothing known.
    const std::string name = line.size() >= 2 && line.back() == ']' ? line.substr(1, line.size() - 2) : std::string();
    name_ = name;
    wholeness_.Begin(name, "[" + name + "]");
    kind_ = Kind::LastObject;
    if (name == "MAIN") {
      kind_ = mode_ == ProjectReadMode::Project && FirstOfItsName(mainLine_, lineNumber) ? Kind::Main : Kind::None;
    } else if (name == "WINDOW") {
      kind_ = mode_ == ProjectReadMode::Project && FirstOfItsName(windowLine_, lineNumber) ? Kind::Window : Kind::None;
    } else if (name == "LAYER") {
      out_.layers.push_back(std::make_unique<CObjLayer>());
      kind_ = Kind::Layer;
    } else if (name == "GERBER") {
      out_.artworks.push_back(MakeArtwork(nullptr, -1));
      kind_ = Kind::Artwork;
    } else if (auto object = MakeBoardObject(name)) {
      lastObject_ = object.get();
      out_.objects.push_back(std::move(object));
      kind_ = Kind::Object;
      inObjectSection_ = true;
    }
    if (kind_ != Kind::LastObject) ++out_.knownSections;
  }

  void Assign(const ProjectLine& line) {
    wholeness_.Key(line.key);
    PropertyIo io = PropertyIo::Reader(line.key, line.value);
    switch (kind_) {
      case Kind::Main: doc_.Settings.ReadWriteProperty(io); break;
      case Kind::Window: doc_.Window.ReadWriteProperty(io); break;
      case Kind::Layer: out_.layers.back()->ReadWriteProperty(io); break;
      case Kind::Artwork: out_.artworks.back()->Serialize(io); break;
      case Kind::Object:
      case Kind::LastObject:
        if (lastObject_) lastObject_->ReadWriteProperty(io);
        break;
      case Kind::None: break;
    }
    if (io.IntWasNoNumber() || io.IntWasNotInteger()) {
      const bool object = kind_ == Kind::Object || kind_ == Kind::LastObject;
      auto& list = io.IntWasNoNumber() ? out_.intsWithoutNumber : out_.intsNotInteger;
      list.push_back({object ? lastObject_ : nullptr, Description(), line.key, line.value});
    }
  }

  // The end of the text: whether it ended inside a section.
  void EndOfText(bool endsWithLineEnd) {
    Finish();
    wholeness_.Describe(Description());
    wholeness_.EndOfText(endsWithLineEnd);
    out_.cutShort = wholeness_.CutShort();
    out_.lastCompleteSection = wholeness_.LastWhole();
  }

  // The end of an object's own section.
  void Finish() {
    if (!inObjectSection_) return;
    inObjectSection_ = false;
    lastObject_->SectionLoaded();
  }

 private:
  enum class Kind { None, Main, Window, Layer, Artwork, Object, LastObject };

  // Whether the section a file holds once begins here for the first time: a later one
  // is passed over whole (its keys would otherwise mix with the first's), and noted.
  bool FirstOfItsName(std::size_t& firstLine, std::size_t lineNumber) {
    if (firstLine == 0) {
      firstLine = lineNumber;
      return true;
    }
    out_.heldTwice.push_back({"[" + name_ + "]", firstLine, lineNumber});
    return false;
  }

  // The current section as a message names it: its header and what it is called.
  std::string Description() const {
    const std::string header = "[" + name_ + "]";
    switch (kind_) {
      case Kind::Layer: return header + " " + out_.layers.back()->LayerName;
      case Kind::Artwork: return header + " " + out_.artworks.back()->OrgPath;
      case Kind::Object: return header + " " + lastObject_->LongName;
      default: return header;
    }
  }

  Document& doc_;
  ProjectSections& out_;
  ProjectReadMode mode_;
  Kind kind_ = Kind::None;
  std::string name_;
  SectionWholeness wholeness_;
  CPartObj* lastObject_ = nullptr;
  bool inObjectSection_ = false;
  std::size_t mainLine_ = 0, windowLine_ = 0;  // where each began first; 0 before
};

// Reads one line; counts it as a section or a key line.
void ReadLine(std::string_view piece, std::size_t lineNumber, bool& inSection, SectionTarget& target,
              ProjectChecker& checker, ProjectSections& out) {
  const ProjectLine line = SplitProjectLine(piece);
  if (line.key.empty()) return;
  checker.Line(line);
  if (line.key[0] == '[') {
    inSection = true;
    ++out.sectionsRead;
    target.Begin(line.key, lineNumber);
  } else if (inSection) {
    ++out.keyLinesRead;
    target.Assign(line);
  }
}

// Whether a line ends at `at`: a line feed, or a carriage return that no line feed
// follows (files whose lines end in CR alone).
bool EndsLine(const std::string& text, std::size_t at) {
  return text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'));
}

}  // namespace

void ReadProjectText(const std::string& text, Document& doc, ProjectSections& out, ProjectReadMode mode,
                     const ImportProgress& progress) {
  SectionTarget target(doc, out, mode);
  // The wholeness check looks at the lines as they are split for reading.
  ProjectChecker checker;
  bool inSection = false;  // lines before the first section are ignored
  // A text of far too many sections is refused before any object is made of it (the
  // count below still catches sections that do not start their lines).
  std::size_t headers = 0;
  for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1))
    if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r') ++headers;
  if (headers > kMaxProjectSections) {
    out.overLimit = FillPlaceholders(TranslateText("$PROJECTTOOMANYSECTIONS"), {std::to_string(kMaxProjectSections)});
    out.check = checker.Finish();
    return;
  }
  std::size_t start = 0, lines = 0;
  std::size_t lineNumber = 1;  // of the text, counting a line cut into pieces once
  while (start < text.size()) {
    if (++lines % kLinesPerReport == 0 &&
        !progress.Report(ImportStep::Reading, static_cast<double>(start) / static_cast<double>(text.size())))
      break;
    // One line with its line end, or the longest piece of it the reader takes.
    std::size_t end = start, chars = 0;
    while (end < text.size()) {
      if (StartsCharacter(text[end]) && ++chars > kMaxLineChars) break;
      if (EndsLine(text, end++)) break;
    }
    ReadLine(std::string_view(text).substr(start, end - start), lineNumber, inSection, target, checker, out);
    if (EndsLine(text, end - 1)) ++lineNumber;
    start = end;
    if (out.sectionsRead > kMaxProjectSections) {
      out.overLimit = FillPlaceholders(TranslateText("$PROJECTTOOMANYSECTIONS"), {std::to_string(kMaxProjectSections)});
      break;
    }
    if (out.keyLinesRead > kMaxProjectKeyLines) {
      out.overLimit = FillPlaceholders(TranslateText("$PROJECTTOOMANYKEYS"), {std::to_string(kMaxProjectKeyLines)});
      break;
    }
  }
  // A last line that lost only its line feed lost nothing.
  target.EndOfText(text.empty() || text.back() == '\n' || text.back() == '\r');
  out.check = checker.Finish();
}

void ReadProjectBytes(std::string_view bytes, Document& doc, ProjectSections& out, ProjectReadMode mode) {
  ReadProjectText(DecodeTextFileBytes(bytes), doc, out, mode);
}

bool ReadProjectSections(const std::string& path, Document& doc, ProjectSections& out, ProjectReadMode mode) {
  std::string text;
  if (!ReadWholeTextFile(text, path, nullptr, kMaxProjectFileBytes)) return false;
  ReadProjectText(text, doc, out, mode);
  return true;
}
