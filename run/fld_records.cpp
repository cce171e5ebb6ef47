/*
 * Decodes length-framed big-endian records in file order, each call starting where the one before
 * stopped. The single-record readers take their words through FldReadInt32 and ReadExactly. Arrays
 * go through BeginBlock, which vets the length, and ReadBlockElements, which decodes in chunks and
 * consumes the trailing length. FldReadReals and FldReadInts join an item header with its blocks.
 * Failures leave as FldError, with the file standing wherever reading stopped.
 */
#include "run/fld_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "model/number_format.h"
#include "solver/big_endian.h"

const char* const kFldMissingDataEnd = "This File is not valid (not found DataEnd) ";

namespace {

// Passed to the array readers as lambdas, not functions: a pointer to a function is
// called for every one of the millions of values of a board result, and a lambda's
// decoding is compiled into the loop.
constexpr auto kBigEndian32 = [](const unsigned char* b) { return LoadInt32BE(b); };
constexpr auto kBigEndianReal4 = [](const unsigned char* b) { return static_cast<double>(LoadReal32BE(b)); };
constexpr auto kBigEndianReal8 = [](const unsigned char* b) { return LoadReal64BE(b); };

// The file ended early, or (already reported) a read of it failed.
[[noreturn]] void ThrowEndOfFile(const CBufferedFile& file) {
  throw FldError(file.ReadFailed() ? "" : kFldMissingDataEnd);
}

void ReadExactly(CBufferedFile& file, void* dest, std::int64_t n) {
  if (file.Read(dest, n) != n) ThrowEndOfFile(file);
}

void SkipBytes(CBufferedFile& file, std::int64_t n) {
  if (n == 0) return;
  // A skip must leave at least one byte, since a trailing length still has to follow: passing over
  // 8 bytes with 8 remaining already counts as an early end.
  if (n >= file.Remaining() || !file.Seek(file.Tell() + n)) ThrowEndOfFile(file);
}

// "%d (0x%08X)" of one value, the way the broken-file message shows every word.
std::string DecimalAndHex(std::int32_t value) {
  // The longest text, "-2147483648 (0x80000000)", takes 24 characters and the terminator, so 32
  // bytes suffice.
  char text[32];
  std::snprintf(text, sizeof text, "%d (0x%08X)", value, static_cast<unsigned>(value));
  return text;
}

std::string BrokenFileMessage(const CBufferedFile& file, std::int32_t len1, std::int32_t d1, std::int32_t d2,
                              std::int32_t d3, std::int32_t len2) {
  return FormatText("FLD File may be broken !!!\n\nFilename: %s\nFilesize: %lld\nPosition: %lld\n", file.Path().c_str(),
                    static_cast<long long>(file.Size()), static_cast<long long>(file.Tell())) +
         "Len1: " + DecimalAndHex(len1) + "\nDat1: " + DecimalAndHex(d1) + "\nDat2: " + DecimalAndHex(d2) +
         "\nDat3: " + DecimalAndHex(d3) + "\nLen2: " + DecimalAndHex(len2) + "\n";
}

[[noreturn]] void ThrowBrokenBlock(const CBufferedFile& file, std::int32_t length, const char* what) {
  // The callers here have just read the length, so the reported position is 4 bytes past the start
  // of the offending word.
  throw FldError(FormatText("FLD File may be broken !!!\n\nFilename: %s\nFilesize: %lld\n"
                            "Position: %lld\n",
                            file.Path().c_str(), static_cast<long long>(file.Size()),
                            static_cast<long long>(file.Tell())) +
                 "Block length: " + DecimalAndHex(length) + "\n" + what + "\n");
}

// Reads a data block's leading length and checks it against the file and the room
// left in the destination; returns the number of whole elements in the block.
std::size_t BeginBlock(CBufferedFile& file, std::size_t elementSize, std::size_t used, std::size_t limit,
                       std::int32_t& length) {
  length = FldReadInt32(file);
  if (length < 0) ThrowBrokenBlock(file, length, "negative block length");
  // Tested before ReadArrayBlock reserves memory, so a damaged length cannot ask for more elements
  // than the file has bytes left.
  if (length > file.Remaining()) ThrowEndOfFile(file);
  const std::size_t count = static_cast<std::size_t>(length) / elementSize;
  // The inner min keeps the unsigned subtraction from wrapping: with 10 values held and a limit of
  // 8 the room is 0, and a block with even one element is refused.
  if (count > limit - std::min(used, limit)) {
    ThrowBrokenBlock(file, length, "more values than the item may hold");
  }
  return count;
}

// A multiple of the element sizes 1, 2, 4 and 8 used here, so a full chunk never splits an
// element.
constexpr std::size_t kChunkBytes = 4096;

// Reads `count` elements of `size` bytes in chunks and hands each chunk to
// store(bytes, elements), then passes over a partial element and reads the trailing
// length (not compared).
template <typename Store>
void ReadBlockElements(CBufferedFile& file, std::size_t count, std::size_t size, std::int32_t length, Store store) {
  unsigned char chunk[kChunkBytes];
  const std::size_t perChunk = sizeof chunk / size;
  for (std::size_t done = 0; done < count;) {
    const std::size_t n = std::min(perChunk, count - done);
    ReadExactly(file, chunk, static_cast<std::int64_t>(n * size));
    store(chunk, n);
    done += n;
  }
  // A block of 10 bytes with 4-byte elements gives 2 values and leaves 2 bytes to pass over. The
  // trailing length must be consumed as well, or the next record would start 4 bytes early.
  SkipBytes(file, static_cast<std::int64_t>(length) - static_cast<std::int64_t>(count * size));
  FldReadInt32(file);
}

template <typename T, typename Decode>
std::size_t ReadArrayBlock(CBufferedFile& file, std::vector<T>& dest, std::size_t limit, std::size_t size,
                           Decode decode) {
  std::int32_t length = 0;
  const std::size_t count = BeginBlock(file, size, dest.size(), limit, length);
  // Growing to at least twice the capacity keeps an item of many small blocks from reallocating at
  // each one: a full vector of 100 values that gets 10 more reserves 200.
  if (dest.capacity() < dest.size() + count) {
    dest.reserve(std::max(dest.size() + count, 2 * dest.capacity()));
  }
  // A chunk is decoded on its own and appended at once: value by value, the appends cost
  // more than the decoding (a board result holds millions of values).
  ReadBlockElements(file, count, size, length, [&](const unsigned char* chunk, std::size_t n) {
    // Sized for one-byte elements, the case with the most values per chunk (4096); 8-byte reals
    // fill only 512 places.
    T values[kChunkBytes];
    for (std::size_t i = 0; i < n; ++i) values[i] = decode(chunk + i * size);
    dest.insert(dest.end(), values, values + n);
  });
  return count;
}

}  // namespace

