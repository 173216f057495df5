#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "puzzles/generator.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_shapes.h"

namespace {

TEST(PuzzleFile, ReadsBoardPiecesColoursAndComments) {
  const std::string text =
      "; a comment\n"
      "\n"
      "board\n"
      "..#..\r\n"
      ".....\n"
      "  piece 200 40 40  \n"
      "XX\n"
      "X.\n"
      "piece\n"
      "XXX\n";
  Puzzle puzzle;
  PuzzleError error;
  ASSERT_TRUE(ParsePuzzle(text, puzzle, error)) << error.message;
  EXPECT_EQ(puzzle.board, (std::vector<std::string>{"..#..", "....."}));
  ASSERT_EQ(puzzle.pieces.size(), 2u);
  EXPECT_EQ(puzzle.pieces[0].rows, (std::vector<std::string>{"XX", "X."}));
  EXPECT_TRUE(puzzle.pieces[0].hasColour);
  EXPECT_EQ(puzzle.pieces[0].colour, (Rgb{200, 40, 40}));
  EXPECT_EQ(puzzle.pieces[1].rows, (std::vector<std::string>{"XXX"}));
  EXPECT_FALSE(puzzle.pieces[1].hasColour);
}

TEST(PuzzleFile, TrimsEmptyBorderRowsAndColumnsOfPieces) {
  Puzzle puzzle;
  PuzzleError error;
  ASSERT_TRUE(ParsePuzzle("board\n...\npiece\n....\n..X.\n.XX.\n....\n", puzzle,
                          error));
  EXPECT_EQ(puzzle.pieces[0].rows, (std::vector<std::string>{".X", "XX"}));
}

TEST(PuzzleFile, RoundTripOfGeneratedPuzzles) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    GeneratorSettings settings;
    settings.width = 4 + static_cast<int>(seed % 9);
    settings.height = 3 + static_cast<int>(seed % 5);
    settings.seed = seed;
    settings.blockedFraction = seed % 2 ? 0.1 : 0.0;
    settings.colours = seed % 3 != 0;
    const Puzzle generated = GeneratePuzzle(settings);
    Puzzle parsed;
    PuzzleError error;
    ASSERT_TRUE(ParsePuzzle(FormatPuzzle(generated), parsed, error))
        << "seed " << seed << ": line " << error.line << ": " << error.message;
    EXPECT_EQ(parsed, generated) << "seed " << seed;
  }
}

TEST(PuzzleFile, StyleLineIsReadAnywhereAndWrittenFirst) {
  Puzzle puzzle;
  PuzzleError error;
  ASSERT_TRUE(ParsePuzzle(
      "board\n..\npiece\nXX\nstyle pitch 18 margin 0 pieces cells tray flat "
      "board low\npiece\nX\n",
      puzzle, error))
      << error.message;
  const PuzzleStyle expected{.pitch = 18,
                             .trayMargin = 0,
                             .pieces = PieceDrawing::Cells,
                             .tray = TrayBackground::Flat,
                             .board = BoardPlacement::Low};
  EXPECT_EQ(puzzle.style, expected);
  EXPECT_EQ(puzzle.pieces.size(), 2u);  // the style line ended the piece
  const std::string text = FormatPuzzle(puzzle);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "style pitch 18 margin 0 pieces cells tray flat board low");
  Puzzle again;
  ASSERT_TRUE(ParsePuzzle(text, again, error)) << error.message;
  EXPECT_EQ(again, puzzle);
  // The default style writes no line at all.
  puzzle.style = {};
  EXPECT_EQ(FormatPuzzle(puzzle).rfind("board\n", 0), 0u);
}

TEST(PuzzleFile, BehaviourStyleWordsAreReadAndWritten) {
  Puzzle puzzle;
  PuzzleError error;
  ASSERT_TRUE(
      ParsePuzzle("style hover on held hidden refill last align "
                  "centre\nboard\n..\npiece\nXX\n",
                  puzzle, error))
      << error.message;
  const PuzzleStyle expected{.align = PieceAlignment::Centre,
                             .refill = TrayRefill::Last,
                             .held = HeldDrawing::Hidden,
                             .hover = true};
  EXPECT_EQ(puzzle.style, expected);
  const std::string text = FormatPuzzle(puzzle);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "style align centre refill last held hidden hover on");
  Puzzle again;
  ASSERT_TRUE(ParsePuzzle(text, again, error)) << error.message;
  EXPECT_EQ(again, puzzle);
  for (const char* bad :
       {"align middle", "refill none", "held shown", "hover yes", "align"}) {
    EXPECT_FALSE(ParsePuzzle(std::string("style ") + bad + "\nboard\n..\n",
                             puzzle, error))
        << bad;
  }
}

