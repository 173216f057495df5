// karvento-read as a user runs it: a screenshot in, the puzzle file it read
// out (ready for karvento-pack), the annotated picture, and its failures:
// the titles' words for a picture without a puzzle, a clear complaint for a
// file that is not a readable PNG.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "practice/model.h"
#include "puzzles/generator.h"
#include "puzzles/puzzle_file.h"
#include "tests/command_runner.h"
#include "tests/practice_test_support.h"
#include "tests/scratch_folder.h"
#include "vision/png_file.h"
#include "vision/puzzle_reading.h"
#include "vision/tray_scanning.h"

namespace {

CommandResult RunRead(const std::string& arguments) {
  return RunCommand(std::string(KARVENTO_READ_PROGRAM) + " " + arguments);
}

class ReadCommandTest : public ScratchFolder {
 public:
  // A screenshot of the practice puzzle whose tray fits on the screen.
  std::string Screenshot(const Puzzle& puzzle, PracticeSettings settings = {}) {
    const std::string path = (folder_ / "shot.png").string();
    EXPECT_TRUE(
        WritePngFile(path, Render(MakePracticeModel(puzzle, settings))));
    return path;
  }
  std::string Path(const char* name) const { return (folder_ / name).string(); }

  const Puzzle puzzle_ = GeneratePuzzle({.width = 6, .height = 4, .seed = 1});
};

TEST_F(ReadCommandTest, PrintsThePuzzleItRead) {
  const CommandResult result = RunRead(Screenshot(puzzle_));
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  Puzzle read;
  PuzzleError error;
  ASSERT_TRUE(ParsePuzzle(result.output, read, error)) << error.message;
  EXPECT_EQ(read.board, puzzle_.board);
  EXPECT_EQ(read.pieces, puzzle_.pieces);
}

// Pieces of one cell to ten, in a tray drawn at the board's pitch or at one
// of its own, flat, bevelled or outlined.
TEST_F(ReadCommandTest, ReadsEveryWayATrayDrawsItsPieces) {
  const Puzzle puzzle = GeneratePuzzle({.width = 9,
                                        .height = 5,
                                        .seed = 2,
                                        .smallestPiece = 1,
                                        .largestPiece = 10});
  const PracticeSettings drawings[] = {
      {.edges = CellEdges::Bevel},
      {.trayPitch = 24, .edges = CellEdges::Outline},
      {.trayPitch = 20,
       .edges = CellEdges::Bevel,
       .pieces = PieceDrawing::Cells},
      {.pitch = 30, .cell = 26, .trayPitch = 22}};
  for (const PracticeSettings& drawing : drawings) {
    SCOPED_TRACE(drawing.trayPitch);
    const CommandResult result = RunRead(Screenshot(puzzle, drawing));
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    Puzzle read;
    PuzzleError error;
    ASSERT_TRUE(ParsePuzzle(result.output, read, error)) << error.message;
    EXPECT_EQ(read.board, puzzle.board);
    EXPECT_EQ(read.pieces, puzzle.pieces);
  }
}

// Also when the puzzle repeats its colours: the file then names one colour
// for several pieces, which karvento-pack must take.
TEST_F(ReadCommandTest, ItsOutputIsKarventoPacksInput) {
  for (const int paletteSize : {0, 2}) {
    SCOPED_TRACE(paletteSize);
    const std::string shot =
        Screenshot(puzzle_, PracticeSettings{.paletteSize = paletteSize});
    const CommandResult result =
        RunCommand(std::string(KARVENTO_READ_PROGRAM) + " " + shot + " | " +
                   KARVENTO_PACK_PROGRAM + " -");
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.output.find("piece 0 shift"), std::string::npos)
        << result.output;
  }
}

TEST_F(ReadCommandTest, WritesTheAnnotatedPictureBesideItsOutput) {
  const std::string shot = Screenshot(puzzle_);
  const CommandResult result =
      RunRead("--annotate " + Path("read.png") + " " + shot);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ScreenFrame annotated;
  std::string error;
  ASSERT_TRUE(ReadPngFile(Path("read.png"), annotated, error)) << error;
  EXPECT_EQ(annotated.width, 1920);
  EXPECT_EQ(annotated.height, 1080);
}

