#include "puzzles/generator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "puzzles/palette.h"
#include "puzzles/random.h"

namespace {

constexpr int kAttempts = 64;
// Up to this size every piece around a cell is listed; larger pieces are
// sampled by random growth, as there are hundreds of thousands of them.
constexpr int kLargestListed = 6;
constexpr int kSamplesPerSize = 24;

enum class Cell : uint8_t { Blocked, Spare, Open, Taken };

// The board being cut, cells in row-major order.
struct Grid {
  int width = 0;
  int height = 0;
  int smallest = 3;  // cells per piece
  int largest = 6;
  std::vector<Cell> cells;
};

std::vector<int> Neighbours(const Grid& grid, int cell) {
  const int row = cell / grid.width;
  const int col = cell % grid.width;
  std::vector<int> result;
  if (row > 0) result.push_back(cell - grid.width);
  if (col > 0) result.push_back(cell - 1);
  if (col + 1 < grid.width) result.push_back(cell + 1);
  if (row + 1 < grid.height) result.push_back(cell + grid.width);
  return result;
}

// Size of the connected group of Open cells around `start`.
int OpenGroupSize(const Grid& grid, int start) {
  std::vector<bool> seen(grid.cells.size(), false);
  std::vector<int> todo{start};
  seen[static_cast<size_t>(start)] = true;
  int size = 0;
  while (!todo.empty()) {
    const int cell = todo.back();
    todo.pop_back();
    ++size;
    for (int next : Neighbours(grid, cell)) {
      if (!seen[static_cast<size_t>(next)] &&
          grid.cells[static_cast<size_t>(next)] == Cell::Open) {
        seen[static_cast<size_t>(next)] = true;
        todo.push_back(next);
      }
    }
  }
  return size;
}

// Whether the Open group around `start` holds at least `wanted` cells; looks
// no further than that.
bool OpenGroupReaches(const Grid& grid, int start, int wanted) {
  std::vector<int> found{start};
  for (size_t i = 0; i < found.size(); ++i) {
    if (static_cast<int>(found.size()) >= wanted) return true;
    for (int next : Neighbours(grid, found[i])) {
      if (grid.cells[static_cast<size_t>(next)] == Cell::Open &&
          std::find(found.begin(), found.end(), next) == found.end()) {
        found.push_back(next);
      }
    }
  }
  return static_cast<int>(found.size()) >= wanted;
}

int CountOpen(const Grid& grid) {
  return static_cast<int>(
      std::count(grid.cells.begin(), grid.cells.end(), Cell::Open));
}

bool OpenCellsConnected(const Grid& grid) {
  const auto first =
      std::find(grid.cells.begin(), grid.cells.end(), Cell::Open);
  if (first == grid.cells.end()) return true;
  const int start = static_cast<int>(first - grid.cells.begin());
  return OpenGroupSize(grid, start) == CountOpen(grid);
}

// Keeps a board cell in every outer row and column, so the board shows at
// its full size.
bool LastCellOfBorderLine(const Grid& grid, int cell) {
  const int row = cell / grid.width;
  const int col = cell % grid.width;
  auto isBoardCell = [&grid](int r, int c) {
    return grid.cells[static_cast<size_t>(r * grid.width + c)] != Cell::Blocked;
  };
  auto rowCells = [&](int r) {
    int n = 0;
    for (int c = 0; c < grid.width; ++c) n += isBoardCell(r, c) ? 1 : 0;
    return n;
  };
  auto colCells = [&](int c) {
    int n = 0;
    for (int r = 0; r < grid.height; ++r) n += isBoardCell(r, c) ? 1 : 0;
    return n;
  };
  if ((row == 0 || row == grid.height - 1) && rowCells(row) == 1) return true;
  if ((col == 0 || col == grid.width - 1) && colCells(col) == 1) return true;
  return false;
}

// Turns up to `count` Open cells into `mark`, in random order, never
// splitting the Open cells and keeping at least one piece's worth of them.
void MarkCells(Grid& grid, int count, Cell mark, Random& random) {
  std::vector<int> order(grid.cells.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  ShuffleInPlace(order, random);
  int open = CountOpen(grid);
  for (int cell : order) {
    if (count <= 0 || open <= grid.smallest) break;
    Cell& state = grid.cells[static_cast<size_t>(cell)];
    if (state != Cell::Open) continue;
    if (mark == Cell::Blocked && LastCellOfBorderLine(grid, cell)) continue;
    state = mark;
    if (!OpenCellsConnected(grid)) {
      state = Cell::Open;
      continue;
    }
    --count;
    --open;
  }
}

// Sizes from smallest to largest in a random order.
std::vector<int> ShuffledSizes(const Grid& grid, Random& random) {
  std::vector<int> sizes;
  for (int size = grid.smallest; size <= grid.largest; ++size) {
    sizes.push_back(size);
  }
  ShuffleInPlace(sizes, random);
  return sizes;
}

// Every connected set of Open cells containing `first`, of each size up to
// kLargestListed, by size.
std::vector<std::vector<std::vector<int>>> ListedPieces(const Grid& grid,
                                                        int first) {
  std::vector<std::vector<std::vector<int>>> bySize(kLargestListed + 1);
  std::set<std::vector<int>> level{{first}};
  bySize[1] = {{first}};
  for (int size = 2; size <= grid.largest; ++size) {
    std::set<std::vector<int>> next;
    for (const std::vector<int>& cells : level) {
      for (int cell : cells) {
        for (int n : Neighbours(grid, cell)) {
          if (grid.cells[static_cast<size_t>(n)] != Cell::Open) continue;
          if (std::find(cells.begin(), cells.end(), n) != cells.end()) continue;
          std::vector<int> grown = cells;
          grown.insert(std::upper_bound(grown.begin(), grown.end(), n), n);
          next.insert(grown);
        }
      }
    }
    level = std::move(next);
    bySize[static_cast<size_t>(size)].assign(level.begin(), level.end());
  }
  return bySize;
}

// Up to kSamplesPerSize distinct pieces of `size` Open cells grown from
// `first`, one random free neighbour at a time.
std::vector<std::vector<int>> SampledPieces(const Grid& grid, int first,
                                            int size, Random& random) {
  std::set<std::vector<int>> found;
  for (int sample = 0; sample < kSamplesPerSize; ++sample) {
    std::vector<int> cells{first};
    std::vector<int> frontier;
    while (static_cast<int>(cells.size()) < size) {
      frontier.clear();
      for (int cell : cells) {
        for (int n : Neighbours(grid, cell)) {
          if (grid.cells[static_cast<size_t>(n)] == Cell::Open &&
              std::find(cells.begin(), cells.end(), n) == cells.end()) {
            frontier.push_back(n);
          }
        }
      }
      if (frontier.empty()) break;
      cells.push_back(frontier[RandomBelow(random, frontier.size())]);
    }
    if (static_cast<int>(cells.size()) < size) break;
    std::sort(cells.begin(), cells.end());
    found.insert(cells);
  }
  return {found.begin(), found.end()};
}

// Connected sets of Open cells containing `first`, smallest to largest
// cells, grouped by size in a random order of sizes, shuffled within each
// size: all of them up to kLargestListed cells, a sample beyond.
std::vector<std::vector<int>> CandidatePieces(const Grid& grid, int first,
                                              Random& random) {
  std::vector<std::vector<std::vector<int>>> listed;
  if (grid.largest <= kLargestListed) listed = ListedPieces(grid, first);
  std::vector<std::vector<int>> result;
  for (int size : ShuffledSizes(grid, random)) {
    std::vector<std::vector<int>> group =
        size <= kLargestListed && !listed.empty()
            ? listed[static_cast<size_t>(size)]
            : SampledPieces(grid, first, size, random);
    ShuffleInPlace(group, random);
    result.insert(result.end(), group.begin(), group.end());
  }
  return result;
}

void SetCells(Grid& grid, const std::vector<int>& cells, Cell state) {
  for (int cell : cells) grid.cells[static_cast<size_t>(cell)] = state;
}

// False when taking `cells` would leave a group of Open cells next to them
// too small for any piece.
bool LeavesCoverableGroups(const Grid& grid, const std::vector<int>& cells) {
  for (int cell : cells) {
    for (int n : Neighbours(grid, cell)) {
      if (grid.cells[static_cast<size_t>(n)] == Cell::Open &&
          !OpenGroupReaches(grid, n, grid.smallest)) {
        return false;
      }
    }
  }
  return true;
}

// One level of the cutting search: the first open cell in row-major order
// and the pieces that may cover it.
struct Level {
  std::vector<std::vector<int>> candidates;
  size_t next = 0;
};

// Covers every Open cell with pieces of the grid's sizes, by depth-first search
// with a bounded number of tries. The pieces come out in row-major order of
// their first cell.
bool CutIntoPieces(Grid& grid, Random& random,
                   std::vector<std::vector<int>>& pieces) {
  const int cellCount = static_cast<int>(grid.cells.size());
  long budget = 20000 + 40L * cellCount;
  std::vector<Level> levels;
  pieces.clear();
  int scan = 0;
  while (true) {
    while (scan < cellCount &&
           grid.cells[static_cast<size_t>(scan)] != Cell::Open) {
      ++scan;
    }
    if (scan == cellCount) return true;
    levels.push_back({CandidatePieces(grid, scan, random), 0});
    // Take the next fitting candidate, backing up while a level runs out.
    while (true) {
      if (levels.empty() || --budget < 0) return false;
      Level& level = levels.back();
      if (level.next == level.candidates.size()) {
        levels.pop_back();
        if (pieces.empty()) return false;
        SetCells(grid, pieces.back(), Cell::Open);
        scan = pieces.back().front();
        pieces.pop_back();
        continue;
      }
      const std::vector<int>& cells = level.candidates[level.next++];
      SetCells(grid, cells, Cell::Taken);
      if (LeavesCoverableGroups(grid, cells)) {
        pieces.push_back(cells);
        break;
      }
      SetCells(grid, cells, Cell::Open);
    }
  }
}

PuzzlePiece PieceFromCells(const Grid& grid, const std::vector<int>& cells) {
  int top = grid.height, bottom = 0, left = grid.width, right = 0;
  for (int cell : cells) {
    top = std::min(top, cell / grid.width);
    bottom = std::max(bottom, cell / grid.width);
    left = std::min(left, cell % grid.width);
    right = std::max(right, cell % grid.width);
  }
  PuzzlePiece piece;
  piece.rows.assign(static_cast<size_t>(bottom - top + 1),
                    std::string(static_cast<size_t>(right - left + 1), '.'));
  for (int cell : cells) {
    piece.rows[static_cast<size_t>(cell / grid.width - top)]
              [static_cast<size_t>(cell % grid.width - left)] = 'X';
  }
  return piece;
}

std::vector<std::string> BoardRows(const Grid& grid) {
  std::vector<std::string> rows;
  for (int r = 0; r < grid.height; ++r) {
    std::string row;
    for (int c = 0; c < grid.width; ++c) {
      row +=
          grid.cells[static_cast<size_t>(r * grid.width + c)] == Cell::Blocked
              ? '#'
              : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// The last resort, always possible on a full rectangle: walk the board in a
// snake, leave the spare cells at the walk's end and cut the rest into runs
// of the grid's sizes (a remnant too short for a piece stays uncovered).
std::vector<std::vector<int>> CutSnake(Grid& grid, int spare) {
  std::fill(grid.cells.begin(), grid.cells.end(), Cell::Open);
  std::vector<int> walk;
  for (int r = 0; r < grid.height; ++r) {
    for (int i = 0; i < grid.width; ++i) {
      walk.push_back(r * grid.width + (r % 2 == 0 ? i : grid.width - 1 - i));
    }
  }
  int covered = static_cast<int>(walk.size()) - spare;
  if (covered < grid.smallest) covered = 0;
  for (int i = covered; i < static_cast<int>(walk.size()); ++i) {
    grid.cells[static_cast<size_t>(walk[static_cast<size_t>(i)])] = Cell::Spare;
  }
  std::vector<std::vector<int>> pieces;
  int start = 0;
  while (covered - start >= grid.smallest) {
    // Runs one longer than the smallest piece leave room for one more piece
    // (3 to 6 cells: runs of 4, the last 3 to 6 close the walk).
    const int rest = covered - start;
    int length =
        rest <= grid.largest ? rest : std::min(grid.largest, grid.smallest + 1);
    if (rest > length && rest - length < grid.smallest) {
      length = std::max(grid.smallest, rest - grid.smallest);
    }
    pieces.emplace_back(walk.begin() + start, walk.begin() + start + length);
    std::sort(pieces.back().begin(), pieces.back().end());
    start += length;
  }
  return pieces;
}

}  // namespace

Puzzle GeneratePuzzle(const GeneratorSettings& settings) {
  Grid grid;
  grid.width = std::clamp(settings.width, 1, kMaxPuzzleCols);
  grid.height = std::clamp(settings.height, 1, kMaxPuzzleRows);
  const int area = grid.width * grid.height;
  const double fraction = std::clamp(settings.blockedFraction, 0.0, 1.0);
  const int blocked = static_cast<int>(std::lround(fraction * area));
  const int spare = std::max(settings.spareCells, 0);
  grid.largest = std::clamp(settings.largestPiece, 1, kMaxPieceCells);
  grid.smallest = std::clamp(settings.smallestPiece, 1, grid.largest);
  Random random(settings.seed);

  std::vector<std::vector<int>> pieces;
  bool cut = false;
  for (int attempt = 0; attempt < kAttempts && !cut; ++attempt) {
    grid.cells.assign(static_cast<size_t>(area), Cell::Open);
    MarkCells(grid, blocked, Cell::Blocked, random);
    MarkCells(grid, spare, Cell::Spare, random);
    cut =
        CountOpen(grid) >= grid.smallest && CutIntoPieces(grid, random, pieces);
  }
  if (!cut) pieces = CutSnake(grid, spare);

  Puzzle puzzle;
  puzzle.board = BoardRows(grid);
  puzzle.style = settings.style;
  ShuffleInPlace(pieces, random);
  const std::vector<Rgb> colours = DistinctColours(pieces.size(), random());
  for (size_t i = 0; i < pieces.size(); ++i) {
    PuzzlePiece piece = PieceFromCells(grid, pieces[i]);
    // A style that repeats a palette gives the pieces their colours.
    if (settings.colours && settings.style.paletteSize < 2) {
      piece.hasColour = true;
      piece.colour = colours[i];
    }
    puzzle.pieces.push_back(piece);
  }
  return puzzle;
}
