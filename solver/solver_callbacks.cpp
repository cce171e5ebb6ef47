#include "solver/solver_callbacks.h"

#include <cstdio>
#include <string>

#include "solver/solver_files.h"

void SolverCallbacks::Log(const std::string&) {}

void SolverCallbacks::Iterated(int, int, double, double) {}

void SolverCallbacks::StillWorking() {}

int SolverCallbacks::CheckUtf8Bom(const std::string& path) {
  std::FILE* file = GetSolverFiles().OpenToRead(path);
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
  SolverFiles& files = GetSolverFiles();
  std::FILE* in = files.OpenToRead(source);
  if (!in) return;
  std::FILE* out = files.OpenToWrite(target);
  if (!out) {
    std::fclose(in);
    return;
  }
  if (code == 1) std::fseek(in, 3, SEEK_SET);
  // A text copy: a CR LF pair stays, a lone LF becomes CR LF.
  char buffer[65536];
  std::string copy;
  char previous = 0;
  // The input of a board of hundreds of thousands of objects holds hundreds of
  // megabytes: the copy tells that the run still works every few megabytes.
  for (long pieces = 1;; ++pieces) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, in);
    if (got == 0) break;
    if (pieces % 64 == 0) StillWorking();
    copy.clear();
    for (std::size_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n' && previous != '\r') copy += '\r';
      copy += buffer[i];
      previous = buffer[i];
    }
    std::fwrite(copy.data(), 1, copy.size(), out);
  }
  std::fclose(in);
  std::fclose(out);
}

void SolverCallbacks::InputRead(const SolverInputView&) {}

void SolverCallbacks::InitField(const std::int32_t*, double*, int) {}

void SolverCallbacks::KeepField(const std::int32_t*, double*) {}
