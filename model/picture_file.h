#pragma once
// The image file of a picture object, read by the road of files the user names and
// looked at before it is decoded: a decoder makes width x height pixels whatever the
// file's size, so a small file may ask for gigabytes. Its dimensions are read from
// the header of each format the pictures take (PNG, BMP, JPEG, GIF) and checked
// against a bound first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A texture side beyond this is more than the usual graphics driver takes.
inline constexpr std::int64_t kMaxPictureSide = 16384;
// 16 million pixels, more than a photograph of a board needs to be seen on the screen:
// each pixel takes some 8 bytes while it is decoded and as the view's RGBA bytes, and
// about as many again in the view's texture, so that one picture stays within a few
// hundred megabytes.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{4096} * 4096;
// A compressed image of the largest picture taken is well below this.
inline constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{256} << 20;

enum class PictureFormat { Unknown, Png, Bmp, Jpeg, Gif };

struct PictureSize {
  bool known = false;  // a header of a format the pictures take was found
  std::int64_t width = 0, height = 0;
  PictureFormat format = PictureFormat::Unknown;
  // A GIF file: where its first frame's data ends. Only that frame is shown, so only
  // that frame is decoded: the frames after it may each be of any size the format
  // allows, whatever the header says.
  std::size_t firstFrameEnd = 0;
};

// The dimensions a PNG, BMP, JPEG or GIF header gives (for a GIF, its first frame's
// and its screen's, whichever is larger); not `known` for other bytes or a header cut
// short.
PictureSize ProbePictureSize(std::string_view bytes);

// Reads the image file for decoding: the bytes the decoder of `format` is to take (a
// GIF file cut after its first frame). False, with `refusal` the whole message for the
// user, when the path is no regular file within the bound, the bytes are of no format
// the pictures take, or the image is larger than the bound (said with its figures).
bool ReadPictureFile(const std::string& path, std::string& bytes, std::string& refusal,
                     PictureFormat* format = nullptr);
