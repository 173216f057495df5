// The latest picture of every monitor the screen cast streams, as the
// stream thread delivers them, and what the run thread may read of it.
//
// Written by the stream thread (Deliver, NoteCursor, End); read by the run
// thread (NoteInput, WaitForFrameAfterInput, Copy, CursorShown). One mutex
// guards it all; a copy holds it for one memcpy per row.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/desktop.h"

namespace gnome {

// Monotonic nanoseconds, the clock of desktop::ReadPerformanceCounter.
using Nanoseconds = int64_t;

// One monitor's stream: where the monitor lies on the desktop, in pixels.
struct StreamPlace {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// The extent of every monitor together; all zero for none.
desktop::ScreenRect DesktopExtent(const std::vector<StreamPlace>& places);

enum class FrameWait {
  Fresh,      // a picture (or word that none changed) arrived after the
              // last input
  NoneNewer,  // none within the bound: the screen did not change since
  Ended,      // a stream stopped: the screen can no longer be read
};

class FrameStore {
 public:
  explicit FrameStore(std::vector<StreamPlace> places);

  const std::vector<StreamPlace>& Places() const { return places_; }

  // --- the stream thread
  // A whole picture of the stream, 24-bit rows (blue, green, red) packed
  // width * 3 bytes apart; a picture of another size than the monitor's is
  // kept as it is (pixels outside it read as black).
  void Deliver(size_t stream, int32_t width, int32_t height,
               std::vector<uint8_t> pixels, Nanoseconds arrived);
  // A buffer that moves only the pointer: the compositor has taken in
  // every input sent before it, and its picture has not changed since.
  void NoteCompositorCaughtUp(Nanoseconds arrived);
  // Where the stream shows the pointer, in the stream's own pixels.
  void NoteCursor(size_t stream, int32_t x, int32_t y, Nanoseconds arrived);
  // The stream stopped (the user ended the sharing, the compositor quit).
  void End(size_t stream);

  // --- the run thread
  // The program just sent pointer input: pictures from before it are stale.
  void NoteInput(Nanoseconds sent);
  // Waits, at most `bound`, until a picture newer than the last input has
  // arrived (at once when one has, or when no input was sent yet).
  FrameWait WaitForFrameAfterInput(std::chrono::milliseconds bound);
  // Waits, at most `bound`, until every stream has delivered a picture.
  bool WaitForEveryPicture(std::chrono::milliseconds bound);
  // As desktop::CopyScreenRect, from the latest pictures. False once a
  // stream has ended, and while a monitor has shown no picture yet.
  bool Copy(const desktop::PixelTarget& target, int32_t dstX, int32_t dstY,
            int32_t width, int32_t height, int32_t srcX, int32_t srcY) const;
  // The pointer as the compositor last showed it, in desktop pixels, when
  // it did so after `after`; nothing otherwise.
  std::optional<desktop::Point> CursorShownAfter(Nanoseconds after) const;
  bool Ended() const;

 private:
  struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    Nanoseconds arrived = 0;
    bool shown = false;  // a picture has arrived
  };
  struct Cursor {
    desktop::Point at{};
    Nanoseconds arrived = 0;
    bool shown = false;
  };

  bool CaughtUpLocked() const;
  bool EveryPictureLocked() const;
  void CopyFromLocked(const StreamPlace& place, const Picture& picture,
                      const desktop::PixelTarget& target, int32_t dstX,
                      int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                      int32_t srcY) const;

  const std::vector<StreamPlace> places_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Picture> pictures_;
  Cursor cursor_;
  Nanoseconds lastInput_ = 0;
  Nanoseconds caughtUp_ = 0;  // the last buffer of any kind
  bool ended_ = false;
};

}  // namespace gnome
