#pragma once
// The folder picker of the settings pages and the exports.
#include <string>

class wxWindow;

// The folder the user picks, starting at `start` (the user's home when that is no
// folder), with a trailing "/"; empty when the user cancels.
std::string BrowseForFolder(const std::string& start, wxWindow* parent = nullptr);
