/*
 * Maps a file name's extension to a picture format and words the refusal for names that have no
 * match.
 */
#include "engine/render/ImageFormat.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

std::optional<ImageFormat> ImageFormatFor(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".png") return ImageFormat::Png;
    if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
    return std::nullopt;
}

std::string UnsupportedImageMessage(const std::filesystem::path& file) {
    return file.string() + ": a screenshot is written as .png, .jpg or .jpeg";
}

}  // namespace engine
