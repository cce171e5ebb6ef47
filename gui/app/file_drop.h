#pragma once
// What a drop of files on the board view does, in order: projects are opened,
// environment files read, pictures placed on the current layer; IDF board and library
// files start the IDF import (shell/dropped_files.h sorts them).
#include <string>
#include <vector>

class CMainFrame;

void HandleDroppedFiles(CMainFrame& frame, const std::vector<std::string>& files);
