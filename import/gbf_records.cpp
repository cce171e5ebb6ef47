/*
 * Reads a ".gbf" file as a run of four-byte tags, most followed by a count, a size and count ×
 * size bytes of payload. After a successful open, a running total of unread bytes bounds every
 * read and skip, so a length taken from the file is checked before anything is allocated or
 * sought. Callers take the tag, then the pair, then consume the whole payload; otherwise the next
 * tag is read from the wrong place.
 */
#include "import/gbf_records.h"

#include <strings.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>

#include "model/number_format.h"
#include "model/read_limits.h"
#include "model/text_codec.h"
#include "model/text_file.h"

namespace {

bool IsTextTag(std::string_view tag) { return GbfTagIs(tag, "NAME") || GbfTagIs(tag, "UNIT") || GbfTagIs(tag, "TYPE"); }

}  // namespace

// The size found by seeking to the end becomes the budget for later reads. Failures return before
// any member changes, so a file opened earlier stays in use.
bool GbfRecordReader::Open(const std::string& path) {
  FilePtr f = OpenFile(path, "rb");
  if (!f) return false;
  if (fseeko(f.get(), 0, SEEK_END) != 0) return false;
  const off_t size = ftello(f.get());
  if (size < 0 || fseeko(f.get(), 0, SEEK_SET) != 0) return false;
  // No conversion writes a drawing file this large: it is no drawing of a board.
  if (size > kMaxDrawingFileBytes) return false;
  remaining_ = size;
  file_.Close();
  // From here `file_` holds the handle; the FilePtr no longer closes it.
  file_.file = f.release();
  file_.mode = CRecordFile::kRaw;
  return true;
}

bool GbfRecordReader::ReadTag(std::string& tag) {
  if (remaining_ < 4) return false;
  char buffer[5];
  file_.ReadTag(buffer, 4);
  remaining_ -= 4;
  if (file_.Ended()) return false;
  tag.assign(buffer, 4);
  return true;
}

bool GbfRecordReader::ReadPair(std::int32_t& count, std::int32_t& size, std::int64_t& payload) {
  if (remaining_ < 8) return false;
  std::int32_t pair[2] = {0, 0};
  file_.ReadInts(pair);
  remaining_ -= 8;
  if (file_.Ended()) return false;
  count = pair[0];
  size = pair[1];
  // Widened before multiplying, since two 32-bit values can overflow 32 bits. Signs are tested
  // separately because two negatives give a positive product.
  payload = static_cast<std::int64_t>(count) * size;
  return count >= 0 && size >= 0 && payload <= remaining_;
}

bool GbfRecordReader::ReadReals(int n, bool floats, std::vector<double>& values) {
  const std::int64_t bytes = static_cast<std::int64_t>(n) * (floats ? 4 : 8);
  if (n < 0 || bytes > remaining_) return false;
  values.resize(static_cast<std::size_t>(n));
  if (floats) {
    std::vector<float> f(static_cast<std::size_t>(n));
    file_.ReadFloats(f.data(), n);
    std::copy(f.begin(), f.end(), values.begin());
  } else {
    file_.ReadDoubles(values.data(), n);
  }
  remaining_ -= bytes;
  return !file_.Ended();
}

bool GbfRecordReader::ReadText(std::int64_t length, std::size_t keep, std::string& text) {
  if (length < 0 || length > remaining_) return false;
  // With a length of 300 and `keep` of 255, 255 bytes are stored and the last 45 skipped.
  const auto stored = static_cast<std::size_t>(std::min<std::int64_t>(length, keep));
  text.assign(stored, '\0');
  if (stored > 0) {
    std::vector<char> buffer(stored + 1);
    file_.ReadTag(buffer.data(), static_cast<int>(stored));
    std::memcpy(text.data(), buffer.data(), stored);
    remaining_ -= static_cast<std::int64_t>(stored);
  }
  return Skip(length - static_cast<std::int64_t>(stored)) && !file_.Ended();
}

bool GbfRecordReader::Skip(std::int64_t n) {
  // Checked here because seeking past the end of a file succeeds.
  if (n < 0 || n > remaining_) return false;
  if (n == 0) return true;
  if (fseeko(file_.file, static_cast<off_t>(n), SEEK_CUR) != 0) return false;
  remaining_ -= n;
  return true;
}

// Matches a prefix, so "EOF" fits a padded four-byte tag. "ARC" also fits "ARC2", so the longer
// name must be tested first.
bool GbfTagIs(std::string_view tag, std::string_view name) {
  return tag.size() >= name.size() && strncasecmp(tag.data(), name.data(), name.size()) == 0;
}

bool GbfTagHasNoPair(std::string_view tag) {
  return GbfTagIs(tag, "CODE") || GbfTagIs(tag, "UTF8") || GbfTagIs(tag, "BORD") || GbfTagIs(tag, "EOF");
}

std::string DecodeGbfText(std::string_view bytes, bool utf8) {
  // Text ends at the first NUL; without one, all bytes are kept.
  bytes = bytes.substr(0, bytes.find('\0'));
  return utf8 ? SanitizeUtf8(bytes) : Cp932ToUtf8(bytes);
}

bool ReadGbfRecords(const std::string& path, std::vector<GbfRecord>& records) {
  GbfRecordReader in;
  if (!in.Open(path)) return false;
  GbfRecord r;
  while (in.ReadTag(r.tag)) {
    r.hasPair = !GbfTagHasNoPair(r.tag);
    r.count = r.size = 0;
    r.text.clear();
    r.reals.clear();
    if (r.hasPair) {
      std::int64_t payload = 0;
      if (!in.ReadPair(r.count, r.size, payload)) return false;
      // A payload of 12 bytes cannot be whole 8-byte reals and is kept as raw bytes; 56 bytes give
      // seven reals.
      const bool ok = IsTextTag(r.tag) || payload % 8 != 0
                          ? in.ReadText(payload, static_cast<std::size_t>(payload), r.text)
                          : in.ReadReals(static_cast<int>(payload / 8), false, r.reals);
      if (!ok) return false;
    }
    records.push_back(r);
  }
  // One to three stray bytes at the end make the result false, though `records` keeps what was
  // read.
  return in.Remaining() == 0;
}

std::string FormatGbfRecord(const GbfRecord& record) {
  std::string line = record.tag;
  if (!record.hasPair) return line;
  line += FormatText(" %d %d", record.count, record.size);
  if (!record.text.empty() || IsTextTag(record.tag)) {
    line += " \"";
    for (const char c : record.text) {
      const auto u = static_cast<unsigned char>(c);
      // Escaping quotes, backslashes and non-ASCII bytes keeps a record on one line: a newline
      // becomes \x0a.
      line += u >= 0x20 && u < 0x7f && c != '"' && c != '\\' ? std::string(1, c) : FormatText("\\x%02x", u);
    }
    line += "\"";
  }
  for (const double v : record.reals) line += FormatText(" %.12g", v);
  return line;
}
