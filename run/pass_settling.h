#pragma once
// Whether the passes of a run have settled: the surface coefficients of a pass follow
// the temperatures of the one before, so the passes go on until no part's (or heat
// sink's) temperature and no layer's mean temperature moves by more than a small
// bound from one pass to the next.
#include <string>
#include <vector>

class Document;

class PassSettling {
 public:
  // The temperatures before a pass (those of the pass before it).
  void Before(const Document& doc);
  // The largest change the pass made, and whose.
  void After(const Document& doc);
  // Whether the last pass moved nothing by more than `bound` K. False before two passes
  // have been compared.
  bool Settled(double bound) const;
  // The note of language key `key` ("%s" for the passes, the change in K and the name
  // of the object that changed most).
  std::string Told(const char* key, int passes) const;

 private:
  std::vector<double> before_;
  double change_ = -1;  // below zero: not compared yet
  std::string whose_;
};
