// A remote-desktop session of the desktop portal with a linked screen cast
// of every monitor: the user consents once, in the desktop's own dialog,
// and the session then serves every run until the program ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gnome/frame_store.h"
#include "platform/gnome/sharing_outcome.h"

using GDBusConnection = struct _GDBusConnection;

namespace gnome {

struct PortalStream {
  uint32_t nodeId;  // the PipeWire node of the monitor's frames
  StreamPlace place;
};

class PortalSession {
 public:
  PortalSession() = default;
  ~PortalSession();
  PortalSession(const PortalSession&) = delete;
  PortalSession& operator=(const PortalSession&) = delete;

  // Whether the session bus has a portal with remote desktop and screen
  // cast, without asking the user anything; why not in `reason`.
  static bool Available(std::string& reason);

  // Creates the session and asks the user (the dialog waits at most
  // `dialogBound`). `restoreToken` from an earlier start skips the dialog
  // where the portal remembers consent; the new one is in RestoreToken().
  Sharing Open(std::chrono::seconds dialogBound,
               const std::string& restoreToken);

  const std::vector<PortalStream>& Streams() const { return streams_; }
  const std::string& RestoreToken() const { return restoreToken_; }
  // The PipeWire connection of the session's streams, the caller's to
  // close; -1 when the portal gives none.
  int OpenPipeWireRemote();

  // Pointer input, in the stream's own pixels; false when the portal
  // refused it.
  bool MovePointer(uint32_t nodeId, double x, double y);
  bool SetLeftButton(bool pressed);

 private:
  GDBusConnection* bus_ = nullptr;
  std::string sessionPath_;
  std::vector<PortalStream> streams_;
  std::string restoreToken_;
};

}  // namespace gnome
