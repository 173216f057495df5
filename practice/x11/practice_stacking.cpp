#include "practice/x11/practice_stacking.h"

#include <cstring>
#include <vector>

namespace {

constexpr char kSolverInstance[] = "KarventoSolver";

std::vector<Window> ChildrenOf(Display* display, Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    if (children != nullptr) {
      result.assign(children, children + count);
      XFree(children);
    }
  }
  return result;
}

bool HasSolverClass(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  const bool solver = hint.res_name != nullptr &&
                      std::strcmp(hint.res_name, kSolverInstance) == 0;
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return solver;
}

}  // namespace

bool IsSolverWindow(Display* display, Window window) {
  if (HasSolverClass(display, window)) return true;
  for (Window child : ChildrenOf(display, window))
    if (HasSolverClass(display, child)) return true;
  return false;
}

void StackBelowSolver(Display* display, Window window) {
  // Children of the root come bottom first: the first solver is the lowest.
  for (Window sibling : ChildrenOf(display, DefaultRootWindow(display))) {
    if (sibling == window || !IsSolverWindow(display, sibling)) continue;
    XWindowChanges changes{};
    changes.sibling = sibling;
    changes.stack_mode = Below;
    XConfigureWindow(display, window, CWSibling | CWStackMode, &changes);
    return;
  }
}

void AskToStayBelow(Display* display, Window window) {
  Atom desktop = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
  XChangeProperty(display, window,
                  XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                  32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&desktop), 1);
}