std::int32_t FldReadInt32(CBufferedFile& file) {
  unsigned char b[4];
  ReadExactly(file, b, 4);
  return LoadInt32BE(b);
}

std::string FldReadStringBody(CBufferedFile& file, std::int32_t n) {
  // The bounds are tested before ReadText, so it never gets a negative or huge count. The trailing
  // length is compared only after the text has been consumed.
  if (n < 0 || n > kFldMaxTextLength) ThrowBrokenBlock(file, n, "text record too long");
  if (n > file.Remaining()) ThrowEndOfFile(file);
  std::string text;
  file.ReadText(text, n);
  if (FldReadInt32(file) != n) throw FldError("?23");
  return text;
}

std::string FldReadTextRecord(CBufferedFile& file) { return FldReadStringBody(file, FldReadInt32(file)); }

// All three words are read before either length is judged, so a file that ends inside the record
// is reported as ended early, even if its leading length was wrong too.
std::int32_t FldReadIntRecord(CBufferedFile& file) {
  const std::int32_t lead = FldReadInt32(file);
  const std::int32_t value = FldReadInt32(file);
  const std::int32_t trail = FldReadInt32(file);
  if (lead != 4) throw FldError("?5");
  if (trail != 4) throw FldError("?6");
  return value;
}

double FldReadRealRecord(CBufferedFile& file) {
  const std::int32_t lead = FldReadInt32(file);
  unsigned char b[8];
  ReadExactly(file, b, 8);
  const std::int32_t trail = FldReadInt32(file);
  if (lead != 8) throw FldError("?511");
  if (trail != 8) throw FldError("?611");
  return LoadReal64BE(b);
}

// The body is still taken to be 4 bytes: a record of another size would leave the file at the
// wrong place for the next read.
std::int32_t FldReadIntRecordUnchecked(CBufferedFile& file) {
  FldReadInt32(file);
  const std::int32_t value = FldReadInt32(file);
  FldReadInt32(file);
  return value;
}

std::pair<std::int32_t, std::int32_t> FldReadIntPairRecord(CBufferedFile& file) {
  const std::int32_t lead = FldReadInt32(file);
  const std::int32_t first = FldReadInt32(file);
  const std::int32_t second = FldReadInt32(file);
  const std::int32_t trail = FldReadInt32(file);
  if (lead != 8) throw FldError("?7");
  if (trail != 8) throw FldError("?8");
  return {first, second};
}

FldItemHeader FldReadItemHeader(CBufferedFile& file) {
  const std::int32_t lead = FldReadInt32(file);
  FldItemHeader h;
  h.elementSize = FldReadInt32(file);
  h.blockLength = FldReadInt32(file);
  h.blockCount = FldReadInt32(file);
  const std::int32_t trail = FldReadInt32(file);
  if (lead != 12 || trail != 12) {
    // The position in this message lies 20 bytes past the start of the header, as all five words
    // have been read by then.
    throw FldError(BrokenFileMessage(file, lead, h.elementSize, h.blockLength, h.blockCount, trail));
  }
  return h;
}

