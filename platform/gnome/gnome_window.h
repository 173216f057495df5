// The solver's window on GNOME: an ordinary GTK 4 window (GNOME lets no
// client keep itself on top; its title-bar menu's "Always on Top" does),
// with the report and the Solve button. Its messages wait in a queue and
// reach the window procedure from the message loop, never from inside a
// GTK handler, as a solve run started there would hold GTK's event source.
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop.h"

namespace gnome {

bool StartGtk();  // false when GTK cannot reach the display

void RegisterWindowClass(const desktop::WindowClass& windowClass);
void UnregisterWindowClass(const char* className);
desktop::Handle CreateMainWindow(const char* className, const char* title);
void PlaceWindowOnTop(desktop::Handle window, int32_t x, int32_t y,
                      int32_t width, int32_t height);
void SetWindowTitle(desktop::Handle window, const std::string& title);
void SetWindowReport(desktop::Handle window, const std::string& text);
void AddSolveButton(desktop::Handle window, const std::string& label);
bool IsEscapePressed();
// Whether the window procedure is running (a run or its count-down, which
// read messages while they go on).
bool ProcedureRuns();
// Stops what runs as a press of Esc in the window would.
void StopAsEscapeDoes();

// Queues a message for the main window's procedure.
void PostToWindow(desktop::WindowMessage message);

bool PumpOneMessage();
void DispatchPendingMessages();
void PostQuit(int32_t exitCode);

}  // namespace gnome
