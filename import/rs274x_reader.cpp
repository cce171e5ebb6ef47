// Reading an RS-274X (extended Gerber) file into the wiring drawing: the blocks in file
// order, what they make, and what is told about the file. Draws become polylines and
// arcs, flashes circles, rectangles, ovals and areas, regions areas; clear objects
// erase what lies under them; every area is scan-filled. All lengths of the result
// are metres.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "import/import_units.h"
#include "import/rs274x_reader.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/user_file.h"
#include "model/pi.h"
#include "model/told_list.h"

using namespace rs274x;

Rs274xReader::Rs274xReader(std::istream& in, double scale, const std::string& path, Messages& messages,
                           long long maxBytes, long long maxOperations, long long maxEntities,
                           long long maxAperturePoints, long long maxShapeWork, const ImportProgress& progress)
    : in_(in),
      path_(path),
      messages_(messages),
      progress_(progress),
      maxBytes_(maxBytes),
      maxOperations_(maxOperations),
      maxEntities_(maxEntities),
      xFactor_(scale),
      yFactor_(scale) {
  drawing_->Init();
  drawing_->ResetAttributes();
  budget_.points = static_cast<std::size_t>(std::max(0LL, maxAperturePoints));
  budget_.work.left = static_cast<std::size_t>(std::max(0LL, maxShapeWork));
  maxAperturePoints_ = maxAperturePoints;
}

void Rs274xReader::Read() {
  std::string block;
  char buffer[65536];
  std::size_t length = 0, at = 0;
  long long bytes = 0, operations = 0;
  const long long size = std::min(StreamBytesLeft(in_), maxBytes_);
  for (;;) {
    if (at == length) {
      if (!progress_.Report(ImportStep::Reading, size > 0 ? static_cast<double>(bytes) / size : 0)) break;
      // Reading stops at the bounds of read_limits.h, saying so, rather than fill the
      // memory and the drawing file with a damaged or foreign file.
      if (bytes >= maxBytes_) {
        if (!ended_ && in_.peek() != std::char_traits<char>::eof())
          CutAtBound("$GBRTOOLONG", {std::to_string(maxBytes_ >> 20)});
        break;
      }
      in_.read(buffer, static_cast<std::streamsize>(std::min<long long>(sizeof buffer, maxBytes_ - bytes)));
      length = static_cast<std::size_t>(in_.gcount());
      bytes += static_cast<long long>(length);
      at = 0;
      if (length == 0) break;
    }
    const char c = buffer[at++];
    if (ended_) {
      // Nothing may follow M02: the first block that does is told, and nothing is read.
      if (c == '\n') ++line_;
      if (static_cast<unsigned char>(c) <= ' ') continue;
      if (block.empty()) blockLine_ = line_;
      block.push_back(c);
      if (c == '*' || block.size() > 80) break;
      continue;
    }
    // Line breaks carry no meaning but are counted for the messages; blanks and tabs
    // indent.
    if (c == '\n') {
      ++line_;
      continue;
    }
    if (c == '\r' || c == ' ' || c == '\t') continue;
    // A comment runs to its "*" whatever it holds, "%" included.
    if (c == '%' && !(mode_ == kCommands && IsCommentStart(block))) {
      if (mode_ == kMacroLines) MacroEnded();
      mode_ = mode_ == kCommands ? kParameters : kCommands;
      blockLine_ = 0;
      continue;
    }
    if (c != '*') {
      if (blockLine_ == 0) blockLine_ = line_;
      block.push_back(static_cast<char>(c));  // a block is read whole, however long
      continue;
    }
    if (blockLine_ == 0) blockLine_ = line_;
    block_ = &block;
    anyBlock_ = true;
    bool end = false;
    if (mode_ == kCommands && !block.empty() && ++operations > maxOperations_) {
      CutAtBound("$GBRTOOMANY", {std::to_string(maxOperations_), std::to_string(maxOperations_)});
      break;
    }
    if (mode_ == kCommands) {
      end = CommandBlock(block);
      // One block may make many entities (a flash of a shape of many points, a
      // shape carried along an arc): they are bounded as well as the blocks.
      if (entityBound_) {
        CutAtBound("$GBRTOOMANYENTITIES", {std::to_string(maxEntities_)});
        break;
      }
    } else if (mode_ == kParameters) {
      Parameter(block);
    } else if (!block.empty() && macro_) {
      macro_->lines.push_back(block);
      macro_->lineNumbers.push_back(blockLine_);
    }
    NoteClearObjects();
    if (!block.empty()) {
      lastLine_ = blockLine_;
      lastBlock_ = block;  // its text reuses the room of the one before
      lastMode_ = mode_;
    }
    block.clear();
    blockLine_ = 0;
    if (end) ended_ = true;
  }
  if (ended_ && !block.empty()) TellAt("$GBRAFTEREND", blockLine_, Shortened(block));
}

