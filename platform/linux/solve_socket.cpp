#include "platform/linux/solve_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace linux_desktop {
namespace {

constexpr char kRequest[] = "solve\n";
constexpr int kLineWaitMs = 200;

// The user's own folder under /tmp, when it is theirs alone.
std::filesystem::path PrivateTemporaryFolder() {
  const std::filesystem::path folder =
      "/tmp/karvento-solver-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != getuid() || (info.st_mode & 077) != 0)
    return {};
  return folder;
}

bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.empty() || text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

// A connected socket to the solver listening at `path`, or -1.
int ConnectTo(const std::filesystem::path& path) {
  sockaddr_un address{};
  if (!FillAddress(path, address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address),
              sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    const ssize_t written = send(fd, text, size, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Reads the connection's line, waiting a little for it: a probe that only
// checks the socket answers sends nothing and asks for nothing.
bool AsksForRun(int connection) {
  std::string line;
  char buffer[16];
  while (line.size() < sizeof kRequest - 1) {
    pollfd wait{connection, POLLIN, 0};
    if (poll(&wait, 1, kLineWaitMs) <= 0) return false;
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    line.append(buffer, static_cast<size_t>(got));
  }
  return line.compare(0, sizeof kRequest - 1, kRequest) == 0;
}

}  // namespace

std::filesystem::path SolveSocketPath(const char* className,
                                      std::string_view display) {
  if (className == nullptr || display.empty()) return {};
  std::filesystem::path folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && std::filesystem::path(runtime).is_absolute())
    folder = runtime;
  else
    folder = PrivateTemporaryFolder();
  if (folder.empty()) return {};
  std::string name = std::string(className) + "." + std::string(display);
  for (char& c : name)
    if (c == '/') c = '_';
  return folder / (name + ".sock");
}

int ListenForSolveRequests(const char* className, std::string_view display) {
  const std::filesystem::path path = SolveSocketPath(className, display);
  sockaddr_un address{};
  if (!FillAddress(path, address)) return -1;
  const int probe = ConnectTo(path);
  if (probe >= 0) {  // a solver runs there already
    close(probe);
    return -1;
  }
  unlink(path.c_str());  // left by one that ended
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
          0 ||
      listen(fd, 8) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool TakeSolveRequests(int listener) {
  bool asked = false;
  for (;;) {
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR) continue;
      return asked;
    }
    asked = AsksForRun(connection) || asked;
    close(connection);
  }
}

void StopListening(int listener, const char* className,
                   std::string_view display) {
  if (listener < 0) return;
  close(listener);
  unlink(SolveSocketPath(className, display).c_str());
}

bool SendSolveRequest(const char* className) {
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* display = std::getenv(variable);
    if (display == nullptr) continue;
    const int fd = ConnectTo(SolveSocketPath(className, display));
    if (fd < 0) continue;
    const bool sent = WriteAll(fd, kRequest, sizeof kRequest - 1);
    close(fd);
    if (sent) return true;
  }
  return false;
}

}  // namespace linux_desktop
