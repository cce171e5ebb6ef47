#pragma once
// Loads the image files of board pictures through wxImage and installs that loader in
// the model.
#include <string>
#include <vector>

// RGBA bytes of the image at `path`, first row = bottom row; false, with `refusal` the
// message for the user, when it cannot be read.
bool LoadPictureImage(const std::string& path, std::vector<unsigned char>& rgba, int& width, int& height,
                      std::string& refusal);
void InstallPictureImageLoader();
