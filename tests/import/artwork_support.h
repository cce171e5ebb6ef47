#pragma once
// Building blocks of the artwork tests: ".gbf" files made byte by byte, a board
// document with artwork objects, and sums over built geometry.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/layer.h"
#include "tests/import/gbf_test_util.h"

// A ".gbf" file whose wiring layers hold the given record bytes, one string per layer.
inline std::string GbfWithLayers(const std::vector<std::string>& layers, const std::string& name = "top",
                                 const char* type = "WIRE") {
  std::string s = "CODEUTF8BORD" + Record("NAME", 1, 10, "PCB_gerber") + Record("UNIT", 1, 4, "M   ") +
                  Record("TYPE", 1, 5, std::string(type, 4) + std::string(1, '\0'));
  for (std::size_t k = 0; k < layers.size(); ++k) {
    s += Record("LAYR", static_cast<std::int32_t>(k + 1), 0);
    s += Record("NAME", 1, static_cast<std::int32_t>(name.size()), name);
    s += IdentityTran() + layers[k];
  }
  return s + "EOF ";
}

// Records of primitives, lengths in metres.
inline std::string PolyRecord(double width, const std::vector<std::pair<double, double>>& points) {
  std::string payload = Reals({width, 10});
  for (const auto& p : points) payload += Reals({p.first, p.second});
  return Record("POLY", static_cast<std::int32_t>(points.size() + 1), 16, payload);
}
inline std::string RectRecord(double x, double y, double w, double h) {
  return Record("RECT", 3, 16, Reals({0, 10, x, y, w, h}));
}
inline std::string CircleRecord(double x, double y, double r) {
  return Record("CIRW", 3, 16, Reals({0, 10, x, y, r, 0}));
}
inline std::string HoleRecord(double x, double y, double r) { return Record("CIRC", 1, 32, Reals({x, y, r, 1})); }
inline std::string ArcRecord(double width, double cx, double cy, double a0, double a1, double r) {
  return Record("ARC2", 4, 16, Reals({width, 10, cx, cy, a0, a1, r, 0}));
}
inline std::string OvalRecord(double x, double y, double w, double h) {
  return Record("OVAL", 3, 16, Reals({0, 10, x, y, w, h}));
}

// A document of `layers` layers and a board of dx x dy mm whose artworks are
// CObjGerber objects, with its work folder.
inline std::unique_ptr<Document> ArtworkBoardDoc(double dx, double dy, const std::string& work, int layers = 1) {
  InstallArtworkObjects();
  auto doc = std::make_unique<Document>();
  doc->Settings.Dialog_LayerDX = dx;
  doc->Settings.Dialog_LayerDY = dy;
  doc->Settings.Title = "board";
  doc->WorkFolder = work;
  for (int l = 0; l < layers; ++l) {
    doc->Layers.push_back(std::make_unique<CObjLayer>());
    doc->Layers.back()->LayerName = "L" + std::to_string(l + 1);
    doc->Layers.back()->LayerIndex = l;
  }
  return doc;
}

inline CObjGerber& LayerArt(Document& doc, int layer = 0) {
  return static_cast<CObjGerber&>(*doc.Layers[layer]->Artwork);
}

// Total area of the faces, mm².
inline double FaceArea(const ArtworkGeometry& g) {
  double sum = 0;
  for (int f = 0; f < g.FaceCount(); ++f) {
    const int* v = &g.FaceIndex[f * 3];
    sum += 0.5 * ((g.VertexX[v[1]] - g.VertexX[v[0]]) * (g.VertexY[v[2]] - g.VertexY[v[0]]) -
                  (g.VertexX[v[2]] - g.VertexX[v[0]]) * (g.VertexY[v[1]] - g.VertexY[v[0]]));
  }
  return sum;
}

// Red value of pixel (column, row) of the artwork's coverage bitmap.
inline int Red(const CObjGerber& art, int column, int row) {
  return art.CoveragePixels[(static_cast<std::size_t>(row) * art.CoverageWidth + column) * 4];
}
