#include "puzzles/puzzle_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr int kMaxCols = kMaxPuzzleCols;
constexpr int kMaxRows = kMaxPuzzleRows;
// The tray turns every pixel with all channels above this into background.
constexpr int kLightLevel = 210;

std::string Trim(const std::string& text) {
  const char* space = " \t\r\f\v";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

bool ParseWholeNumber(const std::string& word, int low, int high, int& value) {
  if (word.empty() || word.size() > 6) return false;
  value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high;
}

bool ParseChannel(const std::string& word, uint8_t& channel) {
  int value = 0;
  if (!ParseWholeNumber(word, 0, 255, value)) return false;
  channel = static_cast<uint8_t>(value);
  return true;
}

std::string ColourText(const Rgb& colour) {
  return std::to_string(colour.red) + " " + std::to_string(colour.green) + " " +
         std::to_string(colour.blue);
}

bool RowIsEmpty(const std::string& row) {
  return row.find('X') == std::string::npos;
}

bool ColumnIsEmpty(const std::vector<std::string>& rows, size_t column) {
  return std::none_of(rows.begin(), rows.end(),
                      [column](const auto& row) { return row[column] == 'X'; });
}

// Drops empty border rows and columns, so the first row holds a cell.
std::vector<std::string> TrimPieceRows(std::vector<std::string> rows) {
  while (!rows.empty() && RowIsEmpty(rows.back())) rows.pop_back();
  size_t top = 0;
  while (top < rows.size() && RowIsEmpty(rows[top])) ++top;
  rows.erase(rows.begin(), rows.begin() + static_cast<ptrdiff_t>(top));
  if (rows.empty()) return rows;
  size_t left = 0;
  size_t right = rows.front().size();
  while (ColumnIsEmpty(rows, left)) ++left;
  while (ColumnIsEmpty(rows, right - 1)) --right;
  for (std::string& row : rows) row = row.substr(left, right - left);
  return rows;
}

enum class Section { None, Board, Piece };

// Parsing state of one file: the section being read and where it began.
struct Reader {
  Puzzle puzzle;
  Section section = Section::None;
  int headerLine = 0;
  int boardLine = 0;
  std::vector<std::string> rows;
  PuzzlePiece piece;
  int styleLine = 0;
};

bool Fail(PuzzleError& error, int line, std::string message) {
  error.line = line;
  error.message = std::move(message);
  return false;
}

bool FinishSection(Reader& reader, PuzzleError& error) {
  if (reader.section == Section::Board) {
    if (reader.rows.empty()) {
      return Fail(error, reader.headerLine, "the board has no rows");
    }
    reader.puzzle.board = reader.rows;
  } else if (reader.section == Section::Piece) {
    std::vector<std::string> rows = TrimPieceRows(reader.rows);
    if (rows.empty()) {
      return Fail(error, reader.headerLine, "the piece has no cell");
    }
    if (rows.front().size() > kMaxCols) {
      return Fail(error, reader.headerLine,
                  "the piece is " + std::to_string(rows.front().size()) +
                      " columns wide; at most 32 are allowed");
    }
    if (rows.size() > kMaxRows) {
      return Fail(error, reader.headerLine,
                  "the piece is " + std::to_string(rows.size()) +
                      " rows high; at most 255 are allowed");
    }
    reader.piece.rows = std::move(rows);
    reader.puzzle.pieces.push_back(reader.piece);
  }
  reader.rows.clear();
  reader.section = Section::None;
  return true;
}

bool StartBoard(Reader& reader, const std::vector<std::string>& words, int line,
                PuzzleError& error) {
  if (words.size() != 1) {
    return Fail(error, line, "unexpected text after 'board'");
  }
  if (reader.boardLine != 0) {
    return Fail(error, line,
                "a second board (the first is on line " +
                    std::to_string(reader.boardLine) + ")");
  }
  reader.boardLine = line;
  reader.section = Section::Board;
  reader.headerLine = line;
  return true;
}

bool StartPiece(Reader& reader, const std::vector<std::string>& words, int line,
                PuzzleError& error) {
  PuzzlePiece piece;
  if (words.size() != 1) {
    if (words.size() != 4 || !ParseChannel(words[1], piece.colour.red) ||
        !ParseChannel(words[2], piece.colour.green) ||
        !ParseChannel(words[3], piece.colour.blue)) {
      return Fail(error, line,
                  "a piece colour is three numbers from 0 to 255 (red green "
                  "blue)");
    }
    piece.hasColour = true;
    const Rgb& colour = piece.colour;
    if (colour.red > kLightLevel && colour.green > kLightLevel &&
        colour.blue > kLightLevel) {
      return Fail(error, line,
                  "colour " + ColourText(colour) +
                      " is too light for the tray; give one channel at most "
                      "210");
    }
    if (colour == Rgb{}) {
      return Fail(error, line, "colour 0 0 0 (black) cannot show a piece");
    }
  }
  reader.piece = piece;
  reader.section = Section::Piece;
  reader.headerLine = line;
  return true;
}

bool ParseCaption(const std::string& word, CaptionSide& side) {
  if (word != "left" && word != "right") return false;
  side = word == "left" ? CaptionSide::Left : CaptionSide::Right;
  return true;
}

// 0 (every piece its own colour) or a palette of 2 or more.
bool ParsePaletteSize(const std::string& word, int& size) {
  return ParseWholeNumber(word, 0, 1000, size) && size != 1;
}

// The words of the choices of three, in the order of their values: read
// and written alike.
constexpr const char* kAlignmentWords[] = {"top", "centre", "bottom"};
constexpr const char* kRefillWords[] = {"close", "gap", "last"};
constexpr const char* kEdgeWords[] = {"flat", "bevel", "outline"};

// One of the words, in the order of the choice's values.
template <typename Choice, size_t N>
bool ParseChoice(const std::string& word, const char* const (&words)[N],
                 Choice& value) {
  for (size_t i = 0; i < N; ++i)
    if (word == words[i]) {
      value = static_cast<Choice>(i);
      return true;
    }
  return false;
}

bool ParseSwitch(const std::string& word, bool& value) {
  int index = 0;
  if (!ParseChoice(word, {"off", "on"}, index)) return false;
  value = index == 1;
  return true;
}

bool ParseStyleSetting(const std::string& name, const std::string& value,
                       PuzzleStyle& style) {
  if (name == "pitch") return ParseWholeNumber(value, 10, 80, style.pitch);
  if (name == "margin")
    return ParseWholeNumber(value, 0, 2000, style.trayMargin);
  if (name == "pieces")
    return ParseChoice(value, {"blocks", "cells"}, style.pieces);
  if (name == "tray")
    return ParseChoice(value, {"textured", "flat"}, style.tray);
  if (name == "board") return ParseChoice(value, {"high", "low"}, style.board);
  if (name == "align")
    return ParseChoice(value, kAlignmentWords, style.align);
  if (name == "refill")
    return ParseChoice(value, kRefillWords, style.refill);
  if (name == "held")
    return ParseChoice(value, {"follow", "hidden"}, style.held);
  if (name == "hover") return ParseSwitch(value, style.hover);
  if (name == "scroll") return ParseWholeNumber(value, 0, 999999, style.scroll);
  if (name == "caption") return ParseCaption(value, style.caption);
  if (name == "colours") return ParsePaletteSize(value, style.paletteSize);
  if (name == "answer") return ParseWholeNumber(value, 0, 5000, style.answerMs);
  if (name == "traypitch")  // 0: the board's
    return ParseWholeNumber(value, 0, 80, style.trayPitch) &&
           (style.trayPitch == 0 || style.trayPitch >= 5);
  if (name == "edges")
    return ParseChoice(value, kEdgeWords, style.edges);
  return false;
}

// The settings of more or fewer words than one: `window X Y W H` (X and Y
// may be negative, left of or above the primary screen; a width or height
// of 0 is the whole screen) and `scrollbar`.
size_t ValueCount(const std::string& name) {
  if (name == "window") return 4;
  if (name == "scrollbar") return 0;
  return 1;
}

bool ParseSignedNumber(const std::string& word, int& value) {
  if (word.size() > 1 && word.front() == '-') {
    if (!ParseWholeNumber(word.substr(1), 0, 99999, value)) return false;
    value = -value;
    return true;
  }
  return ParseWholeNumber(word, 0, 99999, value);
}

bool ParsePlaceSetting(const std::string& name,
                       const std::vector<std::string>& values,
                       PuzzleStyle& style) {
  if (name == "scrollbar") {
    style.scrollBar = true;
    return true;
  }
  ScreenRect window;
  if (!ParseSignedNumber(values[0], window.x) ||
      !ParseSignedNumber(values[1], window.y) ||
      !ParseWholeNumber(values[2], 0, 99999, window.width) ||
      !ParseWholeNumber(values[3], 0, 99999, window.height)) {
    return false;
  }
  style.window = window.Empty() ? ScreenRect{} : window;
  return true;
}

bool ReadStyle(Reader& reader, const std::vector<std::string>& words, int line,
               PuzzleError& error) {
  if (reader.styleLine != 0) {
    return Fail(error, line,
                "a second style line (the first is on line " +
                    std::to_string(reader.styleLine) + ")");
  }
  reader.styleLine = line;
  std::vector<std::string> seen;
  for (size_t i = 1; i < words.size();) {
    const std::string& name = words[i];
    const size_t count = ValueCount(name);
    if (i + count >= words.size()) {
      return Fail(error, line,
                  count == 1 ? "style settings come as pairs: NAME VALUE ('" +
                                   name + "' has no value)"
                             : "'window' takes 4 values: X Y WIDTH HEIGHT");
    }
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      return Fail(error, line, "style setting '" + name + "' given twice");
    }
    seen.push_back(name);
    const std::vector<std::string> values(
        words.begin() + static_cast<ptrdiff_t>(i + 1),
        words.begin() + static_cast<ptrdiff_t>(i + 1 + count));
    const bool parsed =
        count == 1 ? ParseStyleSetting(name, values[0], reader.puzzle.style)
                   : ParsePlaceSetting(name, values, reader.puzzle.style);
    if (!parsed) {
      std::string given = name;
      for (const std::string& value : values) given += " " + value;
      return Fail(error, line,
                  "unknown style setting '" + given +
                      "' (pitch 10..80, margin 0..2000, pieces blocks|cells, "
                      "tray textured|flat, board high|low, window X Y W H, "
                      "scroll 0..999999, scrollbar, caption left|right, "
                      "colours 0 or 2..1000, answer 0..5000, align "
                      "top|centre|bottom, refill close|gap|last, held "
                      "follow|hidden, hover off|on, traypitch 0 or 5..80, "
                      "edges flat|bevel|outline)");
    }
    i += 1 + count;
  }
  return true;
}

