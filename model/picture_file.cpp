#include "model/picture_file.h"

#include <algorithm>

#include "model/host.h"
#include "model/user_file.h"

namespace {

std::int64_t BigEndian(std::string_view b, std::size_t at, int n) {
  std::int64_t v = 0;
  for (int k = 0; k < n; ++k) v = v << 8 | static_cast<unsigned char>(b[at + k]);
  return v;
}

std::int64_t LittleEndian(std::string_view b, std::size_t at, int n) {
  std::int64_t v = 0;
  for (int k = n - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[at + k]);
  return v;
}

PictureSize Known(PictureFormat format, std::int64_t width, std::int64_t height) {
  PictureSize size;
  size.known = true;
  size.format = format;
  size.width = width;
  size.height = height;
  return size;
}

PictureSize Png(std::string_view b) {
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return {};
  return Known(PictureFormat::Png, BigEndian(b, 16, 4), BigEndian(b, 20, 4));
}

PictureSize Bmp(std::string_view b) {
  if (b.size() < 26) return {};
  if (LittleEndian(b, 14, 4) == 12) return Known(PictureFormat::Bmp, LittleEndian(b, 18, 2), LittleEndian(b, 20, 2));
  // Signed 32-bit fields; a negative height is a picture stored top row first.
  const auto width = static_cast<std::int32_t>(LittleEndian(b, 18, 4));
  const auto height = static_cast<std::int32_t>(LittleEndian(b, 22, 4));
  return Known(PictureFormat::Bmp, width < 0 ? -static_cast<std::int64_t>(width) : width,
               height < 0 ? -static_cast<std::int64_t>(height) : height);
}

// The bytes after a colour table flag in `packed` (the table of 2^(n+1) entries).
std::size_t ColourTableBytes(unsigned char packed) {
  return (packed & 0x80) ? 3 * (std::size_t{2} << (packed & 7)) : 0;
}

// Skips a run of data sub-blocks (each a length byte and its bytes, the run ended by a
// length of 0); false when the bytes end first.
bool SkipSubBlocks(std::string_view b, std::size_t& at) {
  while (at < b.size()) {
    const auto length = static_cast<unsigned char>(b[at++]);
    if (length == 0) return true;
    at += length;
  }
  return false;
}

// A GIF file: its screen, then extensions and frames, each frame an image descriptor
// (its own position and size), an optional colour table and its compressed data. The
// decoder makes each frame as large as its descriptor says, which the screen's size
// does not bound: the first frame is measured (beside the screen) and found whole.
PictureSize Gif(std::string_view b) {
  if (b.size() < 13) return {};
  const std::int64_t screenWidth = LittleEndian(b, 6, 2), screenHeight = LittleEndian(b, 8, 2);
  std::size_t at = 13 + ColourTableBytes(static_cast<unsigned char>(b[10]));
  while (at < b.size()) {
    const auto introducer = static_cast<unsigned char>(b[at]);
    if (introducer == 0x21) {  // an extension: its label, then its sub-blocks
      at += 2;
      if (!SkipSubBlocks(b, at)) return {};
      continue;
    }
    if (introducer != 0x2C || at + 10 > b.size()) return {};  // the trailer, or no frame
    PictureSize size = Known(PictureFormat::Gif, std::max(screenWidth, LittleEndian(b, at + 5, 2)),
                             std::max(screenHeight, LittleEndian(b, at + 7, 2)));
    at += 10 + ColourTableBytes(static_cast<unsigned char>(b[at + 9])) + 1;  // and the code size
    if (!SkipSubBlocks(b, at)) return {};
    size.firstFrameEnd = at;
    return size;
  }
  return {};
}

// The first start-of-frame segment of a JPEG file holds its dimensions.
PictureSize Jpeg(std::string_view b) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return {};
    const auto marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // a fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
      at += 2;
      continue;
    }
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return {};
      return Known(PictureFormat::Jpeg, BigEndian(b, at + 7, 2), BigEndian(b, at + 5, 2));
    }
    if (marker == 0xD9 || marker == 0xDA) return {};  // the image data begins with no frame header
    at += 2 + static_cast<std::size_t>(BigEndian(b, at + 2, 2));
  }
  return {};
}

}  // namespace

PictureSize ProbePictureSize(std::string_view b) {
  if (b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return Png(b);
  if (b.substr(0, 2) == "BM") return Bmp(b);
  if (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a") return Gif(b);
  if (b.substr(0, 3) == "\xFF\xD8\xFF") return Jpeg(b);
  return {};
}

bool ReadPictureFile(const std::string& path, std::string& bytes, std::string& refusal, PictureFormat* format) {
  UserFile file(path, kMaxPictureFileBytes);
  if (!file.ReadAll(bytes)) {
    refusal = FillPlaceholders(TranslateText("$PICTURENOTREAD"), {path, file.Why()});
    return false;
  }
  const PictureSize size = ProbePictureSize(bytes);
  if (!size.known || size.width <= 0 || size.height <= 0) {
    refusal = TranslateText("$PNG24ONLY");
    bytes.clear();
    return false;
  }
  if (size.width > kMaxPictureSide || size.height > kMaxPictureSide || size.width * size.height > kMaxPicturePixels) {
    refusal = FillPlaceholders(TranslateText("$PICTURETOOLARGE"),
                               {path, std::to_string(size.width), std::to_string(size.height),
                                std::to_string(kMaxPictureSide), std::to_string(kMaxPicturePixels / 1000000)});
    bytes.clear();
    return false;
  }
  if (size.format == PictureFormat::Gif) {
    bytes.resize(size.firstFrameEnd);
    bytes += '\x3B';  // the trailer, after the one frame the decoder is to take
  }
  if (format) *format = size.format;
  return true;
}