// Merges clear shapes, fills the areas, and warns once about clear objects that
// remain copper.
std::unique_ptr<Gm2DDrawing> Rs274xReader::Finish() {
  block_ = nullptr;  // the block text lived only while reading
  // The end of the file (or M02) closes a block still open.
  if (repeat_.first > 0) TellAtEnd("$GBRREPEATOPEN", {std::to_string(repeatLine_)});
  // A region still open is ended first, at the point the file left it and while its
  // pieces are still in the drawing: a block or a step and repeat closed after it
  // takes it, kept or left out, as it ended.
  LeaveOutOpenRegion();
  CloseOpenBlocks();
  CloseStepAndRepeat();
  ReportUndefinedMacros();
  ApplyImageTransform();
  const ClearLayering layered = LayClearObjects(
      *drawing_, budget_.work, [this](std::size_t n) { return Room(n); },
      [this](const Gm2DArea& area) { return evenOddRegions_.count(&area) > 0; });
  FillSelfCrossingRegions();
  // Clear objects too entangled with a dark object under them to lay out are told at
  // the first of them, and become holes of the dark areas that hold them.
  if (!layered.clearLeft.empty()) {
    const auto found = clearMadeAt_.find(layered.clearLeft.front());
    TellAt("$GBRCLEARNOTLAID", found == clearMadeAt_.end() ? lastLine_ : found->second.line,
           found == clearMadeAt_.end() ? std::string() : found->second.construct,
           {std::to_string(layered.clearLeft.size() - 1)});
  }
  if (layered.leftAsTheyWere > 0) MergeClearShapes(*drawing_);
  ReportWhatWasLeftOut();
  ReportFaults();
  ReportMoreTold();
  return std::move(drawing_);
}

void Rs274xReader::NoteClearObjects() {
  const int count = drawing_->GetEntityCount();
  for (int i = notedEntities_ + 1; i <= count; ++i) {
    const Gm2DEntity* e = drawing_->EntityAt(i);
    if (!e || e->Parent || e->Polarity != 0) continue;
    // The texts of the first so many; beyond, a message names the line alone.
    clearMadeAt_[e] = {blockLine_, clearMadeAt_.size() < kNamedClearObjects ? Construct() : std::string()};
  }
  notedEntities_ = std::max(notedEntities_, count);
}

// Whether `more` entities may still be made; when not, nothing more is made and
// reading stops after the block, with the bound named.
bool Rs274xReader::Room(std::size_t more) {
  if (!entityBound_ &&
      static_cast<long long>(drawing_->GetEntityCount()) +
              static_cast<long long>(std::min<std::size_t>(more, static_cast<std::size_t>(maxEntities_) + 1)) <=
          maxEntities_)
    return true;
  entityBound_ = true;
  return false;
}

// Reading stopped at a bound: what was read is kept, and the bound is named.
void Rs274xReader::CutAtBound(const char* key, std::vector<std::string> bound) {
  cutAtBound_ = true;
  bound.insert(bound.begin(), path_);
  messages_.Warning(FillPlaceholders(TranslateText(key), bound), path_);
}

void Rs274xReader::ReportWhatWasLeftOut() {
  // A file without a single block is no Gerber file cut short; its caller says what it is.
  if (!ended_ && anyBlock_ && !cutAtBound_) TellAtEnd("$GBRNOEND");
  if (openRegion_) TellAtEnd("$GBROPENREGION", {std::to_string(regionLine_)});
  if (regionKeptAtEnd_) TellAtEnd("$GBRREGIONNOTENDED", {std::to_string(regionLine_)});
  if (undefinedUses_ > 0) {
    std::string codes;
    for (const int code : undefinedApertures_) codes += (codes.empty() ? "" : ", ") + ApertureName(code);
    messages_.Warning(FillPlaceholders(TranslateText("$GBRNOAPERTURE"), {path_, std::to_string(undefinedUses_), codes}),
                      path_);
  }
}