// The stitched tray of a run's record: here the strip of the same puzzle on
// a screen wide enough for its whole tray.
TEST_F(ReadCommandTest, ReadsThePiecesFromAStitchedTray) {
  const Puzzle wide = WidePuzzle();
  const std::string shot = Screenshot(wide);
  std::string error;
  ScreenFrame picture;
  ASSERT_TRUE(ReadPngFile(shot, picture, error));
  ASSERT_EQ(ReadPuzzle({&picture}), ReadOutcome::Read);
  const PracticeModel whole = MakePracticeModel(wide, {.screenWidth = 8000});
  ASSERT_EQ(TrayContentWidth(whole), 8000);  // the whole tray on one screen
  const ScreenFrame wideScreen = Render(whole);
  ScreenFrame tray;
  SetFrameSize(tray, wideScreen.width, trayEndRow - trayTopRow);
  CopyFrame(tray, 0, 0, tray.width, tray.height, wideScreen, 0, trayTopRow);
  ASSERT_TRUE(WritePngFile(Path("tray.png"), tray));

  const CommandResult result =
      RunRead("--tray " + Path("tray.png") + " --annotate " + Path("read.png") +
              " " + shot);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  Puzzle read;
  PuzzleError parseError;
  ASSERT_TRUE(ParsePuzzle(result.output, read, parseError))
      << parseError.message;
  EXPECT_EQ(read.pieces.size(), wide.pieces.size());
  // The annotated picture shows the whole stitched tray.
  ScreenFrame annotated;
  ASSERT_TRUE(ReadPngFile(Path("read.png"), annotated, error)) << error;
  EXPECT_EQ(annotated.width, 8000);
}

// A screenshot shows the tray only as far as the screen does: where it may
// go on past the picture's edge, the reader says how far it read and exits
// 3. A --tray file that is not there (a record of a run stopped before its
// scan was stitched) is left out with a word, not refused.
struct TrayCase {
  const char* name;
  bool wide;         // WidePuzzle, three screens of tray, or one that fits
  int32_t scroll;    // the tray's scroll in the screenshot
  bool missingTray;  // --tray names a file that is not there
  // Above 0: scrolled instead so that the first piece past the screen shows
  // this many of its columns at the picture's right edge.
  int32_t cutColumns;
  int exitCode;
  const char* errors;  // part of standard error; "" for none at all
};

void PrintTo(const TrayCase& c, std::ostream* out) { *out << c.name; }

class ReadTrayTest : public ReadCommandTest,
                     public testing::WithParamInterface<TrayCase> {};

