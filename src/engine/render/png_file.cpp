/*
 * Encodes pixels to PNG in memory first, so a picture that fails to encode never touches the disk.
 */
#include "engine/render/png_file.hpp"

#include <stb/stb_image_write.h>

#include <system_error>

#include "engine/files/file_io.hpp"

namespace dravio {

bool writePngFile(const std::filesystem::path& file, int width, int height, int comp, const unsigned char* pixels,
                  int stride, std::string& error) {
    std::string bytes;
    // Captures nothing, so it converts to the plain function pointer stb takes; the string arrives
    // through `context`.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, width, height, comp, pixels, stride)) {
        error = "the picture cannot be encoded";
        return false;
    }
    std::error_code ec;
    // A failure here is not returned: the result is whatever the write below reports.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return writeFileReplacing(file, bytes, error);
}

}  // namespace dravio
