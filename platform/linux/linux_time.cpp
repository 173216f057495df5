// One-shot timers, the auto-reset event and the clock, from the standard
// library and POSIX alone: they work with or without a display.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/desktop.h"

namespace {

using Clock = std::chrono::steady_clock;

struct PendingTimer {
  desktop::Handle id;
  Clock::time_point due;
  desktop::TimerCallback callback;
};

// One thread serves every timer: a wait step starts a timer every 2 ms, far
// too often for a thread each.
struct TimerService {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<PendingTimer> pending;
  desktop::Handle lastId = 0;
  bool stopping = false;
  std::thread worker;

  ~TimerService() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
  }
};

TimerService& Timers() {
  static TimerService service;
  return service;
}

void ServeTimers(TimerService& service) {
  std::unique_lock lock(service.mutex);
  while (!service.stopping) {
    if (service.pending.empty()) {
      service.changed.wait(lock);
      continue;
    }
    auto next =
        std::min_element(service.pending.begin(), service.pending.end(),
                         [](const PendingTimer& a, const PendingTimer& b) {
                           return a.due < b.due;
                         });
    if (Clock::now() < next->due) {
      // A copy: the list may grow (and move) while the lock is released.
      const Clock::time_point due = next->due;
      service.changed.wait_until(lock, due);
      continue;  // the list may have changed meanwhile
    }
    const desktop::TimerCallback callback = next->callback;
    service.pending.erase(next);
    lock.unlock();
    callback();
    lock.lock();
  }
}

struct AutoResetEvent {
  std::mutex mutex;
  std::condition_variable signalled;
  bool set = false;
};

// Events live as long as the process, as the handles handed out do.
std::mutex eventsMutex;
std::vector<std::unique_ptr<AutoResetEvent>> events;

AutoResetEvent* EventOf(desktop::Handle handle) {
  return reinterpret_cast<AutoResetEvent*>(handle);
}

}  // namespace

namespace desktop {

Handle StartOneShotTimer(uint32_t delayMs, TimerCallback callback) {
  if (callback == nullptr) return 0;
  TimerService& service = Timers();
  Handle id = 0;
  {
    std::lock_guard lock(service.mutex);
    if (service.stopping) return 0;
    if (!service.worker.joinable())
      service.worker = std::thread(ServeTimers, std::ref(service));
    id = ++service.lastId;
    service.pending.push_back(
        {id, Clock::now() + std::chrono::milliseconds(delayMs), callback});
  }
  service.changed.notify_all();
  return id;
}

void StopTimer(Handle timer) {
  TimerService& service = Timers();
  std::lock_guard lock(service.mutex);
  std::erase_if(service.pending,
                [timer](const PendingTimer& t) { return t.id == timer; });
}

void SleepMilliseconds(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Handle CreateAutoResetEvent() {
  std::lock_guard lock(eventsMutex);
  events.push_back(std::make_unique<AutoResetEvent>());
  return reinterpret_cast<Handle>(events.back().get());
}

void SignalEvent(Handle event) {
  if (event == 0) return;
  AutoResetEvent& target = *EventOf(event);
  {
    std::lock_guard lock(target.mutex);
    target.set = true;
  }
  target.signalled.notify_one();
}

bool WaitForEvent(Handle event, uint32_t timeoutMs) {
  if (event == 0) return false;  // nothing could ever signal it
  AutoResetEvent& target = *EventOf(event);
  std::unique_lock lock(target.mutex);
  if (!target.signalled.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&target] { return target.set; }))
    return false;
  target.set = false;
  return true;
}

int64_t ReadPerformanceCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

int64_t ReadPerformanceFrequency() { return 1'000'000'000; }

}  // namespace desktop