TEST_P(ReadTrayTest, SaysWhenItReadPartOfTheTray) {
  const TrayCase& c = GetParam();
  const Puzzle puzzle = c.wide ? WidePuzzle() : puzzle_;
  PracticeModel model = MakePracticeModel(puzzle, {});
  model.scroll = c.scroll;
  if (c.cutColumns > 0) {
    const int32_t width = model.settings.screenWidth;
    const auto onScreen = [&model](size_t slot) {
      return model.layout.viewLeft + TrayPieceX(model, slot) - model.scroll;
    };
    size_t slot = 0;
    while (onScreen(slot) < width) ++slot;
    model.scroll += onScreen(slot) - (width - c.cutColumns);
  }
  const std::string shot = Path("shot.png");
  ASSERT_TRUE(WritePngFile(shot, Render(model)));
  const std::string tray =
      c.missingTray ? "--tray " + Path("no-tray.png") + " " : "";

  const CommandResult result = RunRead(tray + shot);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
  if (*c.errors == '\0') {
    EXPECT_EQ(result.errors, "");
  } else {
    EXPECT_NE(result.errors.find(c.errors), std::string::npos) << result.errors;
  }
  Puzzle read;
  PuzzleError error;
  ASSERT_TRUE(ParsePuzzle(result.output, read, error)) << error.message;
  if (c.exitCode == 0) {
    EXPECT_EQ(read.pieces, puzzle.pieces);
  } else {
    EXPECT_LT(read.pieces.size(), puzzle.pieces.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screenshots, ReadTrayTest,
    testing::Values(
        TrayCase{"ATrayThatFits", false, 0, false, 0, 0, ""},
        TrayCase{"ATrayWiderThanTheScreen", true, 0, false, 0, 3,
                 "read part of the tray: "},
        // Pieces cut by the edge, a screen further on.
        TrayCase{"AScrolledWideTray", true, 1000, false, 0, 3,
                 "in its first 1920 columns, and it may go on past the "
                 "picture's right edge"},
        // A piece showing less than a cell at the edge, far from the one
        // before: nothing of it can be read, yet the tray goes on.
        TrayCase{"APieceCutToOneColumn", true, 0, false, 1, 3,
                 "read part of the tray"},
        TrayCase{"APieceCutToTwentyOneColumns", true, 0, false, 21, 3,
                 "read part of the tray"},
        TrayCase{"APieceCutToTwentyNineColumns", true, 0, false, 29, 3,
                 "read part of the tray"},
        TrayCase{"AMissingTrayFile", false, 0, true, 0, 0,
                 "no-tray.png is not there; reading the screenshot's strip"},
        TrayCase{"AMissingTrayFileOfAWideTray", true, 0, true, 0, 3,
                 "read part of the tray"}),
    [](const testing::TestParamInfo<TrayCase>& info) {
      return info.param.name;
    });

struct FailureCase {
  const char* name;
  // Writes the input into the folder; returns the arguments.
  std::string (*prepare)(ReadCommandTest& test, const std::string& folder);
  int exitCode;
  const char* complaint;  // part of standard error
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class ReadFailureTest : public ReadCommandTest,
                        public testing::WithParamInterface<FailureCase> {};

TEST_P(ReadFailureTest, ExitsNonZeroAndSaysWhy) {
  const CommandResult result =
      RunRead(GetParam().prepare(*this, folder_.string()));
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_NE(result.errors.find(GetParam().complaint), std::string::npos)
      << result.errors;
  EXPECT_EQ(result.output, "");
}

std::string Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ReadFailureTest,
    testing::Values(
        FailureCase{"APictureWithoutABoard",
                    [](ReadCommandTest&, const std::string& folder) {
                      ScreenFrame dark;
                      SetFrameSize(dark, 64, 48);
                      WritePngFile(folder + "/dark.png", dark);
                      return folder + "/dark.png";
                    },
                    1, "no board found"},
        FailureCase{"AOneWhitePixelPicture",
                    [](ReadCommandTest&, const std::string& folder) {
                      ScreenFrame pixel;
                      SetFrameSize(pixel, 1, 1);  // new pixels are white
                      WritePngFile(folder + "/pixel.png", pixel);
                      return folder + "/pixel.png";
                    },
                    1, "no board found"},
        FailureCase{"APuzzleFileForAPicture",
                    [](ReadCommandTest&, const std::string& folder) {
                      return Write(folder + "/p.png", "board\n..\n");
                    },
                    2, "not a PNG file"},
        FailureCase{"ATruncatedPicture",
                    [](ReadCommandTest&, const std::string& folder) {
                      ScreenFrame frame;
                      SetFrameSize(frame, 64, 48);
                      WritePngFile(folder + "/t.png", frame);
                      std::filesystem::resize_file(folder + "/t.png", 60);
                      return folder + "/t.png";
                    },
                    2, "truncated"},
        FailureCase{"AMissingFile",
                    [](ReadCommandTest&, const std::string& folder) {
                      return folder + "/none.png";
                    },
                    2, "cannot be read"},
        FailureCase{"AnAnnotationThatCannotBeWritten",
                    [](ReadCommandTest& test, const std::string& folder) {
                      return "--annotate " + folder + "/no/such/folder.png " +
                             test.Screenshot(test.puzzle_);
                    },
                    2, "cannot be written"},
        FailureCase{
            "NoScreenshot",
            [](ReadCommandTest&, const std::string&) { return std::string(); },
            2, "no screenshot"},
        FailureCase{"AnOptionWithoutItsFile",
                    [](ReadCommandTest&, const std::string&) {
                      return std::string("shot.png --tray");
                    },
                    2, "--tray needs a file name"},
        FailureCase{"AnUnknownOption",
                    [](ReadCommandTest&, const std::string&) {
                      return std::string("--fast shot.png");
                    },
                    2, "unknown option --fast"}),
    [](const testing::TestParamInfo<FailureCase>& info) {
      return info.param.name;
    });

}  // namespace
