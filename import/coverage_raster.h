#pragma once
// A coverage bitmap drawn on the processor: triangles filled into RGBA pixels by
// their centres, as a graphics card fills polygons without anti-aliasing, and loops
// shaded by the share of each pixel they cover. A pixel
// whose centre lies exactly on an edge shared by two triangles is filled by exactly
// one of them. The bitmap is also written as a 24-bit BMP file for the user.
#include <cstdint>
#include <string>
#include <vector>

#include "model/import_progress.h"

class CoveragePaint;

class CoverageRaster {
 public:
  // A width x height bitmap over the rectangle (x0, y0) .. (x0 + spanX, y0 + spanY),
  // all pixels 0; rows from the bottom.
  CoverageRaster(int width, int height, double x0, double y0, double spanX, double spanY,
                 std::vector<std::uint8_t>& pixels);

  // Fills the pixels whose centre lies inside the triangle with (v, v, v, 255).
  void FillTriangle(double ax, double ay, double bx, double by, double cx, double cy, std::uint8_t value);
  // Shades each pixel by the share of it that lies inside the loops made of the edges
  // (from x[from[i]], y[from[i]] to x[to[i]], y[to[i]]): (s, s, s, 255) with s = v times
  // that share, rounded; pixels outside stay 0. Inside is where the loops wind a number
  // of times other than zero: with outlines counter-clockwise and holes clockwise
  // inside them, where some outline holds the point and none of its holes. The share
  // is exact along 16 lines through each pixel row, so copper narrower than a pixel
  // counts by its area, not by whether it holds a pixel centre; a horizontal edge
  // between those lines counts exactly too, and what rounding a partly covered pixel's
  // shade leaves is carried to the next one. The rows filled are told to `progress`;
  // one it stops leaves the rows after it unfilled.
  void FillLoops(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int>& from,
                 const std::vector<int>& to, std::uint8_t value, const ImportProgress& progress = NoImportProgress());
  // The same for loops of consecutive points: loop l joins the points first[l] ..
  // first[l] + size[l] - 1 in turn and the last to the first (the edges, in order, of
  // the loops listed one after the other).
  void FillPointLoops(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int>& first,
                      const std::vector<int>& size, std::uint8_t value,
                      const ImportProgress& progress = NoImportProgress());
  // Shades each pixel by the copper of pieces that are each a share of their area:
  // loop l belongs to piece piece[l], whose area is shade[piece[l]] (0 .. 1) copper;
  // inside a piece is where its own loops wind other than zero, and where pieces
  // overlap the later one (the higher number) lies on top. A pixel gets 255 times the
  // copper it holds, exact along the lines FillLoops uses and rounded as it rounds, so
  // that a plated hole a few pixels across holds its ring's copper.
  void ShadePointLoops(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int>& first,
                       const std::vector<int>& size, const std::vector<int>& piece, const std::vector<double>& shade,
                       const ImportProgress& progress = NoImportProgress());
  // The most new edges FillLoops takes into memory at once: the rows are filled in
  // bands whose edges fit (a band of a single group of rows may hold more), where the
  // edges of a whole layer of millions of pads would take gigabytes. The bitmap is the
  // same whatever the figure.
  static constexpr std::size_t kEdgesPerBand = std::size_t{1} << 20;
  void SetEdgesPerBand(std::size_t edges) { edgesPerBand_ = edges; }

 private:
  // `paint` (when given) holds the pieces' shades; `value` is then 255.
  template <class Edges>
  void FillWinding(const std::vector<double>& x, const std::vector<double>& y, const Edges& edges, std::uint8_t value,
                   const ImportProgress& progress, CoveragePaint* paint = nullptr);

  int width_, height_;
  double x0_, y0_, sx_, sy_;  // board to pixel: (x - x0) * sx
  std::size_t edgesPerBand_ = kEdgesPerBand;
  std::vector<std::uint8_t>& pixels_;
};

// Writes RGBA pixels (rows from the bottom) as a 24-bit BMP file. False when the file
// cannot be written.
bool WriteBmp24(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                std::string* why = nullptr);
