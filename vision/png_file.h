// Frames as PNG files: screenshots in, annotated pictures and run records
// out, through stb's image headers.
#pragma once

#include <filesystem>
#include <string>

#include "vision/frame.h"

// Reads a PNG picture of any colour type into frame (resized to it; an alpha
// channel is dropped). False, frame untouched, and the reason in `error` when
// the file cannot be opened or is not a whole PNG: every chunk's checksum is
// checked, so a damaged or truncated file is refused rather than read as
// another picture.
bool ReadPngFile(const std::filesystem::path& path, ScreenFrame& frame,
                 std::string& error);

// Writes frame as a 24-bit PNG; false when the file cannot be written whole.
bool WritePngFile(const std::filesystem::path& path, const ScreenFrame& frame);
