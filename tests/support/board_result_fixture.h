#pragma once
// A board result file laid out key by key as the solver writes it, for the reader's
// tests and benchmark.
#include <string>
#include <vector>

struct PartFaceFixture {
  int i, j, k, dir;
  double temp, flux;
};

struct BoardResultContent {
  int im = 2, jm = 1, km = 1;
  std::vector<double> hfx, hfy, hfz;                // (IM+1)JMKM, IM(JM+1)KM, IMJM(KM+1)
  std::vector<std::vector<PartFaceFixture>> parts;  // the face list of each part record
};

std::string BoardResultFile(const BoardResultContent& content);
