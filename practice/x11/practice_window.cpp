#include "practice/x11/practice_window.h"

#include <sys/select.h>

#include <cstdio>
#include <string>

#include "practice/late_answers.h"
#include "practice/model.h"
#include "practice/practice_play.h"
#include "practice/x11/practice_screen.h"
#include "practice/x11/practice_stacking.h"

namespace {

// A window that vanished while being looked at is no reason to stop.
int ReportError(Display* display, XErrorEvent* error) {
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "karvento-practice: X error: %s (request %d)\n", text,
               error->request_code);
  return 0;
}

void SetTitle(Display* display, Window window, const std::string& title) {
  XStoreName(display, window, title.c_str());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8,
                  PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
}

// No frame: the picture's pixels are screen pixels, as the model has them.
void AskForNoDecorations(Display* display, Window window) {
  constexpr long kHintDecorations = 2;
  const long hints[5] = {kHintDecorations, 0, 0, 0, 0};
  const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, atom, atom, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

// Exactly at (0, 0) and the screen's size, neither moved nor resized.
void AskForPlacement(Display* display, Window window, int32_t width,
                     int32_t height) {
  XSizeHints hints{};
  hints.flags = USPosition | USSize | PMinSize | PMaxSize | PWinGravity;
  hints.width = hints.min_width = hints.max_width = width;
  hints.height = hints.min_height = hints.max_height = height;
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(display, window, &hints);
}

// Covers the screen from (0, 0). A managed window, not an override-redirect
// one: a window manager stacks it, and so keeps the always-on-top solver
// above it, which it cannot do for a window outside its care.
Window CreatePracticeWindow(Display* display, int32_t width, int32_t height) {
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // every pixel is drawn by us
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                          Button1MotionMask | StructureNotifyMask;
  const Window window = XCreateWindow(
      display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
      CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  char name[] = "karvento-practice";
  char className[] = "KarventoPractice";
  XClassHint hint{name, className};
  XSetClassHint(display, window, &hint);
  AskForNoDecorations(display, window);
  AskForPlacement(display, window, width, height);
  AskToStayBelow(display, window);
  return window;
}

struct Session {
  Display* display;
  Window window;
  PracticePlay play;
  PracticeScreen screen;
  LateAnswers late;
  bool closed = false;
};

// Blocks until the server has an event or the next late answer is due.
void WaitForEventOrAnswer(Session& session) {
  const int64_t dueIn = NextAnswerIn(session.late, SteadyMicroseconds());
  if (dueIn < 0 || XPending(session.display) > 0) return;
  const int fd = ConnectionNumber(session.display);
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd, &readable);
  timeval timeout{static_cast<time_t>(dueIn / 1'000'000),
                  static_cast<suseconds_t>(dueIn % 1'000'000)};
  select(fd + 1, &readable, nullptr, nullptr, &timeout);
}

void Handle(Session& session, const XEvent& event) {
  switch (event.type) {
    case ButtonPress:
      if (event.xbutton.button == Button1)
        AnswerOrDelay(session.play, session.late, PointerKind::Press,
                      event.xbutton.x_root, event.xbutton.y_root);
      return;
    case MotionNotify:
      AnswerOrDelay(session.play, session.late, PointerKind::Move,
                    event.xmotion.x_root, event.xmotion.y_root);
      return;
    case ButtonRelease:
      if (event.xbutton.button == Button1)
        AnswerOrDelay(session.play, session.late, PointerKind::Release,
                      event.xbutton.x_root, event.xbutton.y_root);
      return;
    case Expose:
      ShowAgain(session.screen, {event.xexpose.x, event.xexpose.y,
                                 event.xexpose.width, event.xexpose.height});
      return;
    case DestroyNotify:
      if (event.xdestroywindow.window == session.window) session.closed = true;
      return;
    default:
      return;
  }
}

void ShowAndReport(Session& session, bool everything) {
  ShowThenReport(
      session.play, everything,
      [&](bool all) { ShowModel(session.screen, session.play.model, all); },
      [&](const std::string* latest) {
        if (latest != nullptr)
          SetTitle(session.display, session.window, *latest);
        XSync(session.display, False);
      });
}

}  // namespace

int RunPracticeWindow(Display* display, const Puzzle& puzzle) {
  XSetErrorHandler(ReportError);
  const int number = DefaultScreen(display);
  const PracticeSettings settings =
      StyledSettings(puzzle.style, DisplayWidth(display, number),
                     DisplayHeight(display, number));

  Session session{display,
                  CreatePracticeWindow(display, settings.screenWidth,
                                       settings.screenHeight),
                  {MakePracticeModel(puzzle, settings), {}},
                  {},
                  LateAnswersFor(puzzle.style.answerMs)};
  if (!OpenPracticeScreen(session.screen, display, session.window,
                          settings.screenWidth, settings.screenHeight)) {
    std::fprintf(stderr, "karvento-practice: out of memory for the picture\n");
    return 1;
  }
  SetTitle(display, session.window, StatusText(session.play.model));
  XMapWindow(display, session.window);
  StackBelowSolver(display, session.window);
  QueueStatus(session.play);
  ShowAndReport(session, true);

  while (!session.closed) {
    XEvent event;
    WaitForEventOrAnswer(session);
    if (session.late.waiting.empty() || XPending(display) > 0) {
      XNextEvent(display, &event);
      Handle(session, event);
    }
    // Take everything already queued before drawing: a fast drag sends many
    // motions, and only the latest position needs a picture.
    while (!session.closed && XPending(display) > 0) {
      XNextEvent(display, &event);
      Handle(session, event);
    }
    AnswerDueEvents(session.play, session.late);
    if (!session.closed) ShowAndReport(session, false);
  }
  ClosePracticeScreen(session.screen);
  return 0;
}
