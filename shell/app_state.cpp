#include "shell/app_state.h"

#include "model/text_tokens.h"

namespace {

// key, Japanese caption, English caption; every column starts visible.
const char* const kPartsListRows[][3] = {
    {"$POINTER$", "ポインタ", "Pointer"},
    {"NEW1", "部品番号", "Part number"},
    {"PARTNAME", "部品名", "Part name"},
    {"PRDCTID", "型番", "Model number"},
    {"SIZEX", "サイズX", "Size X"},
    {"SIZEY", "サイズY", "Size Y"},
    {"SIZEZ", "厚み", "Thickness"},
    {"LOCATE", "配置", "Allocation"},
    {"POSX", "位置X", "Position X"},
    {"POSY", "位置Y", "Position Y"},
    {"ISHEAT", "発熱", "Is heating"},
    {"HEATVAL", "発熱量[W]", "Heat source[W]"},
    {"LMTTEMP", "許容温度[℃]", "Allowable temperature[℃]"},
    {"NEW7", "最高温度[℃]", "Max. temp.[℃]"},
    {"NEW8", "トップ温度[℃]", "Top temp.[℃]"},
    {"NEW9", "ボトム温度[℃]", "Bottom temp.[℃]"},
    {"NEW10", "最高温度マージン[℃]", "Max. temp. margin[℃]"},
    {"NEW11", "トップ温度マージン[℃]", "Top temp. margin[℃]"},
    {"NEW12", "ボトム温度マージン[℃]", "Bottom temp. margin[℃]"},
    {"HEATMDL", "熱モデル", "Heat model"},
    {"CAP", "熱伝導率[W/(m*K)]", "Thermal conductivity[W/(m*K)]"},
    {"HTRJC", "熱抵抗θjc[K/W]", "Thermal resistanceθjc[K/W]"},
    {"HTRJB", "熱抵抗θjb[K/W]", "Thermal resistanceθjb[K/W]"},
    {"NEW13", "輻射率", "Emissivity"},
    {"SESSYOKU", "接触熱抵抗[K/W]", "Contact thermal resistance[K/W]"},
    {"HOSEI", "対流熱伝達の補正係数", "Convection correction factor"},
};

}  // namespace

void SetUILanguage(AppState& app, int languageCode) { app.UILanguage = languageCode == 2 ? 1 : languageCode; }

FontFaces FontFacesFor(int language) {
  if (language == 0) {
    return {"メイリオ", "ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ ゴシック", "Arial"};
  }
  return {"Arial", "Arial", "Arial", "Courier", "Arial"};
}

std::vector<PartsListColumn> PartsListColumnRows(int language) {
  std::vector<PartsListColumn> columns;
  for (const auto& row : kPartsListRows) {
    columns.push_back({row[0], language == 0 ? row[1] : row[2], 1});
  }
  return columns;
}