TEST(PuzzleFile, PlacementStyleWordsAreReadAndWritten) {
  Puzzle puzzle;
  PuzzleError error;
  ASSERT_TRUE(
      ParsePuzzle("style caption right window -1500 -20 1200 700 "
                  "scrollbar colours 5 scroll 340 pitch 30\n"
                  "board\n..\npiece\nXX\n",
                  puzzle, error))
      << error.message;
  const PuzzleStyle expected{.pitch = 30,
                             .window = {-1500, -20, 1200, 700},
                             .scroll = 340,
                             .scrollBar = true,
                             .caption = CaptionSide::Right,
                             .paletteSize = 5};
  EXPECT_EQ(puzzle.style, expected);
  const std::string text = FormatPuzzle(puzzle);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "style pitch 30 window -1500 -20 1200 700 scroll 340 scrollbar "
            "caption right colours 5");
  Puzzle again;
  ASSERT_TRUE(ParsePuzzle(text, again, error)) << error.message;
  EXPECT_EQ(again, puzzle);
  // A window of no size, scroll 0 and colours 0 are the defaults: full
  // screen, at the start, every piece its own colour.
  ASSERT_TRUE(
      ParsePuzzle("style window 10 20 0 500 scroll 0 colours 0\n"
                  "board\n..\n",
                  puzzle, error))
      << error.message;
  EXPECT_EQ(puzzle.style, PuzzleStyle{});
  EXPECT_EQ(FormatPuzzle(puzzle).rfind("board\n", 0), 0u);
}

// A puzzle that answers the mouse late, for the quick pace's tests.
TEST(PuzzleFile, AnswerDelayIsAStyleSettingOfItsOwn) {
  Puzzle puzzle;
  PuzzleError error;
  ASSERT_TRUE(
      ParsePuzzle("style tray flat answer 150\nboard\n..\n", puzzle, error))
      << error.message;
  EXPECT_EQ(puzzle.style.answerMs, 150);
  EXPECT_EQ(puzzle.style.tray, TrayBackground::Flat);
  EXPECT_EQ(FormatPuzzle(puzzle).rfind("style tray flat answer 150\n", 0), 0u);
  // At once is the default, and writes nothing.
  ASSERT_TRUE(ParsePuzzle("style answer 0\nboard\n..\n", puzzle, error));
  EXPECT_EQ(FormatPuzzle(puzzle).rfind("board\n", 0), 0u);
  for (const char* bad :
       {"style answer 5001\nboard\n..\n", "style answer -5\nboard\n..\n",
        "style answer soon\nboard\n..\n"}) {
    EXPECT_FALSE(ParsePuzzle(bad, puzzle, error)) << bad;
    EXPECT_NE(error.message.find("answer 0..5000"), std::string::npos)
        << error.message;
  }
}

// How the tray draws its pieces: at a pitch of its own, with drawn edges.
TEST(PuzzleFile, TrayDrawingStyleWordsAreReadAndWritten) {
  Puzzle puzzle;
  PuzzleError error;
  ASSERT_TRUE(
      ParsePuzzle("style edges outline traypitch 24 pitch 40\n"
                  "board\n..\n",
                  puzzle, error))
      << error.message;
  EXPECT_EQ(
      puzzle.style,
      (PuzzleStyle{.pitch = 40, .trayPitch = 24, .edges = CellEdges::Outline}));
  EXPECT_EQ(FormatPuzzle(puzzle).rfind(
                "style pitch 40 traypitch 24 edges outline\n", 0),
            0u);
  ASSERT_TRUE(ParsePuzzle("style edges bevel\nboard\n..\n", puzzle, error));
  EXPECT_EQ(puzzle.style.edges, CellEdges::Bevel);
  ASSERT_TRUE(
      ParsePuzzle("style edges flat traypitch 0\nboard\n..\n", puzzle, error));
  EXPECT_EQ(puzzle.style, PuzzleStyle{});
  for (const char* text :
       {"style edges round\nboard\n..\n", "style traypitch 4\nboard\n..\n",
        "style traypitch 81\nboard\n..\n"}) {
    EXPECT_FALSE(ParsePuzzle(text, puzzle, error)) << text;
    EXPECT_NE(error.message.find("edges flat|bevel|outline"), std::string::npos)
        << error.message;
  }
}