namespace {

void SkipBlocks(CBufferedFile& file, const FldItemHeader& h) {
  // Each block consumes at least its two length words, 8 bytes, so an absurd block count runs into
  // the end of the file and throws. A count of zero or less skips nothing.
  for (std::int32_t b = 0; b < h.blockCount; ++b) {
    const std::int32_t length = FldReadInt32(file);
    if (length < 0) ThrowBrokenBlock(file, length, "negative block length");
    SkipBytes(file, length);
    FldReadInt32(file);
  }
}

}  // namespace

bool FldSkipItem(CBufferedFile& file) {
  const FldItemHeader h = FldReadItemHeader(file);
  // Only three zeros end the items: a header of 4, 0, 0 has no blocks but still returns true. The
  // end header has been consumed when false is returned.
  if (h.IsEnd()) return false;
  SkipBlocks(file, h);
  return true;
}

void FldSkipItems(CBufferedFile& file) {
  // Ends at the end header or by a throw, as each round consumes at least the 20 bytes of a
  // header.
  while (FldSkipItem(file)) {
  }
}

std::size_t FldReadInt8Array(CBufferedFile& file, std::vector<std::int32_t>& dest, std::size_t limit) {
  return ReadArrayBlock(file, dest, limit, 1, [](const unsigned char* b) {
    return static_cast<std::int32_t>(static_cast<std::int8_t>(b[0]));
  });
}

std::size_t FldReadInt16Array(CBufferedFile& file, std::vector<std::int32_t>& dest, std::size_t limit) {
  return ReadArrayBlock(file, dest, limit, 2, [](const unsigned char* b) {
    // The bytes are joined as an int and then narrowed to 16 bits to bring back the sign: FF FE
    // gives 65534, which becomes -2.
    return static_cast<std::int32_t>(static_cast<std::int16_t>((b[0] << 8) | b[1]));
  });
}

std::size_t FldReadInt32Array(CBufferedFile& file, std::vector<std::int32_t>& dest, std::size_t limit) {
  return ReadArrayBlock(file, dest, limit, 4, kBigEndian32);
}

std::size_t FldReadReal4Array(CBufferedFile& file, std::vector<double>& dest, std::size_t limit) {
  return ReadArrayBlock(file, dest, limit, 4, kBigEndianReal4);
}

std::size_t FldReadReal8Array(CBufferedFile& file, std::vector<double>& dest, std::size_t limit) {
  return ReadArrayBlock(file, dest, limit, 8, kBigEndianReal8);
}

std::int32_t FldReadHeaderAndInt(CBufferedFile& file) {
  // The framing of the header is still checked here, but its fields are dropped, so the block
  // count has no say in what is read next.
  FldReadItemHeader(file);
  return FldReadIntRecordUnchecked(file);
}

std::size_t FldReadReals(CBufferedFile& file, std::vector<double>& dest, std::size_t limit) {
  // Cleared once per item, not per block: the blocks append, and the limit is held against the
  // running size, so it covers the whole item.
  dest.clear();
  const FldItemHeader h = FldReadItemHeader(file);
  for (std::int32_t b = 0; b < h.blockCount; ++b) {
    switch (h.elementSize) {
      case 4: FldReadReal4Array(file, dest, limit); break;
      case 8: FldReadReal8Array(file, dest, limit); break;
      default:
        // An element size no writer uses: only empty blocks can be passed over.
        if (FldReadInt32(file) != 0 || FldReadInt32(file) != 0) throw FldError("20091204 BUG!");
    }
  }
  return dest.size();
}

std::size_t FldReadInts(CBufferedFile& file, std::vector<std::int32_t>& dest, std::size_t limit) {
  dest.clear();
  const FldItemHeader h = FldReadItemHeader(file);
  // Tested even when there are no blocks, so an end header, whose element size is 0, throws here,
  // whereas FldReadReals returns 0 for it. The two 12s in the message are the lengths
  // FldReadItemHeader has already verified.
  if (h.elementSize != 1 && h.elementSize != 2 && h.elementSize != 4) {
    // Its blocks cannot be read as integers, so the items after it cannot be found.
    throw FldError(BrokenFileMessage(file, 12, h.elementSize, h.blockLength, h.blockCount, 12));
  }
  for (std::int32_t b = 0; b < h.blockCount; ++b) {
    switch (h.elementSize) {
      case 1: FldReadInt8Array(file, dest, limit); break;
      case 2: FldReadInt16Array(file, dest, limit); break;
      default: FldReadInt32Array(file, dest, limit); break;
    }
  }
  return dest.size();
}

std::string TrimTrailingBlanks(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  // Text that is empty or all blanks has no last other character and becomes empty; "ab  " has it
  // at index 1 and keeps 2 characters. Tabs are not removed.
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

// The three records must be read in this order from the start of the file. The values are handed
// back as found: the magic text, version and sizes are not compared with anything here.
FldHead FldReadHead(CBufferedFile& file) {
  FldHead head;
  head.magic = FldReadTextRecord(file);
  head.version = FldReadIntRecordUnchecked(file);
  std::tie(head.intSize, head.realSize) = FldReadIntPairRecord(file);
  return head;
}
