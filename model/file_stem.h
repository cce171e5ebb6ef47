#pragma once
// Names from project files (the board title, picture names) become parts of file
// names in the work folder; they must never lead out of it.
#include <string>
#include <string_view>

// The name with every "/" and "\" replaced by "_" and every ".." by "__", so that it
// names one file inside the folder it is appended to.
std::string SafeFileStem(std::string_view name);
