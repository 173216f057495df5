// The portal's monitor streams received over PipeWire, each picture made
// into 24-bit rows and kept in a FrameStore; the pointer's place from the
// cursor metadata the streams carry beside the pictures.
#pragma once

#include <memory>
#include <vector>

#include "platform/gnome/frame_store.h"
#include "platform/gnome/portal_session.h"

namespace gnome {

class PipeWireFrames {
 public:
  explicit PipeWireFrames(FrameStore& store);
  ~PipeWireFrames();  // stops the streams and the thread before the store goes
  PipeWireFrames(const PipeWireFrames&) = delete;
  PipeWireFrames& operator=(const PipeWireFrames&) = delete;

  // Connects through `fd` (the portal's PipeWire remote, taken over) to
  // every stream, in the store's order; false when PipeWire cannot be
  // reached.
  bool Start(int fd, const std::vector<PortalStream>& streams);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace gnome
