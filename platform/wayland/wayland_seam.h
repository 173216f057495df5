// The Wayland back end's versions of the desktop calls that differ between
// Linux desktops (see platform/linux/linux_backend.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop.h"

namespace wayland {

using desktop::Handle;
using desktop::PixelTarget;
using desktop::Point;
using desktop::ScreenRect;
using desktop::WindowClass;

ScreenRect GetScreenRect();
bool CopyScreenRect(const PixelTarget& target, int32_t dstX, int32_t dstY,
                    int32_t width, int32_t height, int32_t srcX, int32_t srcY);
Point GetCursor();
void SetCursor(int32_t x, int32_t y);
void PressLeft();
void ReleaseLeft();
bool IsCtrlOrAltHeld();
bool IsEscapePressed();

void RegisterWindowClass(const WindowClass& windowClass);
void UnregisterWindowClass(const char* className);
Handle CreateMainWindow(const char* className, const char* title);
void PlaceWindowOnTop(Handle window, int32_t x, int32_t y, int32_t width,
                      int32_t height);
void SetWindowTitle(Handle window, const std::string& title);
void SetWindowReport(Handle window, const std::string& text);
void AddSolveButton(Handle window, const std::string& label);

bool PumpOneMessage();
void DispatchPendingMessages();
void PostQuit(int32_t exitCode);

}  // namespace wayland
