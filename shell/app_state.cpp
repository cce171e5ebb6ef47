#include "shell/app_state.h"

#include "model/host.h"
#include "model/text_tokens.h"

namespace {

// key, caption (a key of the language table); every column starts visible.
const char* const kPartsListRows[][2] = {
    {"$POINTER$", "$PLCOLPOINTER"}, {"NEW1", "$PLCOLNEW1"},       {"PARTNAME", "$PLCOLPARTNAME"},
    {"PRDCTID", "$PLCOLPRDCTID"},   {"SIZEX", "$PLCOLSIZEX"},     {"SIZEY", "$PLCOLSIZEY"},
    {"SIZEZ", "$PLCOLSIZEZ"},       {"LOCATE", "$PLCOLLOCATE"},   {"POSX", "$PLCOLPOSX"},
    {"POSY", "$PLCOLPOSY"},         {"ISHEAT", "$PLCOLISHEAT"},   {"HEATVAL", "$PLCOLHEATVAL"},
    {"LMTTEMP", "$PLCOLLMTTEMP"},   {"NEW7", "$PLCOLNEW7"},       {"NEW8", "$PLCOLNEW8"},
    {"NEW9", "$PLCOLNEW9"},         {"NEW10", "$PLCOLNEW10"},     {"NEW11", "$PLCOLNEW11"},
    {"NEW12", "$PLCOLNEW12"},       {"HEATMDL", "$PLCOLHEATMDL"}, {"CAP", "$PLCOLCAP"},
    {"HTRJC", "$PLCOLHTRJC"},       {"HTRJB", "$PLCOLHTRJB"},     {"NEW13", "$PLCOLNEW13"},
    {"SESSYOKU", "$PLCOLSESSYOKU"}, {"HOSEI", "$PLCOLHOSEI"},
};

}  // namespace

void SetUILanguage(AppState& app, int languageCode) { app.UILanguage = languageCode == 2 ? 1 : languageCode; }

RunOptions CalculationOptions(const AppState& app) {
  RunOptions options;
  options.Passes = app.CalcNum;
  options.Fast = app.FastCalc;
  options.Language = app.UILanguage;
  return options;
}

FontFaces FontFacesFor(int language) {
  // The Japanese interface asks for faces that hold kana.
  static const FontFaces japaneseFaces = {"メイリオ",         // not a user text: a font family
                                          "ＭＳ Ｐゴシック",  // not a user text: a font family
                                          "MS UI Gothic",
                                          "ＭＳ ゴシック",  // not a user text: a font family
                                          "Arial"};
  static const FontFaces otherFaces = {"Arial", "Arial", "Arial", "Courier", "Arial"};
  return language == 0 ? japaneseFaces : otherFaces;
}

std::vector<PartsListColumn> PartsListColumnRows(int language, const ::LanguageTable* texts) {
  std::vector<PartsListColumn> columns;
  for (const auto& row : kPartsListRows) {
    columns.push_back(
        {row[0], texts ? texts->Translate(row[1], language) : GetHost().TranslateText(row[1], language), 1});
  }
  return columns;
}