bool AddRow(Reader& reader, const std::string& row, int line,
            PuzzleError& error) {
  if (reader.section == Section::None) {
    return Fail(error, line, "a row before any 'board' or 'piece' line");
  }
  const bool onBoard = reader.section == Section::Board;
  const std::string allowed = onBoard ? ".#" : "X.";
  for (char c : row) {
    if (allowed.find(c) == std::string::npos) {
      return Fail(error, line,
                  std::string("unknown character '") + c + "' in a " +
                      (onBoard ? "board row (use '.' and '#')"
                               : "piece row (use 'X' and '.')"));
    }
  }
  if (!reader.rows.empty() && row.size() != reader.rows.front().size()) {
    return Fail(error, line,
                "the row is " + std::to_string(row.size()) +
                    " columns wide; the rows above are " +
                    std::to_string(reader.rows.front().size()));
  }
  if (onBoard && row.size() > kMaxCols) {
    return Fail(error, line,
                "the board is " + std::to_string(row.size()) +
                    " columns wide; at most 32 are allowed");
  }
  if (onBoard && reader.rows.size() == kMaxRows) {
    return Fail(error, line, "the board has more than 255 rows");
  }
  reader.rows.push_back(row);
  return true;
}

bool ReadLine(Reader& reader, const std::string& text, int line,
              PuzzleError& error) {
  if (text.empty() || text.front() == ';') return true;
  const std::vector<std::string> words = Words(text);
  if (words.front() == "style") {
    if (!FinishSection(reader, error)) return false;
    return ReadStyle(reader, words, line, error);
  }
  if (words.front() == "board" || words.front() == "piece") {
    if (!FinishSection(reader, error)) return false;
    return words.front() == "board" ? StartBoard(reader, words, line, error)
                                    : StartPiece(reader, words, line, error);
  }
  return AddRow(reader, text, line, error);
}

}  // namespace

