#include "platform/gnome/gnome_session.h"


#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/gnome/frame_store.h"
#include "platform/gnome/pipewire_frames.h"
#include "platform/gnome/portal_session.h"

namespace gnome {
namespace {

using std::chrono::milliseconds;

// How long the user has for the sharing dialog.
constexpr std::chrono::seconds kDialogBound{120};
// The first picture of every monitor, after the user said yes.
constexpr milliseconds kFirstPictureBound{5000};
// A picture newer than the last input, or the compositor's word that the
// pointer moved and nothing else changed; after a press on a still picture
// it sends neither, and the wait ends at this bound.
constexpr milliseconds kFreshPictureBound{250};
// The compositor may drop a press that follows a move too closely.
constexpr milliseconds kMoveToPressGap{30};
// The pointer's place from the streams counts once it is this much newer
// than the program's own last move (older ones may show the move unmade).
constexpr int64_t kCursorSettleNs = 150'000'000;

struct Session {
  Sharing sharing = Sharing::PortalMissing;
  PortalSession portal;
  std::unique_ptr<FrameStore> frames;
  std::unique_ptr<PipeWireFrames> pipewire;  // stopped before `frames` goes
  desktop::Point putAt{};
  int64_t putNs = 0;  // when the program last moved the pointer
  bool opened = false;

  ~Session() { pipewire.reset(); }
};

Session& TheSession() {
  static Session session;
  return session;
}

int64_t Now() { return desktop::ReadPerformanceCounter(); }

std::filesystem::path RestoreTokenFile() {
  const std::filesystem::path folder = desktop::UserStateFolder();
  return folder.empty() ? folder : folder / "portal-restore-token";
}

std::string ReadRestoreToken() {
  std::ifstream file(RestoreTokenFile());
  std::string token;
  std::getline(file, token);
  return token;
}

void KeepRestoreToken(const std::string& token) {
  const std::filesystem::path file = RestoreTokenFile();
  if (token.empty() || file.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream(file) << token << '\n';
}

Sharing StartFrames(Session& session) {
  std::vector<StreamPlace> places;
  for (const PortalStream& stream : session.portal.Streams())
    places.push_back(stream.place);
  session.frames = std::make_unique<FrameStore>(std::move(places));
  const int fd = session.portal.OpenPipeWireRemote();
  if (fd < 0) return Sharing::NoPipeWire;
  session.pipewire = std::make_unique<PipeWireFrames>(*session.frames);
  if (!session.pipewire->Start(fd, session.portal.Streams()))
    return Sharing::NoPipeWire;
  if (!session.frames->WaitForEveryPicture(kFirstPictureBound))
    return session.frames->Ended() ? Sharing::Ended : Sharing::NoPipeWire;
  return Sharing::Granted;
}

// The stream showing desktop point (x, y); the first when none does.
const PortalStream* StreamAt(int32_t x, int32_t y) {
  const auto& streams = TheSession().portal.Streams();
  for (const PortalStream& stream : streams) {
    const StreamPlace& p = stream.place;
    if (x >= p.x && y >= p.y && x < p.x + p.width && y < p.y + p.height)
      return &stream;
  }
  return streams.empty() ? nullptr : &streams.front();
}

bool Granted() { return CurrentSharing() == Sharing::Granted; }

}  // namespace

Sharing OpenSharing() {
  Session& session = TheSession();
  if (session.opened) return session.sharing;
  session.opened = true;
  session.sharing = session.portal.Open(kDialogBound, ReadRestoreToken());
  if (session.sharing == Sharing::Granted) {
    KeepRestoreToken(session.portal.RestoreToken());
    session.sharing = StartFrames(session);
  }
  return session.sharing;
}

Sharing CurrentSharing() {
  Session& session = TheSession();
  if (session.sharing == Sharing::Granted && session.frames->Ended())
    session.sharing = Sharing::Ended;
  return session.sharing;
}

desktop::ScreenRect GetScreenRect() {
  const Session& session = TheSession();
  return session.frames ? DesktopExtent(session.frames->Places())
                        : desktop::ScreenRect{0, 0, 0, 0};
}

bool CopyScreenRect(const desktop::PixelTarget& target, int32_t dstX,
                    int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                    int32_t srcY) {
  if (!Granted()) return false;
  FrameStore& frames = *TheSession().frames;
  if (frames.WaitForFrameAfterInput(kFreshPictureBound) == FrameWait::Ended)
    return false;
  return frames.Copy(target, dstX, dstY, width, height, srcX, srcY);
}

desktop::Point GetCursor() {
  const Session& session = TheSession();
  if (session.frames) {
    const int64_t settled = session.putNs == 0 ? 0 : session.putNs + kCursorSettleNs;
    if (auto shown = session.frames->CursorShownAfter(settled)) return *shown;
  }
  return session.putAt;
}

void SetCursor(int32_t x, int32_t y) {
  Session& session = TheSession();
  const PortalStream* stream = StreamAt(x, y);
  if (!Granted() || stream == nullptr) return;
  session.portal.MovePointer(stream->nodeId, x - stream->place.x,
                             y - stream->place.y);
  session.putAt = {x, y};
  session.putNs = Now();
  session.frames->NoteInput(session.putNs);
}

void PressLeft() {
  Session& session = TheSession();
  if (!Granted()) return;
  const int64_t sinceMove = Now() - session.putNs;
  const int64_t gapNs = std::chrono::nanoseconds(kMoveToPressGap).count();
  if (sinceMove < gapNs)
    std::this_thread::sleep_for(std::chrono::nanoseconds(gapNs - sinceMove));
  session.portal.SetLeftButton(true);
  session.frames->NoteInput(Now());
}

// Sent whatever the sharing's state: a button left down is worse than a
// call the portal refuses.
void ReleaseLeft() {
  Session& session = TheSession();
  session.portal.SetLeftButton(false);
  if (session.frames) session.frames->NoteInput(Now());
}

}  // namespace gnome
