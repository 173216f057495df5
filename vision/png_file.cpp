#include "vision/png_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P',  'N',  'G',
                                         '\r', '\n', 0x1a, '\n'};

uint32_t BigEndian32(const unsigned char* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 |
         uint32_t{bytes[2]} << 8 | bytes[3];
}

// stb_image checks no chunk's checksum, so a damaged byte of the pixel data
// could decode to other pixels; every chunk is checked here, with the CRC of
// stb's own writer, which also finds a file cut short.
std::string ChunkFault(std::vector<unsigned char>& bytes) {
  if (bytes.size() < sizeof kSignature ||
      !std::equal(kSignature, kSignature + sizeof kSignature, bytes.begin()))
    return "not a PNG file";
  size_t at = sizeof kSignature;
  for (;;) {
    if (bytes.size() - at < 12) return "the file is truncated";
    const uint32_t length = BigEndian32(&bytes[at]);
    if (length > bytes.size() - at - 12) return "the file is truncated";
    const int covered = static_cast<int>(length) + 4;  // type and data
    if (stbiw__crc32(&bytes[at + 4], covered) !=
        BigEndian32(&bytes[at + 8 + length]))
      return "the file is damaged (a chunk's checksum is wrong)";
    const bool end = std::equal(&bytes[at + 4], &bytes[at + 8], "IEND");
    at += 12 + length;
    if (end) return "";
  }
}

bool ReadWholeFile(const std::filesystem::path& path,
                   std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in),
               std::istreambuf_iterator<char>());
  return !in.bad();
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool ReadPngFile(const std::filesystem::path& path, ScreenFrame& frame,
                 std::string& error) {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, bytes)) {
    error = "cannot be read";
    return false;
  }
  if (bytes.size() > INT_MAX) {
    error = "too large for a picture";
    return false;
  }
  error = ChunkFault(bytes);
  if (!error.empty()) return false;
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* rgb =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                            &width, &height, &channels, 3);
  if (rgb == nullptr) {
    error = std::string("not a readable PNG picture (") +
            stbi_failure_reason() + ")";
    return false;
  }
  SetFrameSize(frame, width, height);
  const stbi_uc* source = rgb;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x, source += 3)
      SetPixel(frame, x, y, source[0], source[1], source[2]);
  stbi_image_free(rgb);
  return true;
}

bool WritePngFile(const std::filesystem::path& path, const ScreenFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  std::vector<unsigned char> rgb(3 * static_cast<size_t>(frame.width) *
                                 static_cast<size_t>(frame.height));
  unsigned char* out = rgb.data();
  for (int32_t y = 0; y < frame.height; ++y)
    for (int32_t x = 0; x < frame.width; ++x, out += 3) {
      const uint8_t* pixel = PixelAt(frame, x, y);
      out[0] = pixel[2];
      out[1] = pixel[1];
      out[2] = pixel[0];
    }
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(AppendBytes, &png, frame.width, frame.height, 3,
                              rgb.data(), 3 * frame.width))
    return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()),
             static_cast<std::streamsize>(png.size()));
  file.close();
  return file.good();
}
