// The PROP file: per-cell conductivities of the base wiring areas that take their
// copper from artwork and of the insulation that drill data crosses. Every record is
// framed by its big-endian body length before and after; numbers are big-endian.
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "model/host.h"
#include "run/cell_rates.h"
#include "run/solver_deck.h"

namespace {

// Gathers one record at a time in body_, and End writes it to a file that stays owned by the
// caller. A failed write only clears good_, so the caller asks Good() once after the last record.
class PropRecords {
 public:
  explicit PropRecords(std::FILE* file) : file_(file) {}

  void Int(std::int32_t v) {
    Begin();
    PutInt(v);
    End();
  }
  // The field is 32 bytes, padded with blanks and without a terminating null; longer text is cut.
  void Name(const char* text) {
    Begin();
    char field[32];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, text, std::min<std::size_t>(std::strlen(text), sizeof field));
    body_.append(field, sizeof field);
    End();
  }
  void Cell(std::int32_t tag, std::int32_t i, std::int32_t j, std::int32_t k, double kx, double ky, double kz) {
    Begin();
    PutInt(tag), PutInt(i), PutInt(j), PutInt(k);
    PutReal(kx), PutReal(ky), PutReal(kz);
    End();
  }
  bool Good() const { return good_; }

 private:
  void Begin() { body_.clear(); }
  void PutInt(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    const char bytes[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
                           static_cast<char>(u)};
    body_.append(bytes, 4);
  }
  // Copies the bit pattern and emits it from the top byte down, so the file does not depend on the
  // byte order of the machine.
  void PutReal(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int shift = 56; shift >= 0; shift -= 8) body_ += static_cast<char>(u >> shift);
  }
  // PutInt appends to body_, so the body is copied out and body_ cleared before the length is
  // encoded there. A Cell body of 4 integers and 3 reals is 16 + 24 = 40 bytes, 48 with both
  // lengths.
  void End() {
    std::string record;
    const std::string body = body_;
    body_.clear();
    PutInt(static_cast<std::int32_t>(body.size()));
    const std::string length = body_;
    record = length + body + length;
    if (std::fwrite(record.data(), 1, record.size(), file_) != record.size()) good_ = false;
  }

  std::FILE* file_;
  std::string body_;
  bool good_ = true;
};

}  // namespace

bool SolverDeck::WritePropFile(const std::string& path) {
  FilePtr file = OpenFile(path, "wb");
  if (!file) {
    said_.Error(CannotWriteText(path, errno), path);
    return false;
  }
  LogMessage("*Start Write PROP", 2);
  const BoardSettings& s = doc_.Settings;
  PropRecords records(file.get());
  records.Int(8);

  const auto block = [&](const CPartObj& base, const std::vector<int>& cellIds, const std::vector<double>& rates,
                         auto conductivity) {
    const int m = base.tmp_MATID + 2;
    const int nb = base.CellIE - base.CellIS + 1;
    const BoardCellRange& board = doc_.BoardCells;
    // The rates are indexed from the corner of the base, so its cells must coincide with the
    // board's. CellIS counts from 1 and BoardCellI0 from 0: 5 matches 4.
    if (nb != board.BoardCellNX || base.CellJE - base.CellJS + 1 != board.BoardCellNY ||
        base.CellIS - 1 != board.BoardCellI0 || base.CellJS - 1 != board.BoardCellJ0) {
      said_.Error(TranslateText("$GBFNUMERROR"), path);
    }
    records.Int(m);
    records.Name("cap:anisotropy");
    records.Int(0);
    for (int k = base.CellKS; k <= base.CellKE; ++k) {
      for (int j = base.CellJS; j <= base.CellJE; ++j) {
        for (int i = base.CellIS; i <= base.CellIE; ++i) {
          if (i < 1 || i > nx_ || j < 1 || j > ny_) continue;
          // cellIds spans the whole grid plane, nx_ cells to a row: with nx_ 10, cell i=3, j=2 is
          // entry 12. In rates the same cell is entry 0 if the base starts there.
          if (cellIds[static_cast<std::size_t>(j - 1) * nx_ + (i - 1)] != m) continue;
          const std::size_t r = static_cast<std::size_t>(j - base.CellJS) * nb + (i - base.CellIS);
          // A cell beyond the end of the rates counts as free of copper.
          const double rate = r < rates.size() ? rates[r] : 0.0;
          const std::array<double, 3> c = conductivity(rate);
          records.Cell(0, i, j, k, c[0], c[1], c[2]);
        }
      }
    }
    records.Cell(-999, 0, 0, 0, 0.0, 0.0, 0.0);
    records.Int(-999);
    records.Name("exit");
  };

  for (int l = 0; l < doc_.LayerCount(); ++l) {
    CObjLayer& layer = *doc_.Layers[l];
    if (layer.Objects.size() > 1 && layer.Objects[1]->HasTag(tags::kInsulation) && InsulationCrossed(l)) {
      // Drill copper raises only the conductivity through the board: at v = 0.25, kz is 0.75
      // ZETUEN_R + 0.25 kDrillCopperConductivity, while kx and ky stay at ZETUEN_R.
      block(*layer.Objects[1], layer.InsulationCellIds, layer.ViaRates, [&](double v) {
        return std::array<double, 3>{s.ZETUEN_R, s.ZETUEN_R, (1 - v) * s.ZETUEN_R + v * kDrillCopperConductivity};
      });
    }
    if (!layer.Objects.empty() && layer.Objects[0]->HasTag(tags::kWiringArea) && WiringFromArtwork(l)) {
      if (layer.Artwork && layer.Artwork->Coverage().ConstCAP) {
        const double w0 = layer.WiringRates.empty() ? 0.0 : layer.WiringRates[0];
        Line("!const cap=%g rate=%g", (1 - w0) * s.ZETUEN_R + w0 * s.HAISEN_R, w0);
      }
      // Wiring mixes alike in all three directions, from ZETUEN_R at w = 0 to HAISEN_R at w = 1.
      block(*layer.Objects[0], layer.WiringCellIds, layer.WiringRates, [&](double w) {
        const double c = (1 - w) * s.ZETUEN_R + w * s.HAISEN_R;
        return std::array<double, 3>{c, c, c};
      });
    }
  }
  records.Int(-999);
  // Closing flushes buffered data, so it can fail too and counts as part of the write. release()
  // keeps FilePtr from closing the file a second time.
  const bool written = records.Good() && std::fclose(file.release()) == 0;
  // Taken before LogMessage, which may change errno.
  const int writeError = written ? 0 : errno;
  LogMessage("*End Write PROP", 2);
  if (!written) said_.Error(CannotWriteText(path, writeError), path);
  return written;
}
