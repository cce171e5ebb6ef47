/*
 * Looks up the real user id's passwd entry, then extracts the name from copies of its strings.
 */
#include "forms/user_name.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>

std::string FullNameFromGecos(const std::string& gecos, const std::string& login) {
  const std::string field = gecos.substr(0, gecos.find(','));
  std::string capitalised = login;
  if (!capitalised.empty()) {
    // Without the unsigned cast, a negative char would be undefined input for toupper.
    capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
  }
  std::string name;
  for (char c : field) {
    if (c == '&') {
      name += capitalised;
    } else {
      name += c;
    }
  }
  const auto first = name.find_first_not_of(' ');
  // Empty or all blanks: substr would throw if npos were its start.
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string SystemUserFullName() {
  const passwd* entry = getpwuid(getuid());
  if (!entry || !entry->pw_gecos) return {};
  return FullNameFromGecos(entry->pw_gecos, entry->pw_name ? entry->pw_name : "");
}
