// How the desktop's screen sharing went: what the back end tells the user
// when it cannot read the screen or move the pointer.
#pragma once

#include <cstdint>
#include <string>

namespace gnome {

enum class Sharing {
  Granted,         // frames flow and the pointer may be moved
  Refused,         // the user cancelled the sharing dialog
  PointerRefused,  // shared, but without remote interaction
  PortalMissing,   // no desktop portal, or one without remote desktop
  PortalFailed,    // the portal answered with an error
  NoPipeWire,      // the frames' service cannot be reached
  Ended,           // the sharing stopped while the solver ran
  NotAnswered,     // nobody answered the dialog in time
};

// The portal's Response codes: 0 done, 1 cancelled by the user, 2 (or any
// other) ended some other way.
Sharing SharingForResponse(uint32_t code);

// A Start answer that grants no pointer leaves the program blind-handed.
// `devices` is the portal's device mask (1 keyboard, 2 pointer, 4 touch).
Sharing SharingForDevices(uint32_t devices);

// The title a run shows when the screen cannot be read for this reason
// ("solver: screen sharing refused"); empty for Granted.
std::string SharingTitle(Sharing sharing);
// The report inside the window for that title: a headline, then a line of
// what to do.
std::string SharingReport(Sharing sharing);

}  // namespace gnome
