/*
 * Compares the bytes FldWriter puts on disk with records built by hand. WrittenFile runs the calls
 * in the order the writer expects, Open, WriteHead, the items, then Finish, and hands back the
 * whole file. The expected side is always kHead, the items and the "DataEnd" key, so a test only
 * has to spell out what lies between. A callback given to the writer collects the keys as they are
 * echoed.
 */
#include "solver/fld_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

#include "tests/solver/be_bytes.h"
#include "tests/support/temp_dir.h"

using namespace be_bytes;

namespace {

// Writes a file through `body` (between head and "DataEnd") and returns its bytes.
template <typename Body>
std::string WrittenFile(Body body, std::vector<std::string>* echoes = nullptr) {
  // The folder lives only as long as this call, so the bytes are read into a string before
  // returning.
  TempDir dir;
  const auto path = dir / "out.fld";
  FldWriter writer([&](std::string_view key) {
    // The key arrives as a view, so it is copied into a string of its own to outlive the callback.
    if (echoes) echoes->emplace_back(key);
  });
  EXPECT_TRUE(writer.Open(path.string()));
  writer.WriteHead("BRNC-PCB", 1);
  body(writer);
  EXPECT_TRUE(writer.Finish());
  return TempDir::Read(path);
}

// 44 bytes: the records hold 8, 4 and 8 bytes of data, each with 8 bytes of lengths around it.
const std::string kHead = Rec("BRNC-PCB") + Rec(Int(1)) + Rec(Int(4) + Int(8));

}  // namespace

TEST(FldWriter, HeadAndClosingKeyAreFramedByteExactly) {
  std::vector<std::string> echoes;
  const std::string bytes = WrittenFile([](FldWriter&) {}, &echoes);
  // The magic record is 0 0 0 8, the eight characters, 0 0 0 8.
  EXPECT_EQ(bytes.substr(0, 16), std::string("\0\0\0\x08"
                                             "BRNC-PCB"
                                             "\0\0\0\x08",
                                             16));
  // "DataEnd" is the last record: no items, no end record after it.
  EXPECT_EQ(bytes, kHead + KeyRec("DataEnd"));
  // Keys are echoed with their padding to 32 characters, and the closing key that Finish writes is
  // echoed too.
  EXPECT_EQ(echoes, std::vector<std::string>{Padded("DataEnd", 32)});
}

TEST(FldWriter, ItemsSplitIntoBlocksOfTheirElementSize) {
  // The sizes sit on and just past the block limits of 512 integers and 256 reals. 1025 integers
  // need 512 + 512 + 1, so the header counts three blocks and the last is short, not padded. An
  // empty list still writes one block, whose record is just two zero lengths.
  std::vector<std::int32_t> ints(1025);
  std::iota(ints.begin(), ints.end(), 1);
  std::vector<double> reals(257);
  std::iota(reals.begin(), reals.end(), 0.5);

  auto int_block = [&](std::size_t first, std::size_t n) {
    std::string data;
    for (std::size_t v = first; v < first + n; ++v) data += Int(ints[v]);
    return Rec(data);
  };
  auto real_block = [&](std::size_t first, std::size_t n) {
    std::string data;
    for (std::size_t v = first; v < first + n; ++v) data += Real(reals[v]);
    return Rec(data);
  };
  struct Case {
    const char* what;
    std::function<void(FldWriter&)> write;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"no integers: one empty block", [](FldWriter& w) { w.WriteInts(nullptr, 0); }, Header(4, 512, 1) + Rec("")},
      {"no reals: one empty block", [](FldWriter& w) { w.WriteReals(nullptr, 0); },
       Header(8, 256, 1) + std::string(8, '\0')},
      {"512 integers: one block", [&](FldWriter& w) { w.WriteInts(ints.data(), 512); },
       Header(4, 512, 1) + int_block(0, 512)},
      {"1024 integers: two full blocks", [&](FldWriter& w) { w.WriteInts(ints.data(), 1024); },
       Header(4, 512, 2) + int_block(0, 512) + int_block(512, 512)},
      {"1025 integers: three blocks", [&](FldWriter& w) { w.WriteInts(ints.data(), 1025); },
       Header(4, 512, 3) + int_block(0, 512) + int_block(512, 512) + int_block(1024, 1)},
      {"256 reals: one block of 2048 bytes", [&](FldWriter& w) { w.WriteReals(reals.data(), 256); },
       Header(8, 256, 1) + real_block(0, 256)},
      {"257 reals: the second block holds one", [&](FldWriter& w) { w.WriteReals(reals.data(), 257); },
       Header(8, 256, 2) + real_block(0, 256) + real_block(256, 1)},
      {"a name padded to 1024", [](FldWriter& w) { w.WriteText("abcde", 1024); },
       Header(1, 1024, 1) + Rec("abcde" + std::string(1019, ' '))},
      {"a text cut to its width", [](FldWriter& w) { w.WriteText("UTF-8 and more", 5); },
       Header(1, 5, 1) + Rec("UTF-8")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a file of its own, so a wrong block cannot shift the bytes of the next case.
    EXPECT_EQ(WrittenFile([&](FldWriter& w) { c.write(w); }), kHead + c.expected + KeyRec("DataEnd"));
  }
  // The data of a 256-real block is exactly 2048 bytes.
  EXPECT_EQ(real_block(0, 256).size(), 2048u + 8u);
}

TEST(FldWriter, KeysAreEchoedInOrderWithTheirItemsAndEndRecords) {
  std::vector<std::string> echoes;
  const std::string bytes = WrittenFile(
      [](FldWriter& w) {
        w.WriteKey("Elements");
        // The temporary vector lives until the end of the full expression, so its pointer is valid
        // during the call.
        w.WriteInts(std::vector<std::int32_t>{2, 3, 4}.data(), 3);
        w.WriteEnd();
        w.WriteKey("Atmosphere");
        w.WriteReal(20.0);
        w.WriteEnd();
      },
      &echoes);
  EXPECT_EQ(bytes, kHead + KeyRec("Elements") + IntItem({2, 3, 4}) + EndRec() + KeyRec("Atmosphere") +
                       RealItem({20.0}) + EndRec() + KeyRec("DataEnd"));
  EXPECT_EQ(echoes,
            (std::vector<std::string>{Padded("Elements", 32), Padded("Atmosphere", 32), Padded("DataEnd", 32)}));
}

TEST(FldWriter, FailedOpenIsReportedAndDiscardRemovesAPartialFile) {
  TempDir dir;
  // Built without an echo callback. After the failed Open a further write is tolerated, and Finish
  // still reports the failure.
  FldWriter unopenable;
  EXPECT_FALSE(unopenable.Open((dir / "missing-folder" / "x.pcb").string()));
  unopenable.WriteHead("BRNC-PCB", 1);
  EXPECT_FALSE(unopenable.Finish());

  const auto path = dir / "partial.pcb";
  FldWriter partial;
  ASSERT_TRUE(partial.Open(path.string()));
  partial.WriteHead("BRNC-PCB", 1);
  partial.Discard();
  EXPECT_FALSE(std::filesystem::exists(path));
}
