#pragma once
// The per-user configuration values that stand in for the program's registry values:
// one small text file of "[key]" groups and "name=value" lines. Key paths and value
// names are compared without regard to letter case, as registry names are.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class ConfigStore {
 public:
  explicit ConfigStore(std::filesystem::path file) : file_(std::move(file)) {}

  // "<user config folder>/Brenic/registry.conf".
  static std::filesystem::path DefaultPath();

  const std::filesystem::path& file() const { return file_; }

  // The text of value `name` under the key path (parts separated by "/"), or nothing
  // when the file, the key or the value is missing.
  std::optional<std::string> Read(std::string_view key, std::string_view name) const;
  // Sets the value, creating the file and its folder when missing. False when the
  // file cannot be written.
  // False also when the file is there but cannot be read (Problem says why).
  bool Write(std::string_view key, std::string_view name, std::string_view value) const;
  // Why the file was not read at the last Read or Write ("" when it was, or is missing):
  // a pipe, a device, a folder, a file far too large for a registry.
  const std::string& Problem() const { return problem_; }

 private:
  std::filesystem::path file_;
  mutable std::string problem_;
};
