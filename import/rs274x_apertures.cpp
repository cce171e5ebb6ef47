// The parameter blocks of an RS-274X file: unit, format, polarity, aperture and macro
// definitions.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "import/import_units.h"
#include "import/rs274x_reader.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/pi.h"
#include "model/told_list.h"

using namespace rs274x;

// Tells a part of the format this reader does not follow (the key of its name in the
// language table, then what goes into it) at its first block; further blocks using it
// are counted.
void Rs274xReader::Unsupported(const std::string& key, const std::string& value) {
  const std::string feature = value.empty() ? key : key + '\n' + value;
  Told& told = told_[feature];
  if (told.line > 0) {
    ++told.more;
    return;
  }
  told.line = blockLine_ > 0 ? blockLine_ : line_;
  messages_.Warning(FillPlaceholders(TranslateText("$GBRNOTFOLLOWED"),
                                     {path_, std::to_string(told.line), Construct(), TranslatedFeature(feature)}),
                    path_);
}

std::string Rs274xReader::TranslatedFeature(const std::string& feature) {
  const std::size_t split = feature.find('\n');
  if (split == std::string::npos) return TranslateText(feature);
  return FillPlaceholders(TranslateText(feature.substr(0, split)), {feature.substr(split + 1)});
}

// A format parameter after its "FS": the zero omission and notation letters, then X
// and Y with the same integer and decimal digits.
void Rs274xReader::CheckFormat(std::string_view text) {
  const std::size_t x = text.find('X'), y = text.find('Y');
  const std::string_view letters = text.substr(0, x);
  if (letters.find('I') != std::string_view::npos) incremental_ = true;
  const auto inRange = [&](std::size_t at) { return at < text.size() && text[at] >= '1' && text[at] <= '6'; };
  // Trailing zeros omitted: a coordinate has all its integer and decimal digits once
  // padded on the right.
  const auto digits = [&](std::size_t at) {
    if (at == std::string_view::npos || at + 2 >= text.size()) return 0;
    return static_cast<int>(ParseLeadingInt(text.substr(at + 1, 1)) + ParseLeadingInt(text.substr(at + 2, 1)));
  };
  if (letters.find('T') != std::string_view::npos) modal_.xDigits = digits(x), modal_.yDigits = digits(y);
  const bool valid = letters.find_first_not_of("LTAI") == std::string_view::npos && x != std::string_view::npos &&
                     y == x + 3 && text.size() == y + 3 && inRange(x + 1) && inRange(x + 2) &&
                     text.substr(x + 1, 2) == text.substr(y + 1, 2);
  if (!valid) Tell("$GBRFORMATBAD");
}

int Rs274xReader::ParameterCodeOf(std::string_view text) {
  struct Entry {
    const char* prefix;
    int code;
  };
  static const Entry kEntries[] = {
      {"MOIN", kUnitInchCode},   {"MOMM", kUnitMillimetreCode},
      {"FS", kFormat},           {"ADD", kApertureCircleCode},
      {"LPD", kDarkPolarity},    {"LPC", kClearPolarity},
      {"IR", kImageRotation},    {"OF", kOffset},
      {"SF", kScaleFactor},      {"MI", kMirror},
      {"IPPOS", kPositiveImage}, {"IPNEG", kNegativeImage},
      {"AM", kMacroDefinition},  {"AS", kAxisSelect},
  };
  for (const Entry& e : kEntries)
    if (StartsWith(text, e.prefix)) return e.code;
  return kUnknownParameter;
}

