#pragma once
// A board document for the artwork benchmarks: a work folder of its own (a fresh one
// in the temporary folder each time, so that two runs at once keep their files), four layers
// whose artworks are CObjGerber objects, a board rectangle and the offsets that put
// a real board's files on it, and a host that keeps messages and log lines quiet.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/host.h"
#include "model/layer.h"

class QuietBenchHost : public Host {
 public:
  QuietBenchHost() { SetHost(this); }
  ~QuietBenchHost() override { SetHost(nullptr); }
  MsgAnswer MessageBox(const std::string&, const std::string&, MsgButtons) override { return MsgAnswer::Ok; }
  void Log(int, const std::string&) override {}
};

struct ArtworkBenchBoard {
  ArtworkBenchBoard(const std::string& folder, double dx, double dy, double offsetX, double offsetY) {
    InstallArtworkObjects();
    std::string pattern = (std::filesystem::temp_directory_path() / (folder + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::filesystem::filesystem_error("no work folder", pattern, {});
    work = pattern;
    doc.WorkFolder = work.string() + "/";
    doc.Settings.Dialog_LayerDX = dx;
    doc.Settings.Dialog_LayerDY = dy;
    doc.Settings.GerberAllOfsX = offsetX;
    doc.Settings.GerberAllOfsY = offsetY;
    for (int l = 0; l < 4; ++l) {
      doc.Layers.push_back(std::make_unique<CObjLayer>());
      doc.Layers.back()->LayerName = "L" + std::to_string(l + 1);
    }
  }
  ~ArtworkBenchBoard() { std::filesystem::remove_all(work); }
  QuietBenchHost host;
  std::filesystem::path work;
  Document doc;
};
