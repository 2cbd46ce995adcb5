#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The picture formats a screenshot can be written in, chosen by the file's
// extension (any case): .png, or .jpg / .jpeg.
enum class ImageFormat { Png, Jpeg };

// Nothing for any other extension, or none.
std::optional<ImageFormat> ImageFormatFor(const std::filesystem::path& file);

// The one line a refused name gets, naming the file.
std::string UnsupportedImageMessage(const std::filesystem::path& file);

}  // namespace engine
