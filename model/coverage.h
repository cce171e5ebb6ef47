#pragma once
// What the analysis reads of imported artwork (its coverage bitmap and flags), and the
// window of analysis-grid cells that make up the board.
#include <cstddef>
#include <cstdint>

// A coverage bitmap: width x height pixels of 4 bytes (red, green, blue, alpha), rows
// from the board's low-y edge, spanning the board both ways. Only red counts.
struct CoverageBitmap {
  int width = 0;
  int height = 0;
  const std::uint8_t* pixels = nullptr;
  std::size_t size = 0;  // bytes behind `pixels`

  // True when the bitmap has pixels and its size holds all of them.
  bool Usable() const {
    return width > 0 && height > 0 && pixels &&
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 <= size;
  }
};

// One artwork object as the copper rates see it.
struct ArtworkCoverage {
  bool hasData = false;
  bool IsInverse = false;  // copper where the bitmap is dark
  bool ConstCAP = false;   // one mean ratio for the whole board
  bool Thu_IVH = false;    // drill data spans only the layers HoleF..HoleT
  int HoleF = -1;
  int HoleT = -1;
  CoverageBitmap bitmap;  // valid while the artwork object lives and is not rebuilt
};

// The grid cells that make up the board: columns BoardCellI0 .. +BoardCellNX of the
// x lines and rows BoardCellJ0 .. +BoardCellNY of the y lines.
struct BoardCellRange {
  int BoardCellNX = 0;
  int BoardCellNY = 0;
  int BoardCellI0 = 0;
  int BoardCellJ0 = 0;

  std::size_t CellCount() const {
    return static_cast<std::size_t>(BoardCellNX) * static_cast<std::size_t>(BoardCellNY);
  }
};
