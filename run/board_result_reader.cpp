#include "run/board_result_reader.h"

#include <array>
#include <cstdint>

#include "model/host.h"
#include "model/text_file.h"
#include "run/fld_records.h"

namespace {

// What one reading found, kept apart until the file has been read to its end.
struct BoardResultRead {
  ResultCellField field;
  bool hasLines = false;
  bool hasFlux = false;
  bool hasPartFaces = false;
};

[[noreturn]] void ThrowInconsistent(const CBufferedFile& file, const char* what) {
  throw FldError(std::string("FLD File may be broken !!!\n\nFilename: ") + file.Path() + "\n" + what + "\n");
}

// The three grid dimensions that open "MAT", "FC_Vector:HFLX" and their kin.
std::array<std::int64_t, 3> ReadDimensions(CBufferedFile& file) {
  std::vector<std::int32_t> dims;
  // A grid's cell arrays take at least 4 bytes per cell, so a grid larger than the file
  // is not one the solver wrote (and bounding it keeps the array sizes from overflowing).
  if (FldReadInts(file, dims, 3) != 3 || dims[0] < 1 || dims[1] < 1 || dims[2] < 1 ||
      double(dims[0]) * dims[1] * dims[2] > double(file.Size()) / 4 || dims[0] == INT32_MAX || dims[1] == INT32_MAX ||
      dims[2] == INT32_MAX) {
    ThrowInconsistent(file, "Bad grid dimensions");
  }
  return {dims[0], dims[1], dims[2]};
}

void ReadMat(CBufferedFile& file, BoardResultRead& read) {
  const auto d = ReadDimensions(file);
  // The material numbers themselves are not kept; the key's end passes over them.
  read.field.ResultLinesX = static_cast<int>(d[0] + 1);
  read.field.ResultLinesY = static_cast<int>(d[1] + 1);
  read.field.ResultLinesZ = static_cast<int>(d[2] + 1);
  read.hasLines = true;
}

void ReadFaceFluxes(CBufferedFile& file, std::vector<double>& dest, std::int64_t count) {
  // Sized from the file's dimensions, so first make sure the file can hold them.
  if (count > file.Remaining() / 8) ThrowInconsistent(file, "Flux arrays larger than the file");
  const auto n = static_cast<std::size_t>(count);
  // Sized once (grown by doubling while read, an array held up to twice its size); the
  // y faces reuse what the x faces took.
  dest.clear();
  dest.reserve(n);
  FldReadReals(file, dest, n);
  dest.resize(n, 0.0);
}

// The node flux vectors of the face fluxes of one axis (0: x, 1: y): at each node the
// mean of the faces of that axis of the up to four cells around it that exist, times
// 0.01. Faces of x are (IM+1) x JM x KM, of y IM x (JM+1) x KM.
void NodeMeans(const std::vector<double>& faces, int axis, std::int64_t im, std::int64_t jm, std::int64_t km,
               ResultArray<double>& nodes) {
  nodes.assign(static_cast<std::size_t>((im + 1) * (jm + 1) * (km + 1)), 0.0);
  std::size_t node = 0;
  for (std::int64_t k = 0; k <= km; ++k) {
    for (std::int64_t j = 0; j <= jm; ++j) {
      for (std::int64_t i = 0; i <= im; ++i, ++node) {
        double sum = 0.0;
        int count = 0;
        for (std::int64_t kk = k - 1; kk <= k; ++kk) {
          if (kk < 0 || kk >= km) continue;
          if (axis == 0) {
            for (std::int64_t jj = j - 1; jj <= j; ++jj) {
              if (jj < 0 || jj >= jm) continue;
              sum += faces[static_cast<std::size_t>(i + (im + 1) * (jj + jm * kk))];
              ++count;
            }
          } else {
            for (std::int64_t ii = i - 1; ii <= i; ++ii) {
              if (ii < 0 || ii >= im) continue;
              sum += faces[static_cast<std::size_t>(ii + im * (j + (jm + 1) * kk))];
              ++count;
            }
          }
        }
        if (count > 0) nodes[node] = sum / count * 0.01;
      }
    }
  }
}

// The view draws the node vectors only: the face fluxes are read one axis at a time
// into one array, turned into node vectors and not kept; those of z are passed over.
void ReadFlux(CBufferedFile& file, BoardResultRead& read) {
  const auto [im, jm, km] = ReadDimensions(file);
  ResultCellField& f = read.field;
  std::vector<double> faces;
  ReadFaceFluxes(file, faces, (im + 1) * jm * km);
  NodeMeans(faces, 0, im, jm, km, f.NodeFluxX);
  ReadFaceFluxes(file, faces, im * (jm + 1) * km);
  NodeMeans(faces, 1, im, jm, km, f.NodeFluxY);
  std::vector<double>().swap(faces);
  if (!FldSkipItem(file)) ThrowInconsistent(file, "Flux arrays end early");
  f.FluxCellsX = static_cast<int>(im);
  f.FluxCellsY = static_cast<int>(jm);
  f.FluxCellsZ = static_cast<int>(km);
  read.hasFlux = true;
}

std::int32_t ReadCount(CBufferedFile& file, std::int64_t atMost) {
  FldReadItemHeader(file);
  const std::int32_t n = FldReadIntRecord(file);
  if (n < 0 || n > atMost) ThrowInconsistent(file, "Bad count");
  return n;
}

// One item of exactly n integers, copied to dest[offset ...].
void ReadEntryInts(CBufferedFile& file, std::vector<std::int32_t>& scratch, std::int32_t n, ResultArray<int>& dest,
                   std::size_t offset) {
  if (FldReadInts(file, scratch, static_cast<std::size_t>(n)) != static_cast<std::size_t>(n)) {
    ThrowInconsistent(file, "Part face list shorter than its count");
  }
  std::copy(scratch.begin(), scratch.end(), dest.begin() + static_cast<std::ptrdiff_t>(offset));
}

// "ScalarOnParts:TEMP", read twice over the same bytes: the first sweep adds up the
// entry counts so that every list is sized once, the second fills them.
void ReadPartFaces(CBufferedFile& file, BoardResultRead& read) {
  const std::int64_t start = file.Tell();
  // Every part record takes at least 32 bytes, every entry at least 24.
  const std::int32_t parts = ReadCount(file, file.Remaining() / 32);
  std::int64_t total = 0;
  for (std::int32_t p = 0; p < parts; ++p) {
    const std::int32_t n = ReadCount(file, file.Remaining() / 24);
    if (n == 0) continue;
    for (int item = 0; item < 5; ++item) {
      if (!FldSkipItem(file)) ThrowInconsistent(file, "Part face list ends early");
    }
    total += n;
  }
  if (total > file.Size() / 24) ThrowInconsistent(file, "Too many part faces");

  ResultCellField& f = read.field;
  const auto entries = static_cast<std::size_t>(total);
  f.PartFaceCount.assign(static_cast<std::size_t>(parts), 0);
  f.PartFaceOffset.assign(static_cast<std::size_t>(parts), 0);
  f.PartFaceTemp.assign(entries, 0.0);
  f.PartFaceI.assign(entries, 0);
  f.PartFaceJ.assign(entries, 0);
  f.PartFaceK.assign(entries, 0);
  f.PartFaceDir.assign(entries, 0);

  file.Seek(start);
  ReadCount(file, parts);
  std::vector<std::int32_t> ints;
  std::vector<double> temps;
  std::size_t offset = 0;
  for (std::size_t p = 0; p < static_cast<std::size_t>(parts); ++p) {
    // The same bytes as in the first sweep, so the count cannot exceed the total.
    const std::int32_t n = ReadCount(file, total - static_cast<std::int64_t>(offset));
    f.PartFaceCount[p] = n;
    f.PartFaceOffset[p] = static_cast<int>(offset);
    if (n == 0) continue;
    ReadEntryInts(file, ints, n, f.PartFaceI, offset);
    ReadEntryInts(file, ints, n, f.PartFaceJ, offset);
    ReadEntryInts(file, ints, n, f.PartFaceK, offset);
    ReadEntryInts(file, ints, n, f.PartFaceDir, offset);
    if (FldReadReals(file, temps, static_cast<std::size_t>(n)) != static_cast<std::size_t>(n)) {
      ThrowInconsistent(file, "Part face temperatures shorter than their count");
    }
    std::copy(temps.begin(), temps.end(), f.PartFaceTemp.begin() + static_cast<std::ptrdiff_t>(offset));
    offset += static_cast<std::size_t>(n);
  }
  read.hasPartFaces = true;
}

// The view indexes its grid with the part faces, so they must lie on the solved grid.
bool PartFacesInsideGrid(const ResultCellField& f) {
  for (std::size_t e = 0; e < f.PartFaceDir.size(); ++e) {
    const int dir = f.PartFaceDir[e] < 0 ? -f.PartFaceDir[e] : f.PartFaceDir[e];
    if (dir < 1 || dir > 3) return false;
    if (f.PartFaceI[e] < 1 || f.PartFaceI[e] > f.ResultLinesX || f.PartFaceJ[e] < 1 ||
        f.PartFaceJ[e] > f.ResultLinesY || f.PartFaceK[e] < 1 || f.PartFaceK[e] > f.ResultLinesZ) {
      return false;
    }
  }
  return true;
}

void ReadKeys(CBufferedFile& file, BoardResultRead& read) {
  FldReadHead(file);
  for (;;) {
    const std::string key = TrimTrailingBlanks(FldReadTextRecord(file));
    if (key == "DataEnd") return;
    if (key == "MAT") {
      ReadMat(file, read);
    } else if (key == "FC_Vector:HFLX") {
      ReadFlux(file, read);
    } else if (key == "ScalarOnParts:TEMP") {
      ReadPartFaces(file, read);
    }
    FldSkipItems(file);
  }
}

}  // namespace