TEST(PuzzleFile, WritesAndReadsFiles) {
  const std::string path =
      ::testing::TempDir() + "/practice_puzzle_file_test.txt";
  GeneratorSettings settings;
  settings.seed = 5;
  const Puzzle generated = GeneratePuzzle(settings);
  ASSERT_TRUE(WritePuzzleFile(path, generated));
  Puzzle read;
  PuzzleError error;
  ASSERT_TRUE(ReadPuzzleFile(path, read, error)) << error.message;
  EXPECT_EQ(read, generated);
  std::remove(path.c_str());
}

TEST(PuzzleFile, MissingFileIsAnErrorOfTheFile) {
  Puzzle puzzle;
  PuzzleError error;
  EXPECT_FALSE(ReadPuzzleFile("/nonexistent/puzzle.txt", puzzle, error));
  EXPECT_EQ(error.line, 0);
  EXPECT_EQ(DescribeError("/nonexistent/puzzle.txt", error),
            "/nonexistent/puzzle.txt: " + error.message);
}

TEST(PuzzleFile, DescribeErrorNamesTheLine) {
  EXPECT_EQ(DescribeError("a.txt", PuzzleError{7, "bad"}), "a.txt:7: bad");
}

std::string Repeat(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

struct BadInput {
  const char* name;
  std::string text;
  int line;
  const char* messagePart;
};

TEST(PuzzleFile, BadInputsNameTheirLine) {
  const std::vector<BadInput> cases = {
      {"ragged board", "board\n...\n....\n", 3, "columns wide"},
      {"ragged piece", "board\n...\npiece\nXX\nX\n", 5, "columns wide"},
      {"unknown board character", "board\n.x.\n", 2, "unknown character 'x'"},
      {"piece character on board", "board\n.X.\n", 2, "unknown character 'X'"},
      {"unknown piece character", "board\n...\npiece\nX#\n", 4,
       "unknown character '#'"},
      {"space inside a row", "board\n. .\n", 2, "unknown character ' '"},
      {"piece without rows", "board\n...\npiece 1 2 3\n\npiece\nX\n", 3,
       "no cell"},
      {"piece of dots", "board\n...\n; c\npiece\n...\n...\n", 4, "no cell"},
      {"empty piece at end", "board\n...\npiece\n", 3, "no cell"},
      {"board 33 wide", "board\n" + std::string(33, '.') + "\n", 2,
       "33 columns"},
      {"board 256 high", "board\n" + Repeat("..", 256), 257, "255 rows"},
      {"piece 33 wide", "board\n..\n\npiece\n" + std::string(33, 'X') + "\n", 4,
       "33 columns"},
      {"piece 256 high", "board\n..\npiece\n" + Repeat("X", 256), 3,
       "256 rows"},
      {"no board", "; nothing\npiece\nX\n", 0, "no board"},
      {"empty file", "", 0, "no board"},
      {"board without rows", "board\npiece\nX\n", 1, "no rows"},
      {"second board", "board\n..\nboard\n..\n", 3, "second board"},
      {"row before any section", "; c\n\n..\nboard\n..\n", 3, "before any"},
      {"colour with two numbers", "board\n..\npiece 1 2\nX\n", 3, "colour"},
      {"colour over 255", "board\n..\npiece 1 256 3\nX\n", 3, "colour"},
      {"colour not a number", "board\n..\npiece red 2 3\nX\n", 3, "colour"},
      {"light colour", "board\n..\npiece 211 220 255\nX\n", 3, "light"},
      {"black colour", "board\n..\npiece 0 0 0\nX\n", 3, "black"},
      {"text after board", "board 3\n..\n", 1, "after 'board'"},
      {"style without value", "style pitch\nboard\n..\n", 1, "pairs"},
      {"style pitch too small", "style pitch 9\nboard\n..\n", 1, "pitch 9"},
      {"style pitch too large", "board\n..\nstyle pitch 81\n", 3, "81"},
      {"style unknown name", "style colour red\nboard\n..\n", 1, "colour"},
      {"style unknown drawing", "style pieces dots\nboard\n..\n", 1, "dots"},
      {"style setting twice", "style tray flat tray flat\nboard\n..\n", 1,
       "twice"},
      {"second style line", "style tray flat\nboard\n..\nstyle board low\n", 4,
       "line 1"},
      {"window of three numbers", "style window 1 2 3\nboard\n..\n", 1,
       "4 values"},
      {"window not a number", "style window 1 2 wide 4\nboard\n..\n", 1,
       "window 1 2 wide 4"},
      {"window of negative size", "style window 1 2 -3 4\nboard\n..\n", 1,
       "-3"},
      {"negative scroll", "style scroll -5\nboard\n..\n", 1, "scroll -5"},
      {"scroll bar with a value", "style scrollbar yes\nboard\n..\n", 1, "yes"},
      {"caption at the top", "style caption top\nboard\n..\n", 1, "top"},
      {"a palette of one colour", "style colours 1\nboard\n..\n", 1,
       "colours 1"},
      {"window twice", "style window 0 0 9 9 window 0 0 9 9\nboard\n..\n", 1,
       "twice"},
  };
  for (const BadInput& bad : cases) {
    Puzzle puzzle;
    PuzzleError error;
    EXPECT_FALSE(ParsePuzzle(bad.text, puzzle, error)) << bad.name;
    EXPECT_EQ(error.line, bad.line) << bad.name << ": " << error.message;
    EXPECT_NE(error.message.find(bad.messagePart), std::string::npos)
        << bad.name << ": " << error.message;
  }
}

TEST(PuzzleFile, LimitsThemselvesAreAccepted) {
  Puzzle puzzle;
  PuzzleError error;
  const std::string text = "board\n" + Repeat(std::string(32, '.'), 255) +
                           "piece 210 255 255\n" + std::string(32, 'X') + "\n" +
                           "piece\n" + Repeat("X", 255);
  ASSERT_TRUE(ParsePuzzle(text, puzzle, error)) << error.message;
  EXPECT_EQ(puzzle.board.size(), 255u);
  EXPECT_EQ(puzzle.pieces[1].rows.size(), 255u);
}

TEST(PuzzleShapes, BoardAndPiecesBecomeRowMasks) {
  Puzzle puzzle;
  puzzle.board = {"..#..", "#....", "....#"};
  puzzle.pieces = {{{"XX.", ".XX"}, false, {}}, {{"X"}, false, {}}};
  const Tpole board = BoardOf(puzzle);
  EXPECT_EQ(board.rows, 3);
  EXPECT_EQ(board.cols, 5);
  EXPECT_EQ(board.masks, (std::vector<int32_t>{0b00100, 0b10000, 0b00001}));
  const Tfishki pieces = PiecesOf(puzzle);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].rows, 2);
  EXPECT_EQ(pieces[0].cols, 3);
  EXPECT_EQ(pieces[0].masks, (std::vector<int32_t>{6, 3}));
  EXPECT_TRUE(pieces[0].placements.empty());
  EXPECT_EQ(pieces[1].masks, (std::vector<int32_t>{1}));
}

