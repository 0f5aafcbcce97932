#pragma once
// Writing a picture as a PNG file: encoded in memory, then written as a new file beside the
// name and renamed over it (never through a link standing there).
#include <filesystem>
#include <string>

namespace dravio {

// `comp` channels per pixel (3 or 4), rows `stride` bytes apart, the top row first. The file's
// folder is made when missing. False, with `error` set, when the picture cannot be written.
bool writePngFile(const std::filesystem::path& file, int width, int height, int comp, const unsigned char* pixels,
                  int stride, std::string& error);

}  // namespace dravio