// Whether the aperture in use is defined; a flash or draw with one that is not is
// counted and left out.
bool Rs274xReader::ApertureDefined() {
  if (drawing_->AttributeAt(aperture_) && !DerivedAperture(aperture_)) return true;
  ++undefinedUses_;
  if (std::find(undefinedApertures_.begin(), undefinedApertures_.end(), aperture_) == undefinedApertures_.end() &&
      undefinedApertures_.size() < kNamedUndefinedApertures)
    undefinedApertures_.push_back(aperture_);
  return false;
}

std::string Rs274xReader::DCodes(const std::vector<int>& codes) const {
  std::vector<std::string> names;
  for (const int code : codes) names.push_back(ApertureName(code));
  return ToldNames(names);
}

void Rs274xReader::Say(const char* key, std::vector<std::string> args) {
  args.insert(args.begin(), path_);
  messages_.Warning(FillPlaceholders(TranslateText(key), args), path_);
}

std::string Rs274xReader::Shortened(const std::string& text) {
  return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

std::string Rs274xReader::Construct() const {
  std::string text;
  AppendConstruct(text);
  return text;
}

void Rs274xReader::AppendConstruct(std::string& out) const {
  if (!block_) return;
  if (mode_ != kCommands) out += '%';
  if (block_->size() > 80) out.append(*block_, 0, 77).append("...");
  else out += *block_;
  out += mode_ == kCommands ? "*" : "*%";
}

void Rs274xReader::Tell(const char* key, std::vector<std::string> args) {
  TellAt(key, blockLine_ > 0 ? blockLine_ : line_, Construct(), std::move(args));
}

void Rs274xReader::TellAt(const char* key, int line, const std::string& construct, std::vector<std::string> args) {
  Told& told = told_[key];
  if (told.line > 0) {
    ++told.more;
    return;
  }
  told.line = line;
  args.insert(args.begin(), {path_, std::to_string(line), construct});
  messages_.Warning(FillPlaceholders(TranslateText(key), args), path_);
}

void Rs274xReader::TellAtEnd(const char* key, std::vector<std::string> args) {
  const std::string text = Shortened(lastBlock_);
  TellAt(key, lastLine_, lastMode_ == kCommands ? text + "*" : "%" + text + "*%", std::move(args));
}

void Rs274xReader::ReportMoreTold() {
  for (const auto& [key, told] : told_)
    if (told.more > 0) Say("$GBRTOLDMORE", {std::to_string(told.more), std::to_string(told.line)});
}

void Rs274xReader::ReportFaults() {
  if (!tooManyParameters_.empty())
    Say("$GBRAPERTUREPARAMS",
        {DCodes(tooManyParameters_), std::to_string(kMaxApertureParameters), std::to_string(kMaxApertureParameters)});
  if (!shapesCut_.empty())
    Say("$GBRSHAPECUT", {DCodes(shapesCut_), std::to_string(kMaxPolygonVertices), std::to_string(kMaxMoireRings),
                         std::to_string(kMaxMoireRings)});
  if (budgetSpentAt_ > 0) Say("$GBRSHAPEBUDGET", {std::to_string(maxAperturePoints_), ApertureName(budgetSpentAt_)});
  if (!tooEntangled_.empty()) Say("$GBRMACROENTANGLED", {DCodes(tooEntangled_)});
  if (entangledRegions_ > 0) Say("$GBRREGIONENTANGLED", {std::to_string(entangledRegions_)});
  if (selfCrossing_ > 0)
    Say("$GBRSELFCROSS", {std::to_string(selfCrossing_), FormatText("%.4f", selfCrossingAt_.x * 1000),
                          FormatText("%.4f", selfCrossingAt_.y * 1000)});
}

// One command block; true when it ends the file.
bool Rs274xReader::CommandBlock(const std::string& written) {
  if (written.empty()) return false;
  if (IsBlock(written, "M00") || IsBlock(written, "M02")) {
    understood_ = true;
    return true;
  }
  if (IsCommentStart(written)) {
    // Only D01, D02, G01, G02 and G03 belong in a region; a comment there is skipped.
    if (region_) Tell("$GBRNOTINREGION");
    // "G04 #@! " followed by an attribute means that attribute.
    if (StartsWith(written, "G04#@!")) Attribute(std::string_view(written).substr(6));
    return false;
  }
  // Codes in lower case and G codes of one or three digits: read as the format writes
  // them now, and told.
  const bool standard = InStandardStyle(written);
  const std::string restyled = standard ? std::string() : StandardStyle(written);
  const std::string& block = standard ? written : restyled;
  if (!standard) Tell("$GBRSTYLEVARIANT", {block + "*"});
  GerberCommand command;
  const bool operation = ParseCommand(block, modal_, command);
  if (modal_.G >= 1 && modal_.G <= 3) plotModeGiven_ = true;
  if (!operation) return false;
  if (command.unreadableField) {
    // Left out rather than moved: no coordinate holds the number.
    Tell("$GBRNUMBERUNREADABLE", {std::to_string(command.unreadableDigits), std::string(1, command.unreadableField)});
    return false;
  }
  if (LooksLikeCommand(block)) understood_ = true;
  // Coordinates are whole numbers in the file's format: a decimal point ends them.
  if (block.find('.') != std::string::npos) Unsupported("$GBRFEATDECIMAL");
  switch (command.G) {
    case 36:
      if (region_) Tell("$GBRNOTINREGION");  // a region cannot hold another
      else region_ = NewRegion(), regionLine_ = blockLine_;
      break;
    case 37:
      if (!region_) Tell("$GBRNOREGIONOPEN");
      CloseContour();
      region_ = nullptr;
      break;
    case 70:
    case 71:
      if (region_) Tell("$GBRNOTINREGION");
      SetUnit(command.G == 70 ? kInch : kMillimetre, false);
      break;
    case 90:
    case 91: incremental_ = command.G == 91; break;
    case 74:
    case 75:
      if (region_) Tell("$GBRNOTINREGION");
      singleQuadrant_ = command.G == 74;
      arcModeGiven_ = true;
      break;
    default: break;
  }
  // D00 and D04 to D09 name neither an aperture nor an operation.
  if (command.hasD && (command.D == 0 || (command.D >= 4 && command.D <= 9))) {
    Tell("$GBRDCODERESERVED", {std::to_string(command.D)});
    return false;
  }
  if (region_ && command.hasD && (command.D >= 10 || command.D == 3)) Tell("$GBRNOTINREGION");
  // Each contour of a region becomes an area of its own.
  if (region_ && command.D == 2) {
    CloseContour();
    if (!region_->Boundary.empty()) region_ = NewRegion();
  }
  static const int kNoEntities[] = {36, 37, 70, 71, 74, 75, 90, 91, 4};
  if (std::find(std::begin(kNoEntities), std::end(kNoEntities), command.G) == std::end(kNoEntities))
    MakeEntities(command);
  else if (command.hasCoordinates || command.hasD)
    // The format writes these codes alone; what else the block holds is not guessed at.
    Tell("$GBRMODEBLOCKDATA", {std::to_string(command.G)});
  // Coordinates in no known unit are not read at all.
  if (!refusal_.empty()) return true;
  return false;
}

void Rs274xReader::MakeEntities(const GerberCommand& command) {
  // The image's scale and mirror (SF, MI) act on the coordinates only.
  const double xScale = coordinateUnit_ * xFactor_ * scaleA_ * (mirrorA_ ? -1 : 1);
  const double yScale = coordinateUnit_ * yFactor_ * scaleB_ * (mirrorB_ ? -1 : 1);
  // A block without coordinates of its own stays where the last one ended. In
  // incremental notation each coordinate moves from the current point, and an axis
  // left out moves by 0.
  const bool stays = !command.hasCoordinates && command.G >= 4;
  // The increments are added in the file's units, so that a contour back at its start
  // ends exactly where it started.
  if (incremental_) {
    fileX_ += command.hasX ? command.X : 0;
    fileY_ += command.hasY ? command.Y : 0;
  } else if (!stays) {
    fileX_ = command.X;
    fileY_ = command.Y;
  }
  const double x = stays && !incremental_ ? currentX_ : static_cast<double>(fileX_) * xScale;
  const double y = stays && !incremental_ ? currentY_ : static_cast<double>(fileY_) * yScale;
  if (command.D >= 10) {
    aperture_ = ApertureSlot(command.D);
    polyline_ = nullptr;
    if (command.G == 54) return;
  }
  // A D01/D02/D03 taken over from an earlier block does not act again on a block
  // without coordinates.
  int operation = command.D >= 1 && command.D <= 3 ? command.D : 0;
  if (stays && !command.hasD) operation = 0;
  if (operation != 0 && !unitGiven_) {
    if (refusal_.empty())
      refusal_ = FillPlaceholders(TranslateText("$GBRNOUNIT"), {path_, std::to_string(blockLine_), Construct()});
    return;
  }
  if (operation != 0) {
    if (!operationMade_ && format_.empty()) Tell("$GBRNOFORMAT");
    operationMade_ = true;
  }
  TellUndefinedState(command, operation);
  if (operation != 0 && (command.hasCoordinates || !stays)) currentPointSet_ = true;
  if ((command.G == 2 || command.G == 3) && operation == 1) {
    Arc(command, x, y, xScale, yScale);
  } else if (operation == 1) {
    Draw(x, y, std::max(std::fabs(xScale), std::fabs(yScale)));
  } else if (operation == 2) {
    polyline_ = nullptr;
  } else if (operation == 3) {
    polyline_ = nullptr;
    Flash(x, y);
  }
  currentX_ = x;
  currentY_ = y;
}

// An operation that relies on a part of the graphics state the file has not set, or
// coordinates whose operation the format leaves undefined: told, and read the way
// named in the message.
void Rs274xReader::TellUndefinedState(const GerberCommand& command, int operation) {
  if (command.hasCoordinates && !command.hasD && command.D != 1)
    Tell("$GBRNOOPERATION", {command.D == 3 ? "D03" : "D02"});
  if (operation != 1) return;
  if (!plotModeGiven_) {
    // Told once: from here on the file is read as linear until it sets a mode.
    Tell("$GBRNOPLOTMODE");
    plotModeGiven_ = true;
  }
  if ((command.G == 2 || command.G == 3) && !arcModeGiven_) Tell("$GBRARCNOMODE");
  if ((command.G == 2 || command.G == 3) && (!command.hasI || !command.hasJ))
    Tell("$GBRARCNOOFFSET", {!command.hasI && !command.hasJ ? "I, J" : !command.hasI ? "I" : "J"});
  if (!currentPointSet_) Tell("$GBRNOCURRENTPOINT");
}

bool CGerberImport::ReadRS274X(const std::string& path, double scale) {
  UserFileStream file(path, UserFile::kAnySize);  // the reader bounds what it takes
  if (!file.IsOpen()) {
    messages.Error(
        file.Missing() ? FillPlaceholders(TranslateText("$CANNOTOPENFILE"), {path}) : UserFileNotRead(path, file.Why()),
        path);
    return false;
  }
  return ReadRS274X(file, path, scale);
}

bool CGerberImport::ReadRS274X(std::istream& in, const std::string& path, double scale) {
  Rs274xReader reader(in, scale, path, messages, maxGerberBytes, maxGerberOperations, maxGerberEntities,
                      maxGerberAperturePoints, maxGerberShapeWork, *progress);
  reader.Read();
  // A read its caller stopped takes nothing and says nothing more.
  if (progress->Stopped()) return false;
  // Bytes the system could not read are no sign of what the file holds.
  if (const std::string failed = StreamReadFailure(in); !failed.empty()) {
    messages.Error(UserFileNotRead(path, failed), path);
    return false;
  }
  if (!reader.Refusal().empty()) {
    messages.Error(reader.Refusal(), path);
    return false;
  }
  if (!reader.Understood()) {
    messages.Error(FillPlaceholders(TranslateText("$GBRNOTGERBER"), {path}), path);
    return false;
  }
  static const double kNoOrigin[3] = {0, 0, 0};
  AddDrawingLayer(reader.Finish(), 1, path, kNoOrigin);
  if (!progress->Report(ImportStep::Reading, 1)) return false;
  WiringDrawing()->FillAreas();
  return progress->Report(ImportStep::Reading, 1);
}