namespace {

// Reads the open file to its end; the field is replaced only by a whole reading.
ResultReadStatus ReadOpenBoardResult(CBufferedFile& file, ResultCellField& field, Messages& said) {
  BoardResultRead read;
  try {
    ReadKeys(file, read);
    if (read.hasPartFaces && read.hasLines && !PartFacesInsideGrid(read.field)) {
      ThrowInconsistent(file, "Part face outside the solved grid");
    }
  } catch (const FldError& error) {
    // An I/O failure ends the reading with an empty error; the file holds its text.
    const std::string why = *error.what() ? error.what() : file.ReadError();
    if (!why.empty()) said.Error(why, file.Path());
    field.Clear();
    return ResultReadStatus::Broken;
  }
  file.Close();
  ResultCellField& f = read.field;
  if (read.hasLines) {
    field.ResultLinesX = f.ResultLinesX;
    field.ResultLinesY = f.ResultLinesY;
    field.ResultLinesZ = f.ResultLinesZ;
  }
  if (read.hasFlux) {
    field.FluxCellsX = f.FluxCellsX;
    field.FluxCellsY = f.FluxCellsY;
    field.FluxCellsZ = f.FluxCellsZ;
    field.NodeFluxX = std::move(f.NodeFluxX);
    field.NodeFluxY = std::move(f.NodeFluxY);
  }
  if (read.hasPartFaces) {
    field.PartFaceCount = std::move(f.PartFaceCount);
    field.PartFaceOffset = std::move(f.PartFaceOffset);
    field.PartFaceTemp = std::move(f.PartFaceTemp);
    field.PartFaceI = std::move(f.PartFaceI);
    field.PartFaceJ = std::move(f.PartFaceJ);
    field.PartFaceK = std::move(f.PartFaceK);
    field.PartFaceDir = std::move(f.PartFaceDir);
  }
  return ResultReadStatus::Ok;
}

}  // namespace

ResultReadStatus ReadBoardResult(const std::filesystem::path& path, ResultCellField& field, Messages& said,
                                 int blockSize, const ReadProgress& progress) {
  LogMessage("*Start Read PCB", 2);
  CBufferedFile file;
  if (path.empty() || !file.Open(path, kEncodingUtf8, blockSize)) {
    field.Clear();
    return ResultReadStatus::Missing;
  }
  file.TellProgress(progress);
  const ResultReadStatus status = ReadOpenBoardResult(file, field, said);
  if (status == ResultReadStatus::Ok) LogMessage("*End Read PCB", 2);
  return status;
}

ResultReadStatus ReadBoardResultBytes(std::string_view bytes, const std::string& name, ResultCellField& field,
                                      Messages& said, int blockSize) {
  CBufferedFile file;
  file.OpenBytes(bytes, name, kEncodingUtf8, blockSize);
  return ReadOpenBoardResult(file, field, said);
}
