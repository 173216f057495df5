// Xlib for the practice window's files. The practice model comes first:
// Xlib's None macro would otherwise replace the model's DragKind::None.
#pragma once

// clang-format off
#include "practice/model.h"
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on
