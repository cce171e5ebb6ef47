/*
 * Turns the board's settings and the solver's part records into the text of the HTML report.
 * ReportValues makes a map from placeholder name to text, PartsTableRows and TemperatureTableRows
 * make unescaped cells, and ComposeReport takes the results of all three, adds the picture links
 * and tables, and fills the template. The document is only read. The temperature rows find their
 * components through tmp_PartID, so the document must still carry the part numbers that the
 * records were made with.
 */
#include "shell/report_values.h"

#include <algorithm>

#include "shell/html_report.h"
#include "shell/language_table.h"
#include "model/document.h"
#include "model/host.h"
#include "model/value_table.h"
#include "model/layer.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "run/heat_path_reader.h"

namespace {

// A language text with its first "%d" replaced by `number`. The text may come from a
// replacement language file, so it is never used as a format.
std::string WithNumber(std::string text, int number) {
  // Only the first "%d" is replaced, and a text without one comes back unchanged, so a replacement
  // text that lacks it loses the number but does no harm.
  const std::size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
  return text;
}

struct EnvironmentLines {
  std::string line1, line2, line3;
};

EnvironmentLines NaturalCooling(const BoardSettings& s, const LanguageTable& texts, int language) {
  const auto text = [&](const char* key) { return texts.Translate(key, language); };
  EnvironmentLines lines;
  lines.line1 = text(s.PositionType == 0 ? "$LOCVHORZ" : "$LOCVERT");
  lines.line2 = text("$DIRECT");
  // PositionType decides which direction fields count: 0 reads DirectionType1 alone, any other
  // value joins the texts of DirectionType2 and DirectionType3 on one line.
  if (s.PositionType == 0) lines.line3 = text(s.DirectionType1 == 0 ? "$L1OMOTE" : "$L1URA");
  else
    lines.line3 = text(s.DirectionType2 == 0 ? "$HEXDIR" : "$HEYDIR") + text(s.DirectionType3 == 0 ? "$0068" : "$0105");
  return lines;
}

EnvironmentLines ForcedCooling(const BoardSettings& s, const LanguageTable& texts, int language) {
  const auto text = [&](const char* key) { return texts.Translate(key, language); };
  EnvironmentLines lines;
  // The number put into the $WINDVELOCITY text is CoolingTemp, with at most six significant
  // digits; the direction text is appended to the same line.
  lines.line1 = FillPlaceholders(text("$WINDVELOCITY"), {FormatText("%.6g", s.CoolingTemp)}) +
                text(s.DirectionType4 == 0 ? "$XDIREC" : "$YDIREC");
  lines.line2 = text("$RADIATIONWORD");
  lines.line3 = text(s.UseRadiation != 0 ? "$CONSIDERWORD" : "$NOTCONSIDERWORD");
  return lines;
}

// The layer and object of the first component whose solver part number is `id`.
std::pair<int, const CPartObj*> ComponentOfPart(const Document& doc, int id) {
  // Layers are searched in order and the first match wins. Without a match the layer is -1, so
  // callers must test the pointer before they use the layer.
  for (int k = 0; k < doc.LayerCount(); ++k)
    for (const auto& object : doc.Layers[k]->Objects)
      if (object->HasTag(tags::kPart) && object->tmp_PartID == id) return {k, object.get()};
  return {-1, nullptr};
}

// Goes through the whole board on every call. The tag test matters as much as the number: a
// component with the same number does not count as wiring.
bool IsWiringPart(const Document& doc, int id) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->tmp_PartID == id && (object->HasTag(tags::kWiringArea) || object->HasTag(tags::kPolygonWiring)))
        return true;
  return false;
}

}  // namespace

