// PNG files of frames: what is written reads back pixel for pixel, and a
// file that is not a whole PNG is refused with a reason, never read as a
// picture.
#include "vision/png_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scratch_folder.h"

namespace {

using Bytes = std::vector<char>;

// A frame whose every pixel differs from its neighbours, 7 wide so that its
// rows carry padding.
ScreenFrame Gradient() {
  ScreenFrame frame;
  SetFrameSize(frame, 7, 5);
  for (int32_t y = 0; y < frame.height; ++y)
    for (int32_t x = 0; x < frame.width; ++x)
      SetPixel(frame, x, y, static_cast<uint8_t>(30 * x),
               static_cast<uint8_t>(40 * y), static_cast<uint8_t>(x + y));
  return frame;
}

Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file),
               std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool SamePixels(const ScreenFrame& a, const ScreenFrame& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int32_t y = 0; y < a.height; ++y)
    if (!std::equal(PixelAt(a, 0, y), PixelAt(a, a.width, y), PixelAt(b, 0, y)))
      return false;
  return true;
}

class PngFileTest : public ScratchFolder {};

TEST_F(PngFileTest, AFrameReadsBackPixelForPixel) {
  const ScreenFrame written = Gradient();
  ASSERT_TRUE(WritePngFile(folder_ / "gradient.png", written));
  ScreenFrame read;
  std::string error;
  ASSERT_TRUE(ReadPngFile(folder_ / "gradient.png", read, error)) << error;
  EXPECT_TRUE(SamePixels(read, written));
}

TEST_F(PngFileTest, AFolderThatDoesNotExistIsAFailedWrite) {
  EXPECT_FALSE(WritePngFile(folder_ / "missing" / "a.png", Gradient()));
}

struct Damage {
  const char* name;
  // Makes the bad file from a good one's bytes.
  Bytes (*spoil)(Bytes good);
  const char* reason;  // part of the error
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedPngTest : public PngFileTest,
                       public testing::WithParamInterface<Damage> {};

TEST_P(DamagedPngTest, IsRefusedWithItsReasonAndTheFrameKept) {
  const std::filesystem::path good = folder_ / "good.png";
  ASSERT_TRUE(WritePngFile(good, Gradient()));
  const std::filesystem::path bad = folder_ / "bad.png";
  WriteBytes(bad, GetParam().spoil(ReadBytes(good)));

  ScreenFrame frame;
  SetFrameSize(frame, 3, 2);
  std::string error;
  EXPECT_FALSE(ReadPngFile(bad, frame, error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_EQ(frame.width, 3);
  EXPECT_EQ(frame.height, 2);
}

Bytes Truncated(Bytes bytes, size_t keep) {
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

// The chunks of our own files: signature (8), IHDR (25 bytes with its length
// and CRC), then IDAT; the last 12 bytes are IEND.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPngTest,
    testing::Values(Damage{"Empty", [](Bytes) { return Bytes{}; },
                           "not a PNG file"},
                    Damage{"Text",
                           [](Bytes) {
                             const std::string text = "board\n..\npiece\nX\n";
                             return Bytes(text.begin(), text.end());
                           },
                           "not a PNG file"},
                    Damage{"SignatureByte",
                           [](Bytes b) {
                             b[1] = 'Q';
                             return b;
                           },
                           "not a PNG file"},
                    Damage{"HeaderWidthByte",
                           [](Bytes b) {
                             b[8 + 8 + 3] ^= 0x40;
                             return b;
                           },
                           "damaged"},
                    Damage{"PixelDataByte",
                           [](Bytes b) {
                             b[b.size() - 12 - 6] ^= 0x01;
                             return b;
                           },
                           "damaged"},
                    Damage{"CutInTheHeader",
                           [](Bytes b) { return Truncated(std::move(b), 20); },
                           "truncated"},
                    Damage{"CutInThePixelData",
                           [](Bytes b) {
                             const size_t size = b.size();
                             return Truncated(std::move(b), size - 20);
                           },
                           "truncated"},
                    Damage{"WithoutItsEndChunk",
                           [](Bytes b) {
                             const size_t size = b.size();
                             return Truncated(std::move(b), size - 12);
                           },
                           "truncated"}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(PngFileTest, AMissingFileCannotBeRead) {
  ScreenFrame frame;
  std::string error;
  EXPECT_FALSE(ReadPngFile(folder_ / "none.png", frame, error));
  EXPECT_EQ(error, "cannot be read");
}

}  // namespace