bool ParsePuzzle(const std::string& text, Puzzle& puzzle, PuzzleError& error) {
  Reader reader;
  std::istringstream stream(text);
  std::string line;
  int number = 0;
  while (std::getline(stream, line)) {
    ++number;
    if (!ReadLine(reader, Trim(line), number, error)) return false;
  }
  if (!FinishSection(reader, error)) return false;
  if (reader.boardLine == 0) {
    return Fail(error, 0, "no board (a 'board' line followed by its rows)");
  }
  puzzle = std::move(reader.puzzle);
  return true;
}

bool ReadPuzzleFile(const std::string& path, Puzzle& puzzle,
                    PuzzleError& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(error, 0, "cannot open the file");
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return Fail(error, 0, "cannot read the file");
  return ParsePuzzle(text.str(), puzzle, error);
}

namespace {

std::string StyleLine(const PuzzleStyle& style) {
  std::ostringstream line;
  if (style.pitch > 0) line << " pitch " << style.pitch;
  if (style.trayMargin >= 0) line << " margin " << style.trayMargin;
  if (style.pieces == PieceDrawing::Cells) line << " pieces cells";
  if (style.tray == TrayBackground::Flat) line << " tray flat";
  if (style.board == BoardPlacement::Low) line << " board low";
  const ScreenRect& w = style.window;
  if (!w.Empty())
    line << " window " << w.x << ' ' << w.y << ' ' << w.width << ' '
         << w.height;
  if (style.scroll > 0) line << " scroll " << style.scroll;
  if (style.scrollBar) line << " scrollbar";
  if (style.caption != CaptionSide::None)
    line << " caption "
         << (style.caption == CaptionSide::Left ? "left" : "right");
  if (style.paletteSize >= 2) line << " colours " << style.paletteSize;
  if (style.answerMs > 0) line << " answer " << style.answerMs;
  if (style.align != PieceAlignment::Top)
    line << " align " << kAlignmentWords[static_cast<int>(style.align)];
  if (style.refill != TrayRefill::Close)
    line << " refill " << kRefillWords[static_cast<int>(style.refill)];
  if (style.held == HeldDrawing::Hidden) line << " held hidden";
  if (style.hover) line << " hover on";
  if (style.trayPitch > 0) line << " traypitch " << style.trayPitch;
  if (style.edges != CellEdges::Flat)
    line << " edges " << kEdgeWords[static_cast<int>(style.edges)];
  return line.str().empty() ? "" : "style" + line.str() + "\n";
}

}  // namespace

std::string FormatPuzzle(const Puzzle& puzzle) {
  std::ostringstream text;
  text << StyleLine(puzzle.style);
  text << "board\n";
  for (const std::string& row : puzzle.board) text << row << '\n';
  for (const PuzzlePiece& piece : puzzle.pieces) {
    text << "\npiece";
    if (piece.hasColour) text << ' ' << ColourText(piece.colour);
    text << '\n';
    for (const std::string& row : piece.rows) text << row << '\n';
  }
  return text.str();
}

bool WritePuzzleFile(const std::string& path, const Puzzle& puzzle) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << FormatPuzzle(puzzle);
  file.close();
  return !file.fail();
}

std::string DescribeError(const std::string& path, const PuzzleError& error) {
  if (error.line == 0) return path + ": " + error.message;
  return path + ":" + std::to_string(error.line) + ": " + error.message;
}
