#include "run/memory_refusal.h"

#include <cmath>

#include "model/host.h"
#include "model/number_format.h"
#include "solver/memory_budget.h"

namespace {

double Gigabytes(double bytes) { return bytes / (1024.0 * 1024.0 * 1024.0); }

// The board's cells grow with the inverse square of the mesh width: the width that
// brings `needed` down to `available`, with a margin, rounded up to two digits.
double WidthToTry(double meshWidth, double needed, double available) {
  const double width = meshWidth * std::sqrt(needed / std::max(available, 1.0)) * 1.1;
  const double unit = std::pow(10.0, std::floor(std::log10(width)) - 1);
  return std::ceil(width / unit) * unit;
}

}  // namespace

std::string RecalculationMemoryRefusal(std::uint64_t cells, double meshWidth) {
  const double needed = static_cast<double>(cells) * kRecalculationBytesPerCell;
  const double available = static_cast<double>(AvailableMemoryBytes());
  if (needed <= available) return {};
  const double width = WidthToTry(meshWidth, needed, available);
  if (GetHost().UiLanguage() == 1) {
    return FormatText(
        "The board needs %.0f cells at the mesh size %g mm, about %.1f GB of memory, more "
        "than the %.1f GB this computer can give now. The analysis grid was not built: "
        "try a mesh size of %g mm or more.",
        static_cast<double>(cells), meshWidth, Gigabytes(needed), Gigabytes(available), width);
  }
  return FormatText(
      "メッシュサイズ %g mm ではこの基板は %.0f セルになり、約 %.1f GB のメモリが必要です。"
      "このコンピュータで今使えるのは %.1f GB です。解析格子は作成されませんでした。"
      "メッシュサイズを %g mm 以上にしてください。",
      meshWidth, static_cast<double>(cells), Gigabytes(needed), Gigabytes(available), width);
}

std::string OutOfMemoryText(std::uint64_t cells, double meshWidth) {
  if (GetHost().UiLanguage() == 1) {
    return FormatText(
        "The calculation of %.0f cells at the mesh size %g mm ran out of memory and was "
        "stopped; the board is unchanged. Try a larger mesh size.",
        static_cast<double>(cells), meshWidth);
  }
  return FormatText(
      "%.0f セル (メッシュサイズ %g mm) の計算でメモリが足りなくなり、計算を中止しました。"
      "基板は変更されていません。メッシュサイズを大きくしてください。",
      static_cast<double>(cells), meshWidth);
}