std::map<std::string, std::string> ReportValues(const Document& doc, const LanguageTable& texts, int language,
                                                const std::tm& now) {
  const BoardSettings& s = doc.Settings;
  double allThickness = 0;
  // Each layer adds both of its thicknesses, WidthHaisenZ and WidthZetuenZ; a board without layers
  // gives 0.
  for (const auto& layer : doc.Layers) allThickness += layer->WidthHaisenZ + layer->WidthZetuenZ;

  std::map<std::string, std::string> values;
  const std::string caption = texts.Translate("$TEMPDIST2", language);
  values["TEMP_TOP"] = HtmlEscape(WithNumber(caption, 1));
  // The same caption serves both pictures: on a board of four layers the top one gets 1 and the
  // bottom one 4.
  values["TEMP_BTM"] = HtmlEscape(WithNumber(caption, doc.LayerCount()));
  values["MAINTITLE"] = HtmlEscape(s.Title);
  values["USERNAME"] = HtmlEscape(s.UserName);
  values["LAYERNUM"] = std::to_string(s.Dialog_LayerNum);
  // Sixteen significant digits keep practically all of a double and still print 0.1 as 0.1, where
  // seventeen would print 0.10000000000000001. The summed thickness below gets six, which hides
  // the rounding error of the additions.
  values["BASE_WIDTH"] = FormatText("%.16g", s.Dialog_LayerDX);
  values["BASE_HEIGHT"] = FormatText("%.16g", s.Dialog_LayerDY);
  values["BASE_ALLDZ"] = FormatText("%.6g", allThickness);
  values["BASE_ATMS"] = FormatText("%.16g", s.AtmsTemp);
  values["ESTIMATETEMP"] = FormatText("%.16g", s.RadiationTemp);
  values["COOLINGTYPE"] = s.CoolingType == 0   ? HtmlEscape(texts.Translate("$NATURALCOOL", language))
                          : s.CoolingType == 1 ? HtmlEscape(texts.Translate("$FORCEDCOOL", language))
                                               : std::string();
  // For another cooling type the three ENVSTR keys stay out of the map altogether, while
  // COOLINGTYPE is present but empty.
  if (s.CoolingType == 0 || s.CoolingType == 1) {
    const EnvironmentLines lines =
        s.CoolingType == 0 ? NaturalCooling(s, texts, language) : ForcedCooling(s, texts, language);
    values["ENVSTR1"] = HtmlEscape(lines.line1);
    values["ENVSTR2"] = HtmlEscape(lines.line2);
    values["ENVSTR3"] = HtmlEscape(lines.line3);
  }
  values["Zetuen_R"] = FormatText("%.16g", s.ZETUEN_R);
  values["Haisen_R"] = FormatText("%.16g", s.HAISEN_R);
  values["EXEVER"] = std::to_string(BoardSettings::kBuildNum);
  values["TIMESTR"] = FillPlaceholders(texts.Translate("$REPORTTIME", language), DateTimeFields(now));

  return values;
}

std::vector<std::vector<std::string>> PartsTableRows(const Document& doc) {
  std::vector<std::vector<std::string>> rows;
  const auto real = [](double value) { return FormatText("%.16g", value); };
  for (int k = 0; k < doc.LayerCount(); ++k) {
    for (const auto& object : doc.Layers[k]->Objects) {
      // This test is what permits the static_cast below: only objects tagged kPart are treated as
      // CPartObj_Part.
      if (!object->HasTag(tags::kPart)) continue;
      const auto& part = static_cast<const CPartObj_Part&>(*object);
      // Layers count from 0 here and from 1 in the report. The position is the lower corner, so
      // half the width is added for the centre: PositionX 10 with WidthX 4 gives 12.
      rows.push_back({part.LongName, "L" + std::to_string(k + 1), real(part.EffectiveHeat()), real(part.WidthX),
                      real(part.WidthY), real(part.WidthZ), real(part.PositionX + part.WidthX / 2),
                      real(part.PositionY + part.WidthY / 2)});
    }
  }
  return rows;
}

