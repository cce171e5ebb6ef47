#pragma once
// Loading and saving projects in tests that only need the model: the messages the
// operation gave go to standard error (they show in the log of a failing test).
#include <string>

class Document;

bool LoadProjectFile(Document& doc, const std::string& path);
bool SaveProjectFile(Document& doc, const std::string& path);
