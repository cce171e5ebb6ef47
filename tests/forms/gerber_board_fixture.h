#pragma once
// A four-layer 10 x 10 mm board in a folder of its own for the tests of the "Gerber
// File" dialog's pages, with a one-line Gerber file and a two-hole drill file to give
// them, and the import's shared settings reset around each test.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "forms/gerber_files.h"
#include "model/divide_tria.h"
#include "model/model_state.h"
#include "tests/import/artwork_support.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

inline const char kGerber[] =
    "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.500000*%\nD10*\nG01*\nX1000000Y1000000D02*\nX9000000Y1000000D01*\nM02*\n";
inline const char kDrill[] = "M48\nMETRIC\nT1C0.400\n%\nT1\nX2.0Y3.0\nX4.5Y3.0\nM30\n";

class GerberBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetImportSettings();
    GetModelState().Reset();
    doc = ArtworkBoardDoc(10, 10, dir.path().string() + "/", 4);
  }
  void TearDown() override {
    SetArtworkFactory(nullptr);
    ResetImportSettings();
  }
  std::string File(const char* name, const std::string& bytes) const { return dir.Write(name, bytes).string(); }
  // The selection of a list of `count` rows with the rows `selected`.
  static std::vector<bool> Rows(std::initializer_list<int> selected, int count = 4) {
    std::vector<bool> rows(count, false);
    for (const int r : selected) rows[r] = true;
    return rows;
  }

  RecordingHost host;
  TempDir dir;
  std::unique_ptr<Document> doc;
  Messages said;  // what the pages' loads said

 private:
  static void ResetImportSettings() {
    GetArtworkImportState().Reset();
    GetLoopBuilderSettings().Reset();
  }
};
