#pragma once
// Names from project files that become parts of file paths.
#include <string>
#include <string_view>

// The part of a path after its last separator ('\\' from files made on Windows, or
// '/'); the whole text when it has none.
std::string FileNameOfPath(std::string_view path);
// A name that stays inside the folder it is put in: path separators become '_' and
// a name made only of dots becomes underscores.
std::string SafeFileStem(std::string_view name);
