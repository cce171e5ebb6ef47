#pragma once
// Where the fuzz targets make their scratch files: the temporary folder the
// environment names (TMPDIR), so that runs side by side or on a machine whose /tmp is
// small or shared keep apart.
#include <filesystem>
#include <string>
#include <system_error>

// A mkstemp/mkdtemp pattern in the temporary folder: `prefix` and "XXXXXX".
inline std::string ScratchPattern(const char* prefix) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = "/tmp";
  return (folder / (std::string(prefix) + "XXXXXX")).string();
}