void Rs274xReader::Parameter(const std::string& text) {
  const int code = ParameterCodeOf(text);
  if (code != kUnknownParameter) understood_ = true;
  // Only D01, D02, G01, G02 and G03 belong in a region: any parameter there is applied
  // as written, and told.
  if (region_ && !text.empty()) Tell("$GBRNOTINREGION");
  switch (code) {
    case kUnitInchCode: SetUnit(kInch, true); break;
    case kUnitMillimetreCode: SetUnit(kMillimetre, true); break;
    case kFormat:
      // Given once; a second one that differs does not change the coordinates' meaning.
      if (!format_.empty()) {
        if (text != format_) Tell("$GBRFORMATAGAIN");
        break;
      }
      format_ = text;
      xFactor_ = FormatFactor(std::string_view(text).substr(2), 'X');
      yFactor_ = FormatFactor(std::string_view(text).substr(2), 'Y');
      CheckFormat(std::string_view(text).substr(2));
      break;
    case kApertureCircleCode: DefineAperture(std::string_view(text).substr(3)); break;
    case kDarkPolarity:
    case kClearPolarity:
      polarity_ = code == kDarkPolarity ? 1 : 0;
      polyline_ = nullptr;  // a draw after it is a new object
      break;
    case kMacroDefinition: {
      auto macro = std::make_unique<GerberMacro>();
      macro->name = text.substr(2, text.size() > 2 ? text.size() - 2 : 0);
      // Names are unique: apertures keep taking the first macro of a name.
      if (FindMacro(macro->name)) Tell("$GBRMACROAGAIN", {macro->name});
      macro_ = macro.get();
      macros_.push_back(std::move(macro));
      mode_ = kMacroLines;
      break;
    }
    case kNegativeImage: Tell("$GBRIMAGENEGATIVE"); break;
    case kImageRotation:
    case kOffset:
    case kScaleFactor:
    case kMirror:
    case kAxisSelect: ImageParameter(code, text); break;
    default:  // positive image, names, attributes
      if (StartsWith(text, "TF") || StartsWith(text, "TA") || StartsWith(text, "TO") || StartsWith(text, "TD"))
        Attribute(text);
      static const char* const kKnown[] = {"SR", "AB", "LM", "LR", "LS", "TF", "TA", "TO", "TD", "IP", "IN", "LN"};
      if (!text.empty() && std::none_of(std::begin(kKnown), std::end(kKnown),
                                        [&](const char* known) { return StartsWith(text, known); }))
        Tell("$GBRUNKNOWNCOMMAND");
      if (StartsWith(text, "SR")) StepAndRepeat(std::string_view(text).substr(2));
      if (StartsWith(text, "AB")) BlockAperture(std::string_view(text).substr(2));
      if (StartsWith(text, "LM") || StartsWith(text, "LR") || StartsWith(text, "LS")) ApertureTransformParameter(text);
      break;
  }
}

// Sides above 0 (a circle may be 0), 3 to 12 vertices, a hole of no negative size.
bool Rs274xReader::StandardSizesAllowed(short shape, const double* p) {
  const double* hole = p + (shape == kAperturePolygon ? 3 : shape == kApertureCircle ? 1 : 2);
  if (!(hole[0] >= 0) || !(hole[1] >= 0)) return false;
  if (shape == kApertureCircle) return p[0] >= 0;
  if (shape == kAperturePolygon) return p[0] > 0 && p[1] >= 3 && p[1] <= 12 && p[1] == std::floor(p[1]);
  return p[0] > 0 && p[1] > 0;
}

const GerberMacro* Rs274xReader::FindMacro(const std::string& name) const {
  for (const auto& m : macros_)
    if (m->name == name) return m.get();  // names are case sensitive
  return nullptr;
}

