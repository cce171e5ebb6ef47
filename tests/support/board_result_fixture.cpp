/*
 * Composes a complete result file in memory from a small description of a board and returns its
 * bytes. Each key's items are built in a fixture of their own, which KeyWith copies into the file
 * between the key and its end header. Grid fields are filled with constants; the face fluxes and
 * part lists come from the caller.
 */
#include "tests/support/board_result_fixture.h"

#include "tests/support/fld_fixture.h"

namespace {

FldFixture PartLists(const BoardResultContent& c, bool temperatures) {
  FldFixture items;
  items.IntItem({static_cast<int>(c.parts.size())});
  for (const auto& entries : c.parts) {
    items.IntItem({static_cast<int>(entries.size())});
    // An empty part is its zero count alone: the i, j, k, direction and value items are left out,
    // not written empty.
    if (entries.empty()) continue;
    std::vector<std::int32_t> is, js, ks, ds;
    std::vector<double> values;
    for (const PartFaceFixture& e : entries) {
      is.push_back(e.i);
      js.push_back(e.j);
      ks.push_back(e.k);
      ds.push_back(e.dir);
      values.push_back(temperatures ? e.temp : e.flux);
    }
    items.IntItem(is).IntItem(js).IntItem(ks).IntItem(ds).RealItem(values);
  }
  return items;
}

}  // namespace

std::string BoardResultFile(const BoardResultContent& c) {
  const int cells = c.im * c.jm * c.km;
  const std::vector<std::int32_t> dims{c.im, c.jm, c.km};
  FldFixture f;
  f.Head("BRNC-PCB", 1);
  f.KeyWith("Application", FldFixture().TextItem("LUMAXPCB"));
  f.KeyWith("ApplicationVersion", FldFixture().IntItem({1}));
  f.KeyWith("ReleaseDate", FldFixture().IntItem({20160412}));
  f.KeyWith("Encoding", FldFixture().TextItem("UTF-8", 32));
  f.KeyWith("Elements", FldFixture().IntItem(dims));
  // Each axis has one line more than it has cells, so the default 2 x 1 x 1 grid writes 3, 2 and 2
  // values.
  f.KeyWith("Coordinates", FldFixture()
                               .IntItem({c.im + 1})
                               .RealItem(std::vector<double>(c.im + 1, 0.001))
                               .IntItem({c.jm + 1})
                               .RealItem(std::vector<double>(c.jm + 1, 0.002))
                               .IntItem({c.km + 1})
                               .RealItem(std::vector<double>(c.km + 1, 0.003)));
  f.KeyWith("Property", FldFixture()
                            .IntItem({2})
                            .TextItem("AIR", 1024)
                            .RealItem({0.02, 0.02, 0.02})
                            .TextItem("FR4", 1024)
                            .RealItem({0.3, 0.3, 0.3}));
  FldFixture names;
  names.IntItem({static_cast<int>(c.parts.size())});
  for (std::size_t p = 0; p < c.parts.size(); ++p) names.TextItem("P" + std::to_string(p), 1024);
  f.KeyWith("Parts", names);
  f.KeyWith("MAT", FldFixture().IntItem(dims).IntItem(std::vector<std::int32_t>(cells, 2)));
  f.KeyWith("MPA", FldFixture().IntItem(dims).IntItem(std::vector<std::int32_t>(cells, 1)));
  f.KeyWith("EC_Scalar:TEMP", FldFixture().IntItem(dims).RealItem(std::vector<double>(cells, 25.0)));
  // The flux lists are written as given, with no check against the dimensions; the default grid
  // needs 3, 4 and 4 values.
  f.KeyWith("FC_Vector:HFLX", FldFixture().IntItem(dims).RealItem(c.hfx).RealItem(c.hfy).RealItem(c.hfz));
  // Both keys repeat the same faces in the same order and differ only in the last item of each
  // part.
  f.KeyWith("ScalarOnParts:TEMP", PartLists(c, true));
  f.KeyWith("ScalarOnParts:HFLX", PartLists(c, false));
  f.DataEnd();
  return f.bytes();
}
