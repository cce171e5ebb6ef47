#pragma once
// Loads the image files of board pictures through wxImage and installs that loader in
// the model.
#include <string>
#include <vector>

// RGBA bytes of the image at `path`, first row = bottom row; false (after the message
// the program shows for unusable images) when it cannot be read.
bool LoadPictureImage(const std::string& path, std::vector<unsigned char>& rgba, int& width, int& height);
void InstallPictureImageLoader();