// "ADD<code><template>,<p1>X<p2>X...": C circle, R rectangle, O oval, P polygon,
// or the name of a macro.
void Rs274xReader::DefineAperture(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  const long long dcode = ParseLeadingInt(text.substr(0, std::min<std::size_t>(at, 18)));
  std::string_view rest = text.substr(at);
  short shape = 0;
  bool standard = false;
  std::string macroName;
  if (rest.size() >= 2 && rest[1] == ',' && std::strchr("CROP", rest[0])) {
    standard = true;
    shape = rest[0] == 'C'   ? kApertureCircle
            : rest[0] == 'R' ? kApertureRectangle
            : rest[0] == 'O' ? kApertureOval
                             : kAperturePolygon;
    rest = rest.substr(2);
  } else {
    // The name runs to the comma before the parameters (an "X" belongs to it).
    const std::size_t end = rest.find(',');
    macroName = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  std::vector<double> parameters;
  bool tooManyParameters = false;
  while (!rest.empty()) {
    if (parameters.size() >= static_cast<std::size_t>(kMaxApertureParameters)) {
      tooManyParameters = true;
      break;
    }
    const std::size_t x = rest.find('X');
    // Lengths of a standard template take the file's unit; the vertex count and
    // rotation of a polygon do not.
    const bool length = standard && !(shape == kAperturePolygon && (parameters.size() == 1 || parameters.size() == 2));
    parameters.push_back(ParseLeadingReal(rest.substr(0, x)) * (length ? apertureUnit_ : 1.0));
    rest = x == std::string_view::npos ? std::string_view() : rest.substr(x + 1);
  }
  if (dcode < 10) {
    Tell("$GBRAPERTURERESERVED", {"D" + std::to_string(dcode)});
    return;
  }
  const int slot = dcode <= INT_MAX ? ApertureSlot(dcode) : 0;
  if (slot == 0) {
    Tell("$GBRAPERTURENUMBER", {std::to_string(dcode)});
    return;
  }
  if (tooManyParameters) NoteOnce(tooManyParameters_, slot);
  auto a = std::make_unique<Gm2DAttribute>();
  a->DCode = slot;
  for (std::size_t i = 0; i < 5 && i < parameters.size(); ++i) a->Params[i] = parameters[i];
  if (standard) {
    a->Shape = shape;
    if (!StandardSizesAllowed(shape, a->Params)) Tell("$GBRAPERTURESIZE", {"D" + std::to_string(dcode)});
    // Anything more than a plain circle, rectangle or oval is flashed as parts.
    const bool hole = (shape == kAperturePolygon ? a->Params[3] : a->Params[shape == kApertureCircle ? 1 : 2]) > 0;
    if (hole || shape == kAperturePolygon) {
      bool holeFits = true, cut = false;
      std::vector<Gm2DFlashPart> parts = StandardApertureParts(shape, a->Params, holeFits, &cut);
      if (!holeFits) Tell("$GBRHOLEBIG", {"D" + std::to_string(dcode)});
      if (cut) NoteOnce(shapesCut_, slot);
      if (!budget_.Take(PointsOf(parts))) {
        parts.clear();
        NoteBudgetSpent(slot);
      }
      a->Parts = std::make_shared<const std::vector<Gm2DFlashPart>>(std::move(parts));
    }
  } else if (const GerberMacro* macro = FindMacro(macroName)) {
    a->Shape = kApertureMacro;
    a->Parts = MacroShape(*macro, std::move(parameters), slot);
  } else {
    // A macro must be defined before an aperture names it: this one is made when the
    // macro follows, and told either way.
    pendingMacros_.push_back({slot, macroName, Construct(), std::move(parameters), apertureUnit_, blockLine_});
    return;
  }
  SetAperture(std::move(a));
}

int Rs274xReader::ApertureSlot(long long number) {
  if (number <= kMaxToolNumber) {
    // The file's own number, held so far for a larger one: that one moves out of its way.
    if (numberOfSlot_.count(static_cast<int>(number))) {
      const int to = FreeSlot();
      if (to > 0) MoveAperture(static_cast<int>(number), to);
    }
    return static_cast<int>(number);
  }
  if (const auto found = slotOfNumber_.find(number); found != slotOfNumber_.end()) return found->second;
  const int slot = FreeSlot();
  if (slot == 0) return 0;  // every number taken
  slotOfNumber_[number] = slot;
  numberOfSlot_[slot] = number;
  return slot;
}

int Rs274xReader::FreeSlot() {
  while (nextDerived_ >= 10 && SlotTaken(nextDerived_)) --nextDerived_;
  return nextDerived_ >= 10 ? nextDerived_ : 0;
}

std::string Rs274xReader::ApertureName(int slot) const {
  const auto found = numberOfSlot_.find(slot);
  return "D" + std::to_string(found == numberOfSlot_.end() ? slot : found->second);
}

bool Rs274xReader::SlotTaken(int slot) const {
  return drawing_->AttributeAt(slot) != nullptr || numberOfSlot_.count(slot) > 0;
}

void Rs274xReader::MoveAperture(int from, int to) {
  if (std::unique_ptr<Gm2DAttribute> moved = drawing_->Attributes->Release(from)) {
    moved->DCode = to;
    drawing_->Attributes->SetAt(to, std::move(moved));
  }
  for (int i = 1; i <= drawing_->GetEntityCount(); ++i)
    if (Gm2DEntity* e = drawing_->EntityAt(i); e && e->Aperture == from) {
      e->Aperture = to;
      if (e->IsType(kGm2DCircle) && static_cast<Gm2DCircle*>(e)->Tool == from) static_cast<Gm2DCircle*>(e)->Tool = to;
    }
  polyline_ = nullptr;
  ApertureMoved(from, to);
}

void Rs274xReader::SetAperture(std::unique_ptr<Gm2DAttribute> a) {
  const int dcode = a->DCode;
  if (drawing_->AttributeAt(dcode)) {
    // A number names one aperture only. Objects already made with it keep the shape
    // they were made with (moved to a number the file does not use); later ones take
    // the new shape.
    // A number the reader gave a scaled aperture is moved out of the file's way.
    if (!DerivedAperture(dcode)) Tell("$GBRAPERTUREAGAIN", {ApertureName(dcode)});
    int spare = kMaxToolNumber;
    while (spare >= 10 && SlotTaken(spare)) --spare;
    if (spare < 10) return;
    // The number stays the file's: only the aperture made before moves.
    const auto held = numberOfSlot_.find(dcode);
    const long long number = held == numberOfSlot_.end() ? 0 : held->second;
    const int selected = aperture_;
    MoveAperture(dcode, spare);
    if (number > 0) {
      numberOfSlot_.erase(spare);
      numberOfSlot_[dcode] = number;
      slotOfNumber_[number] = dcode;
      aperture_ = selected;
    }
  }
  drawing_->Attributes->SetAt(dcode, std::move(a));
}

void Rs274xReader::MacroEnded() {
  if (!macro_) return;
  const std::string name = macro_->name;
  for (auto it = pendingMacros_.begin(); it != pendingMacros_.end();) {
    if (it->macro != name) {
      ++it;
      continue;
    }
    Say("$GBRMACROLATER", {std::to_string(it->line), it->construct, name, std::to_string(line_)});
    auto a = std::make_unique<Gm2DAttribute>();
    a->DCode = it->dcode;
    for (std::size_t i = 0; i < 5 && i < it->parameters.size(); ++i) a->Params[i] = it->parameters[i];
    a->Shape = kApertureMacro;
    const double unit = apertureUnit_;
    apertureUnit_ = it->unit;
    a->Parts = MacroShape(*macro_, std::move(it->parameters), it->dcode);
    apertureUnit_ = unit;
    SetAperture(std::move(a));
    it = pendingMacros_.erase(it);
  }
}

void Rs274xReader::ReportUndefinedMacros() {
  for (const PendingMacroAperture& p : pendingMacros_)
    Say("$GBRMACROMISSING", {std::to_string(p.line), p.construct, p.macro, ApertureName(p.dcode)});
  pendingMacros_.clear();
}

void Rs274xReader::NoteBudgetSpent(int dcode) {
  if (budgetSpentAt_ == 0) budgetSpentAt_ = dcode;
}

// What a flash of a macro aperture draws. Apertures of the same macro, unit and
// parameters share one shape, worked out once; every shape worked out takes its
// points from the file's budget, and once that is spent no more are worked out.
std::shared_ptr<const std::vector<Gm2DFlashPart>> Rs274xReader::MacroShape(const GerberMacro& macro,
                                                                           std::vector<double> parameters, int dcode) {
  auto key = std::make_tuple(&macro, apertureUnit_, std::move(parameters));
  if (const auto found = macroShapes_.find(key); found != macroShapes_.end()) {
    if (!found->second.complete) NoteOnce(tooEntangled_, dcode);
    if (found->second.cut) NoteOnce(shapesCut_, dcode);
    if (found->second.spent) NoteBudgetSpent(dcode);
    return found->second.parts;
  }
  MacroShapeMade made;
  std::vector<Gm2DFlashPart> parts;
  // The parameters are held as the key: they take from the budget too.
  if (budget_.Take(std::get<2>(key).size())) {
    MacroFaults faults;
    const std::vector<Gm2DAttribute::Primitive> primitives =
        InstantiateMacro(macro, std::get<2>(key), apertureUnit_, faults);
    std::size_t values = 0;
    for (const Gm2DAttribute::Primitive& p : primitives) values += p.values.size();
    if (budget_.Take(values)) parts = MacroParts(primitives, made.complete, budget_, made.cut);
    TellMacroFaults(macro, faults);
  }
  made.spent = budget_.spent;
  if (made.spent) parts.clear();
  if (!made.complete) NoteOnce(tooEntangled_, dcode);
  if (made.cut) NoteOnce(shapesCut_, dcode);
  if (made.spent) NoteBudgetSpent(dcode);
  made.parts = std::make_shared<const std::vector<Gm2DFlashPart>>(std::move(parts));
  if (!made.spent) macroShapes_.emplace(std::move(key), made);
  return made.parts;
}

void Rs274xReader::SetUnit(double unit, bool fromMO) {
  if (unitGiven_ && unit != coordinateUnit_) {
    // MO holds over G70/G71; a second MO that contradicts the first is not taken.
    const bool keep = unitFromMO_;
    Tell(keep ? "$GBRUNITKEPT" : "$GBRUNITCHANGED");
    if (keep) return;
  }
  if (unitGiven_ && unitFromMO_ && !fromMO) return;
  unitGiven_ = true;
  unitFromMO_ = unitFromMO_ || fromMO;
  coordinateUnit_ = apertureUnit_ = unit;
}

void Rs274xReader::TellMacroFaults(const GerberMacro& macro, const MacroFaults& faults) {
  const auto at = [&](int k) {
    return k >= 0 && k < static_cast<int>(macro.lineNumbers.size()) ? macro.lineNumbers[k] : 0;
  };
  const auto text = [&](int k) {
    return k >= 0 && k < static_cast<int>(macro.lines.size()) ? Shortened(macro.lines[k]) + "*" : std::string();
  };
  if (!faults.expression.empty())
    TellAt("$GBRMACROEXPR", at(faults.expressionLine), text(faults.expressionLine), {macro.name, faults.expression});
  if (!faults.primitive.empty())
    TellAt("$GBRMACROPRIM", at(faults.primitiveLine), text(faults.primitiveLine), {macro.name});
  if (faults.rule)
    TellAt("$GBRMACRORULE", at(faults.ruleLine), text(faults.ruleLine), {macro.name, TranslateText(faults.rule)});
  if (!faults.redefined.empty())
    TellAt("$GBRMACROVARAGAIN", at(faults.redefinedLine), text(faults.redefinedLine), {macro.name, faults.redefined});
  if (!faults.count.empty())
    TellAt("$GBRMACROCOUNT", at(faults.countLine), text(faults.countLine),
           {macro.name, std::to_string(faults.countGiven), std::to_string(faults.countWanted)});
}
