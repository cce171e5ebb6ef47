#pragma once
// The image file of a picture object, read by the road of files the user names and
// looked at before it is decoded: a decoder makes width x height pixels whatever the
// file's size, so a small file may ask for gigabytes. Its dimensions are read from
// the header of each format the pictures take (PNG, BMP, JPEG, GIF) and checked
// against a bound first.
#include <cstdint>
#include <string>
#include <string_view>

// A texture side beyond this is more than the usual graphics driver takes.
inline constexpr std::int64_t kMaxPictureSide = 16384;
// 64 million pixels: some 256 MB as the view's RGBA bytes, more than any photograph
// of a board needs.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{8192} * 8192;
// A compressed image of the largest picture taken is well below this.
inline constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{256} << 20;

struct PictureSize {
  bool known = false;  // a header of a format the pictures take was found
  std::int64_t width = 0, height = 0;
};

// The dimensions a PNG, BMP, JPEG or GIF header gives; not `known` for other bytes or
// a header cut short.
PictureSize ProbePictureSize(std::string_view bytes);

// Reads the image file for decoding. False, with `refusal` the whole message for the
// user, when the path is no regular file within the bound, the bytes are of no format
// the pictures take, or the image is larger than the bound (said with its figures).
bool ReadPictureFile(const std::string& path, std::string& bytes, std::string& refusal);
