#include "solver/search_rounds.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <exception>
#include <system_error>
#include <thread>

namespace {

// Work between looks at the stop flag: about a millisecond.
constexpr int64_t kChunkWork = 1 << 15;

// What the turns of one round did.
struct RoundRecord {
  // Set before the split, by RunRound, and sized to the turns; then
  // ends[i], passes[i] and seconds[i] are written only by the thread that
  // runs turn i, and read by the other only after the join.
  std::vector<RunEnd> ends;
  std::vector<int64_t> passes;
  std::vector<double> seconds;
  // Shared while both threads run: the first turn so far that ended the
  // search (turns after it need not go on), lowered by either thread.
  std::atomic<int> firstEnded{INT_MAX};
  // Shared: set by either thread when it leaves the round by an exception,
  // so that the other passes over its turns and can be joined.
  std::atomic<bool> abandoned{false};

  bool PassedOver(int turn) const {
    return firstEnded.load() < turn || abandoned.load();
  }
};

// Runs one search's share of a round in pieces of at most kChunkWork, so
// that a stop is seen soon; the pieces are fixed, so the work done does not
// depend on when a stop comes. The turn being passed over ends the share
// early too, without a stop: its work no longer counts.
RunEnd RunShare(const Turn& turn, int index, const std::atomic<bool>* stop,
                const RoundRecord& record, bool& stopped) {
  for (int64_t done = 0; done < turn.share && !record.PassedOver(index);
       done += kChunkWork) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
      stopped = true;
      return RunEnd::Paused;
    }
    const RunEnd end = turn.proceed(std::min(kChunkWork, turn.share - done));
    if (end != RunEnd::Paused) return end;
  }
  return RunEnd::Paused;
}

// Lowers the record's first ended turn to `turn` unless an earlier one is
// there.
void RecordEnded(RoundRecord& record, int turn) {
  int earlier = record.firstEnded;
  while (turn < earlier &&
         !record.firstEnded.compare_exchange_weak(earlier, turn)) {
  }
}

// Runs the listed turns in order until one of them ends the search, or an
// earlier turn on the other core did.
void RunTurns(const std::vector<Turn>& turns, const std::vector<int>& listed,
              const std::atomic<bool>* stop, RoundRecord& record,
              bool& stopped) {
  for (int i : listed) {
    const int64_t before = turns[i].passes();
    const auto start = std::chrono::steady_clock::now();
    record.ends[i] = RunShare(turns[i], i, stop, record, stopped);
    record.passes[i] = turns[i].passes() - before;
    record.seconds[i] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
    if (stopped || record.PassedOver(i)) return;
    if (record.ends[i] != RunEnd::Paused) {
      RecordEnded(record, i);
      return;
    }
  }
}

// Splits the turns between two cores by the time each is expected to take
// (`secondsPerWork`, 0 where not yet known), a turn that reads another's
// search with it. Which core runs a turn changes only how soon the round
// ends.
void SplitTurns(const std::vector<Turn>& turns,
                const std::vector<double>& secondsPerWork,
                std::vector<int>& first, std::vector<int>& second) {
  double known = 0;
  for (double rate : secondsPerWork) known = std::max(known, rate);
  double firstLoad = 0, secondLoad = 0;
  std::vector<int> core(turns.size(), 0);
  for (size_t i = 0; i < turns.size(); ++i) {
    const bool onFirst = turns[i].readsTurn >= 0 ? core[turns[i].readsTurn] == 0
                                                 : firstLoad <= secondLoad;
    core[i] = onFirst ? 0 : 1;
    (onFirst ? first : second).push_back(static_cast<int>(i));
    const double rate = secondsPerWork[i] > 0 ? secondsPerWork[i] : known;
    (onFirst ? firstLoad : secondLoad) +=
        static_cast<double>(turns[i].share) * rate;
  }
}

// The round's second thread, joined on every path out of the round. Left by
// an exception, it has the record's turns passed over first, so that the
// join waits a chunk of work at most. An exception on the second thread
// (memory, say) passes the first thread's turns over likewise and leaves the
// round from Join, on the caller's thread.
class SecondThread {
 public:
  explicit SecondThread(RoundRecord& record) : record_(record) {}
  SecondThread(const SecondThread&) = delete;
  SecondThread& operator=(const SecondThread&) = delete;
  ~SecondThread() {
    if (!thread_.joinable()) return;
    record_.abandoned = true;
    thread_.join();
  }

  // Starts `turns` on it; false when no thread can be had.
  bool Start(const std::vector<Turn>& turns, const std::vector<int>& listed,
             const std::atomic<bool>* stop, bool& stopped) {
    try {
      thread_ = std::thread([&] {
        try {
          RunTurns(turns, listed, stop, record_, stopped);
        } catch (...) {
          failure_ = std::current_exception();
          record_.abandoned = true;
        }
      });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  RoundRecord& record_;
  std::thread thread_;
  std::exception_ptr failure_;
};

std::vector<int> AllTurns(size_t count) {
  std::vector<int> all(count);
  for (size_t i = 0; i < count; ++i) all[i] = static_cast<int>(i);
  return all;
}

}  // namespace

Decision RunRound(const std::vector<Turn>& turns, bool twoCores,
                  const std::atomic<bool>* stop, int64_t& uncounted,
                  std::vector<double>& secondsPerWork, bool& stopped) {
  RoundRecord record;
  secondsPerWork.resize(turns.size(), 0.0);
  record.ends.assign(turns.size(), RunEnd::Paused);
  record.passes.assign(turns.size(), 0);
  record.seconds.assign(turns.size(), 0);
  std::vector<int> first, second;
  bool secondStopped = false;
  SecondThread other(record);
  if (twoCores) SplitTurns(turns, secondsPerWork, first, second);
  // No thread to be had: this one runs them all.
  if (!twoCores || !other.Start(turns, second, stop, secondStopped)) {
    first = AllTurns(turns.size());
  }
  RunTurns(turns, first, stop, record, stopped);
  other.Join();
  stopped = stopped || secondStopped;
  for (size_t i = 0; i < turns.size(); ++i) {
    if (turns[i].share > 0 && record.seconds[i] > 0) {
      secondsPerWork[i] =
          record.seconds[i] / static_cast<double>(turns[i].share);
    }
  }
  const int decisive = record.firstEnded;
  if (decisive == INT_MAX) return {};
  for (size_t later = decisive + 1; later < turns.size(); ++later) {
    uncounted += record.passes[later];
  }
  return {decisive, record.ends[decisive]};
}
