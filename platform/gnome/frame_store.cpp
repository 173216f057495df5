#include "platform/gnome/frame_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/screen_copy_plan.h"

namespace gnome {

desktop::ScreenRect DesktopExtent(const std::vector<StreamPlace>& places) {
  if (places.empty()) return {0, 0, 0, 0};
  int64_t x0 = places[0].x, y0 = places[0].y;
  int64_t x1 = x0 + places[0].width, y1 = y0 + places[0].height;
  for (const StreamPlace& place : places) {
    x0 = std::min<int64_t>(x0, place.x);
    y0 = std::min<int64_t>(y0, place.y);
    x1 = std::max<int64_t>(x1, int64_t{place.x} + place.width);
    y1 = std::max<int64_t>(y1, int64_t{place.y} + place.height);
  }
  return {static_cast<int32_t>(x0), static_cast<int32_t>(y0),
          static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0)};
}

FrameStore::FrameStore(std::vector<StreamPlace> places)
    : places_(std::move(places)), pictures_(places_.size()) {}

void FrameStore::Deliver(size_t stream, int32_t width, int32_t height,
                         std::vector<uint8_t> pixels, Nanoseconds arrived) {
  {
    std::lock_guard lock(mutex_);
    if (stream >= pictures_.size()) return;
    Picture& picture = pictures_[stream];
    picture.width = width;
    picture.height = height;
    picture.pixels = std::move(pixels);
    picture.arrived = arrived;
    picture.shown = true;
    caughtUp_ = std::max(caughtUp_, arrived);
  }
  changed_.notify_all();
}

void FrameStore::NoteCompositorCaughtUp(Nanoseconds arrived) {
  {
    std::lock_guard lock(mutex_);
    caughtUp_ = std::max(caughtUp_, arrived);
  }
  changed_.notify_all();
}

void FrameStore::NoteCursor(size_t stream, int32_t x, int32_t y,
                            Nanoseconds arrived) {
  std::lock_guard lock(mutex_);
  if (stream >= places_.size()) return;
  cursor_ = {{places_[stream].x + x, places_[stream].y + y}, arrived, true};
}

void FrameStore::End(size_t stream) {
  {
    std::lock_guard lock(mutex_);
    if (stream >= pictures_.size()) return;
    ended_ = true;
  }
  changed_.notify_all();
}

void FrameStore::NoteInput(Nanoseconds sent) {
  std::lock_guard lock(mutex_);
  lastInput_ = std::max(lastInput_, sent);
}

bool FrameStore::CaughtUpLocked() const { return caughtUp_ > lastInput_; }

bool FrameStore::EveryPictureLocked() const {
  return std::all_of(pictures_.begin(), pictures_.end(),
                     [](const Picture& picture) { return picture.shown; });
}

FrameWait FrameStore::WaitForFrameAfterInput(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  // Nothing sent yet: whatever has arrived is the screen as it is.
  const bool sentNothing = lastInput_ == 0;
  changed_.wait_for(lock, bound, [this, sentNothing] {
    return ended_ || sentNothing || CaughtUpLocked();
  });
  if (ended_) return FrameWait::Ended;
  return sentNothing || CaughtUpLocked() ? FrameWait::Fresh
                                         : FrameWait::NoneNewer;
}

bool FrameStore::WaitForEveryPicture(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, bound,
                           [this] { return ended_ || EveryPictureLocked(); }) &&
         !ended_;
}

bool FrameStore::Copy(const desktop::PixelTarget& target, int32_t dstX,
                      int32_t dstY, int32_t width, int32_t height,
                      int32_t srcX, int32_t srcY) const {
  std::lock_guard lock(mutex_);
  if (ended_ || !EveryPictureLocked()) return false;
  const desktop::ScreenCopyPlan plan = desktop::PlanScreenCopy(
      target, dstX, dstY, width, height, srcX, srcY, DesktopExtent(places_));
  if (!plan.LandsInTarget()) return true;
  desktop::BlackenLandingPart(target, plan);
  if (!plan.FetchesScreen()) return true;
  for (size_t i = 0; i < places_.size(); ++i)
    CopyFromLocked(places_[i], pictures_[i], target, plan.atX, plan.atY,
                   plan.width, plan.height, plan.screenX, plan.screenY);
  return true;
}

// The part of the fetched rectangle that this monitor's picture holds.
void FrameStore::CopyFromLocked(const StreamPlace& place,
                                const Picture& picture,
                                const desktop::PixelTarget& target,
                                int32_t dstX, int32_t dstY, int32_t width,
                                int32_t height, int32_t srcX,
                                int32_t srcY) const {
  const int32_t shownWidth = std::min(place.width, picture.width);
  const int32_t shownHeight = std::min(place.height, picture.height);
  const int32_t x0 = std::max(srcX, place.x);
  const int32_t y0 = std::max(srcY, place.y);
  const int32_t x1 = std::min(srcX + width, place.x + shownWidth);
  const int32_t y1 = std::min(srcY + height, place.y + shownHeight);
  if (x0 >= x1 || y0 >= y1) return;
  const size_t rowBytes = 3 * static_cast<size_t>(picture.width);
  for (int32_t y = y0; y < y1; ++y) {
    const uint8_t* from = picture.pixels.data() +
                          static_cast<size_t>(y - place.y) * rowBytes +
                          3 * static_cast<size_t>(x0 - place.x);
    uint8_t* to = target.rows[dstY + (y - srcY)] + 3 * (dstX + (x0 - srcX));
    std::memcpy(to, from, 3 * static_cast<size_t>(x1 - x0));
  }
}

std::optional<desktop::Point> FrameStore::CursorShownAfter(
    Nanoseconds after) const {
  std::lock_guard lock(mutex_);
  if (!cursor_.shown || cursor_.arrived <= after) return std::nullopt;
  return cursor_.at;
}

bool FrameStore::Ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

}  // namespace gnome
