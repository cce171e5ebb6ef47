#pragma once
// The user's full name as the system knows it, for the name written into new reports.
#include <string>

// The full name of a passwd entry's comment field: its text before the first comma
// ("Ann Lee,Room 4,,"), an "&" standing for the login name with a capital first letter.
std::string FullNameFromGecos(const std::string& gecos, const std::string& login);
// The full name of the account the program runs under; empty when it has none.
std::string SystemUserFullName();
