#include "platform/gnome/sharing_outcome.h"

namespace gnome {
namespace {

struct SharingWords {
  const char* title;
  const char* report;
};

SharingWords WordsFor(Sharing sharing) {
  switch (sharing) {
    case Sharing::Granted:
      break;
    case Sharing::Refused:
      return {"solver: screen sharing refused",
              "Screen sharing refused\nThe sharing dialog was cancelled; "
              "start the solver again to be asked again"};
    case Sharing::PointerRefused:
      return {"solver: remote interaction refused",
              "Remote interaction refused\nShared without \"Allow remote "
              "interaction\"; start the solver again and switch it on"};
    case Sharing::PortalMissing:
      return {"solver: no screen sharing portal",
              "No screen sharing portal\nInstall xdg-desktop-portal-gnome, "
              "then start the solver again"};
    case Sharing::PortalFailed:
      return {"solver: screen sharing failed",
              "Screen sharing failed\nThe desktop portal answered with an "
              "error; nothing was moved"};
    case Sharing::NoPipeWire:
      return {"solver: no pipewire",
              "No PipeWire\nThe screen's frames cannot be received; start "
              "PipeWire, then the solver again"};
    case Sharing::Ended:
      return {"solver: screen sharing stopped",
              "Screen sharing stopped\nThe desktop ended the sharing; start "
              "the solver again"};
    case Sharing::NotAnswered:
      return {"solver: screen sharing not answered",
              "Screen sharing not answered\nThe sharing dialog got no answer; "
              "start the solver again"};
  }
  return {"", ""};
}

}  // namespace

Sharing SharingForResponse(uint32_t code) {
  switch (code) {
    case 0:
      return Sharing::Granted;
    case 1:
      return Sharing::Refused;
    default:
      return Sharing::PortalFailed;
  }
}

Sharing SharingForDevices(uint32_t devices) {
  constexpr uint32_t kPointer = 2;
  return (devices & kPointer) != 0 ? Sharing::Granted
                                   : Sharing::PointerRefused;
}

std::string SharingTitle(Sharing sharing) { return WordsFor(sharing).title; }

std::string SharingReport(Sharing sharing) { return WordsFor(sharing).report; }

}  // namespace gnome