TEST(PuzzleShapes, ThirtyTwoColumnsUseTheTopBit) {
  Puzzle puzzle;
  puzzle.board = {"#" + std::string(31, '.'), std::string(31, '.') + "#"};
  const Tpole board = BoardOf(puzzle);
  EXPECT_EQ(board.cols, 32);
  EXPECT_EQ(static_cast<uint32_t>(board.masks[0]), 0x80000000u);
  EXPECT_EQ(board.masks[1], 1);
}

// The shipped examples, found beside this file's folder.
std::string ExamplePath(const std::string& name) {
  const std::string here = __FILE__;
  const std::string tests = here.substr(0, here.find_last_of('/'));
  return tests.substr(0, tests.find_last_of('/')) + "/practice/puzzles/" + name;
}

int Cells(const std::vector<std::string>& rows, char cell) {
  int count = 0;
  for (const std::string& row : rows) {
    for (char c : row) count += c == cell ? 1 : 0;
  }
  return count;
}

TEST(PuzzleFile, ShippedExamplesAreValid) {
  for (const char* name :
       {"small.txt", "wide-tray.txt", "holes.txt", "no-packing.txt"}) {
    Puzzle puzzle;
    PuzzleError error;
    ASSERT_TRUE(ReadPuzzleFile(ExamplePath(name), puzzle, error))
        << DescribeError(name, error);
    int pieceCells = 0;
    for (const PuzzlePiece& piece : puzzle.pieces) {
      pieceCells += Cells(piece.rows, 'X');
    }
    // Every example has exactly as many piece cells as free board cells,
    // the one without a packing included.
    EXPECT_EQ(pieceCells, Cells(puzzle.board, '.')) << name;
  }
}

}  // namespace
