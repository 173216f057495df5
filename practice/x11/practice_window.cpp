#include "practice/x11/practice_window.h"

#include <sys/select.h>

#include <cstdio>
#include <string>
#include <utility>

#include "practice/late_answers.h"
#include "practice/model.h"
#include "practice/practice_play.h"
#include "practice/x11/practice_screen.h"
#include "practice/x11/practice_stacking.h"

namespace {

constexpr int kBadPuzzle = 2;  // as for a puzzle file that cannot be shown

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

// Exactly at the rectangle, neither moved nor resized.
void AskForPlacement(Display* display, Window window, const ScreenRect& rect) {
  XSizeHints hints{};
  hints.flags = USPosition | USSize | PMinSize | PMaxSize | PWinGravity;
  hints.x = rect.x;
  hints.y = rect.y;
  hints.width = hints.min_width = hints.max_width = rect.width;
  hints.height = hints.min_height = hints.max_height = rect.height;
  hints.win_gravity = StaticGravity;  // the client area itself at (x, y)
  XSetWMNormalHints(display, window, &hints);
}

// A managed window, not an override-redirect one: a window manager stacks
// it, and so keeps the always-on-top solver above it, which it cannot do
// for a window outside its care.
Window CreateWindowAt(Display* display, const ScreenRect& rect, long events,
                      const char* instance) {
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // every pixel is drawn by us
  attributes.event_mask = events;
  const Window window = XCreateWindow(
      display, DefaultRootWindow(display), rect.x, rect.y,
      static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), 0,
      CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask,
      &attributes);
  std::string name = instance;
  char className[] = "KarventoPractice";
  XClassHint hint{name.data(), className};
  XSetClassHint(display, window, &hint);
  AskForPlacement(display, window, rect);
  return window;
}

// Every motion, not only with the button held: a hover style lights the
// piece under the pointer.
constexpr long kPuzzleEvents = ExposureMask | ButtonPressMask |
                               ButtonReleaseMask | PointerMotionMask |
                               StructureNotifyMask;

// Covers the screen from (0, 0), with no frame, at the bottom of the stack:
// the puzzle itself, or the desktop around a windowed one.
Window CreateScreenWindow(Display* display, const ScreenRect& screen,
                          long events, const char* instance) {
  const Window window = CreateWindowAt(display, screen, events, instance);
  AskForNoDecorations(display, window);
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
  // Pointer positions in the model's screen pixels, from where they lie in
  // the puzzle window: the model's picture stays under the pointer even
  // where a window manager placed the window.
  const ScreenRect& area = session.screen.area;
  switch (event.type) {
    case ButtonPress:
      if (event.xbutton.button == Button1)
        AnswerOrDelay(session.play, session.late, PointerKind::Press,
                      area.x + event.xbutton.x, area.y + event.xbutton.y);
      return;
    case MotionNotify:
      AnswerOrDelay(session.play, session.late, PointerKind::Move,
                    area.x + event.xmotion.x, area.y + event.xmotion.y);
      return;
    case ButtonRelease:
      if (event.xbutton.button == Button1)
        AnswerOrDelay(session.play, session.late, PointerKind::Release,
                      area.x + event.xbutton.x, area.y + event.xbutton.y);
      return;
    case Expose:
      if (event.xexpose.window == session.screen.desktop) {
        ShowDesktopAgain(session.screen,
                         {event.xexpose.x, event.xexpose.y, event.xexpose.width,
                          event.xexpose.height});
      } else {
        ShowAgain(session.screen,
                  {area.x + event.xexpose.x, area.y + event.xexpose.y,
                   event.xexpose.width, event.xexpose.height});
      }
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
  PracticeModel model = MakePracticeModel(puzzle, settings);
  const std::string problem = LayoutProblem(model);
  if (!problem.empty()) {
    std::fprintf(stderr, "karvento-practice: %s\n", problem.c_str());
    return kBadPuzzle;
  }
  const ScreenRect screen{0, 0, settings.screenWidth, settings.screenHeight};
  const ScreenRect area = model.layout.area;
  // A windowed puzzle: the desktop around it first, at the bottom; the
  // puzzle an ordinary top-level window at its place (framed by a window
  // manager, if one runs).
  const Window desktop = model.layout.windowed
                             ? CreateScreenWindow(display, screen, ExposureMask,
                                                  "karvento-practice-desktop")
                             : None;
  const Window window =
      model.layout.windowed
          ? CreateWindowAt(display, area, kPuzzleEvents, "karvento-practice")
          : CreateScreenWindow(display, screen, kPuzzleEvents,
                               "karvento-practice");
  Session session{display,
                  window,
                  {std::move(model), {}},
                  {},
                  LateAnswersFor(puzzle.style.answerMs)};
  if (!OpenPracticeScreen(session.screen, display, window, area, desktop,
                          settings.screenWidth, settings.screenHeight)) {
    std::fprintf(stderr, "karvento-practice: out of memory for the picture\n");
    return 1;
  }
  SetTitle(display, window, StatusText(session.play.model));
  if (desktop != None) {
    SetTitle(display, desktop, "karvento-practice desktop");
    XMapWindow(display, desktop);
    XLowerWindow(display, desktop);
  }
  XMapWindow(display, window);
  StackBelowSolver(display, window);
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
