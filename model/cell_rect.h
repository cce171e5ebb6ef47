#pragma once
// A block of analysis-grid cells given by grid-line indices: the cells with column
// left .. right - 1 and row top .. bottom - 1.
struct CellRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CellRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
