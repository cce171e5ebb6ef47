#include "solver/solver_callbacks.h"

#include <cstdio>
#include <fstream>

void SolverCallbacks::Log(const std::string&) {}

void SolverCallbacks::Iterated(int, int, double, double) {}

void SolverCallbacks::StillWorking() {}

int SolverCallbacks::CheckUtf8Bom(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");  // own file: the S file the run wrote
  if (!file) return 2;
  static const unsigned char kMark[3] = {0xEF, 0xBB, 0xBF};
  int code = 1;
  for (unsigned char expected : kMark) {
    const int byte = std::fgetc(file);
    if (byte == EOF) {
      code = 2;
      break;
    }
    if (byte != expected) {
      code = 0;
      break;
    }
  }
  std::fclose(file);
  return code;
}

void SolverCallbacks::CopyFileSkippingBom(int code, const std::string& source, const std::string& target) {
  std::ifstream in(source, std::ios::binary);  // own file: the S file the run wrote
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!in || !out) return;
  if (code == 1) in.ignore(3);
  // A text copy: a CR LF pair stays, a lone LF becomes CR LF.
  char buffer[65536];
  std::string copy;
  char previous = 0;
  // The input of a board of hundreds of thousands of objects holds hundreds of
  // megabytes: the copy tells that the run still works every few megabytes.
  for (long pieces = 1; in.read(buffer, sizeof buffer) || in.gcount() > 0; ++pieces) {
    if (pieces % 64 == 0) StillWorking();
    copy.clear();
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      if (buffer[i] == '\n' && previous != '\r') copy += '\r';
      copy += buffer[i];
      previous = buffer[i];
    }
    out.write(copy.data(), static_cast<std::streamsize>(copy.size()));
  }
}

void SolverCallbacks::InputRead(const SolverInputView&) {}

void SolverCallbacks::InitField(const std::int32_t*, double*, int) {}

void SolverCallbacks::KeepField(const std::int32_t*, double*) {}