std::vector<std::vector<std::string>> TemperatureTableRows(const Document& doc, const std::vector<PartsInfo>& parts,
                                                           bool hideErrorTemperatures) {
  std::vector<std::vector<std::string>> rows;
  const auto real = [](double value) { return FormatText("%f", value); };
  for (std::size_t p = 0; p < parts.size(); ++p) {
    // Records count from 0 and part numbers from 1, so parts[0] belongs to part number 1. A number
    // that no component carries, such as that of a wiring part, gives no row.
    const auto [layer, object] = ComponentOfPart(doc, static_cast<int>(p) + 1);
    if (object == nullptr) continue;
    const PartsInfo& info = parts[p];
    double top = 0, bottom = 0;
    bool bottomFound = false;
    // The two lists are read in pairs; stopping at the shorter one keeps the index inside both
    // when their lengths differ.
    const std::size_t contacts = std::min(info.ContactPart.size(), info.ContactMeanTemp.size());
    for (std::size_t c = 0; c < contacts; ++c) {
      // Contact 0 stands for the surrounding air. If it occurs more than once, the last
      // temperature stays.
      if (info.ContactPart[c] == 0) top = info.ContactMeanTemp[c];
      // Contacts count from 0 like the records, so contact 3 is looked up as part number 4. The
      // flag keeps the first wiring contact; a test for bottom being 0 would not do, since 0 can
      // be a real temperature.
      if (!bottomFound && IsWiringPart(doc, info.ContactPart[c] + 1)) {
        bottom = info.ContactMeanTemp[c];
        bottomFound = true;
      }
    }
    const std::string where = "L" + std::to_string(layer + 1);
    // A component the calculation left out (every cell of it taken by later objects)
    // has no temperature, whatever its line of the heat-path file holds.
    if (object->ResultTmax == kNoResult || !CalculableTemperature(info.MaxTemp)) {
      // This case is tested before the error label, so a component without a result shows this
      // text even when error temperatures are hidden.
      const std::string none = TranslateText("$REPORTNORESULT");
      rows.push_back({info.Name, where, real(info.Heat), none, none, none});
    } else if (!object->Label.empty() && hideErrorTemperatures)
      rows.push_back({info.Name, where, real(info.Heat), " - ", " - ", " - "});
    else rows.push_back({info.Name, where, real(info.Heat), real(info.MaxTemp), real(top), real(bottom)});
  }
  return rows;
}

std::string ComposeReport(const Document& doc, std::map<std::string, std::string> values,
                          const std::vector<std::vector<std::string>>& partsRows,
                          const std::vector<std::vector<std::string>>& temperatureRows, bool japanese,
                          const std::string& pictureTitle) {
  // The map was passed by value, so the entries added from here on do not reach the caller's copy.
  // Entries already held under these keys are overwritten.
  const std::string pictures = ReportPictureLink(pictureTitle.empty() ? doc.Settings.Title : pictureTitle);
  values["IMAGE_STACKUP"] = pictures + "/" + kStackupPicture;
  values["IMAGE_TOP"] = pictures + "/" + kTopPicture;
  values["IMAGE_BOTTOM"] = pictures + "/" + kBottomPicture;
  values["TABLE_LAYERIMAGES"] = LayerImageBlocks(doc.LayerCount(), japanese, pictures);
  values["TABLE_PARTSINFO"] = ReportTable(PartsTableHeader(japanese), partsRows);
  values["TABLE_VARINFO"] = ReportTable(TemperatureTableHeader(japanese), temperatureRows);
  // A project that names no user leaves the line out instead of showing a bare label.
  const bool noUser = values["USERNAME"].empty();
  // The user name line has to go before the template is filled, because it is found by its
  // "$USERNAME" placeholder, which filling replaces.
  return FillReportTemplate(
      noUser ? WithoutLinesHolding(ReportTemplate(japanese), "$USERNAME") : std::string(ReportTemplate(japanese)),
      values);
}
