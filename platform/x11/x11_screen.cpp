// Screen size and screen copies from the root window: through a shared
// memory segment when the server offers MIT-SHM (a full-screen copy then
// costs no socket transfer), with XGetImage otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/desktop.h"
#include "platform/screen_copy_plan.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_pixels.h"
#include "platform/x11/x11_seam.h"

namespace {

// One segment as large as the whole screen, attached once and kept for the
// life of the process; every copy is a sub-rectangle of the screen.
struct SharedCapture {
  bool tried = false;
  bool usable = false;
  XShmSegmentInfo segment{};
  size_t bytes = 0;
};

SharedCapture sharedCapture;

void AttachSharedCapture(Display* display) {
  SharedCapture& capture = sharedCapture;
  capture.tried = true;
  if (!XShmQueryExtension(display)) return;
  const int screen = DefaultScreen(display);
  XImage* probe = XShmCreateImage(
      display, DefaultVisual(display, screen), DefaultDepth(display, screen),
      ZPixmap, nullptr, &capture.segment, DisplayWidth(display, screen),
      DisplayHeight(display, screen));
  if (probe == nullptr) return;
  capture.bytes = static_cast<size_t>(probe->bytes_per_line) *
                  static_cast<size_t>(probe->height);
  XDestroyImage(probe);
  capture.segment.shmid = shmget(IPC_PRIVATE, capture.bytes, IPC_CREAT | 0600);
  if (capture.segment.shmid < 0) return;
  void* address = shmat(capture.segment.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(capture.segment.shmid, IPC_RMID, nullptr);
    return;
  }
  capture.segment.shmaddr = static_cast<char*>(address);
  capture.segment.readOnly = False;
  // A server on another machine or in another namespace cannot reach the
  // segment; it answers BadAccess, and plain XGetImage takes over.
  x11::ErrorTrap trap;
  XShmAttach(display, &capture.segment);
  const bool attached = trap.Finish() == Success;
  // Marked for removal now, so the segment goes with the process however
  // it ends; it stays usable while attached.
  shmctl(capture.segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(capture.segment.shmaddr);
    return;
  }
  capture.usable = true;
}

// The screen rectangle through the shared segment; nullptr when it cannot be
// had that way. The image's pixels live in the segment: free the image with
// ReleaseSharedImage.
XImage* GrabShared(Display* display, int x, int y, int width, int height) {
  if (!sharedCapture.tried) AttachSharedCapture(display);
  if (!sharedCapture.usable) return nullptr;
  const int screen = DefaultScreen(display);
  XImage* image = XShmCreateImage(
      display, DefaultVisual(display, screen), DefaultDepth(display, screen),
      ZPixmap, nullptr, &sharedCapture.segment, static_cast<unsigned>(width),
      static_cast<unsigned>(height));
  if (image == nullptr) return nullptr;
  image->data = sharedCapture.segment.shmaddr;
  if (static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height) >
          sharedCapture.bytes ||
      !XShmGetImage(display, x11::RootOf(display), image, x, y, AllPlanes)) {
    image->data = nullptr;
    XDestroyImage(image);
    return nullptr;
  }
  return image;
}

void ReleaseSharedImage(XImage* image) {
  image->data = nullptr;  // the segment's memory, not the image's own
  XDestroyImage(image);
}

}  // namespace

namespace x11 {

// The root window spans every monitor, from (0, 0).
ScreenRect GetScreenRect() {
  Display* display = x11::Connection();
  if (display == nullptr) return {0, 0, 0, 0};
  const int screen = DefaultScreen(display);
  return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

bool CopyScreenRect(const PixelTarget& target, int32_t dstX, int32_t dstY,
                    int32_t width, int32_t height, int32_t srcX, int32_t srcY) {
  Display* display = x11::Connection();
  const desktop::ScreenCopyPlan plan = desktop::PlanScreenCopy(
      target, dstX, dstY, width, height, srcX, srcY, GetScreenRect());
  if (!plan.LandsInTarget()) return display != nullptr;
  desktop::BlackenLandingPart(target, plan);
  if (display == nullptr) return false;
  if (!plan.FetchesScreen()) return true;

  if (XImage* image = GrabShared(display, plan.screenX, plan.screenY,
                                 plan.width, plan.height)) {
    x11::CopyImageToTarget(*image, target, plan.atX, plan.atY);
    ReleaseSharedImage(image);
    return true;
  }
  XImage* image =
      XGetImage(display, x11::RootOf(display), plan.screenX, plan.screenY,
                static_cast<unsigned>(plan.width),
                static_cast<unsigned>(plan.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  x11::CopyImageToTarget(*image, target, plan.atX, plan.atY);
  XDestroyImage(image);
  return true;
}

}  // namespace x11
