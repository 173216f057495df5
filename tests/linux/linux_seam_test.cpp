// The Linux desktops' choice of a back end, the calls passed on to it, and
// the socket that `karvento-solver --solve` speaks to.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/linux/linux_backend.h"
#include "platform/linux/solve_socket.h"

namespace {

// Two fake back ends, registered as real ones are; each opens or not as
// the test says and records what reached it.
struct FakeState {
  bool opens = true;
  int opened = 0;
  std::vector<std::string> calls;
};
FakeState fakeWayland, fakeX11;

template <FakeState& state>
bool Open(std::string& reason) {
  ++state.opened;
  if (!state.opens) reason = "not here";
  return state.opens;
}
template <FakeState& state>
desktop::ScreenRect Rect() {
  state.calls.push_back("rect");
  return {-10, 0, 30, 20};
}
template <FakeState& state>
void Move(int32_t x, int32_t y) {
  state.calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
}

// Only what the tests use; the rest stays empty, as a back end may leave it.
template <FakeState& state>
linux_desktop::Backend Fake(const char* name, int preference) {
  linux_desktop::Backend backend{};
  backend.name = name;
  backend.preference = preference;
  backend.open = Open<state>;
  backend.setCursor = Move<state>;
  return backend;
}

linux_desktop::Backend WithScreen(linux_desktop::Backend backend) {
  backend.getScreenRect = Rect<fakeX11>;
  return backend;
}

// Registered in the reverse of their preference: the choice sorts them.
const linux_desktop::Backend kFakeX11 = WithScreen(Fake<fakeX11>("x11", 100));
const linux_desktop::Backend kFakeWayland = Fake<fakeWayland>("wayland", 10);
const linux_desktop::Registration x11Registration(kFakeX11);
const linux_desktop::Registration waylandRegistration(kFakeWayland);

void Reset(bool waylandOpens, bool x11Opens) {
  fakeWayland = FakeState{waylandOpens, 0, {}};
  fakeX11 = FakeState{x11Opens, 0, {}};
}

TEST(BackendChoiceTest, ChoosesByPreferenceOrByName) {
  struct Case {
    const char* name;  // as --backend gives it, "" for none
    bool waylandOpens;
    bool x11Opens;
    const char* chosen;  // nullptr: none
    const char* reasons;
    int x11Opened;  // X11 is tried only when nothing before it opened
  } cases[] = {
      {"", true, true, "wayland", "", 0},
      {"", false, true, "x11", "wayland: not here\n", 1},
      {"", false, false, nullptr, "wayland: not here\nx11: not here\n", 1},
      {"x11", true, true, "x11", "", 1},
      {"wayland", false, true, nullptr, "wayland: not here\n", 0},
      {"gnome", true, true, nullptr, "gnome: not built into this program\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("--backend '") + c.name + "'");
    Reset(c.waylandOpens, c.x11Opens);
    std::string reasons;
    const linux_desktop::Backend* chosen =
        linux_desktop::ChooseBackend(c.name, reasons);
    if (c.chosen == nullptr) {
      EXPECT_EQ(chosen, nullptr);
    } else {
      ASSERT_NE(chosen, nullptr);
      EXPECT_STREQ(chosen->name, c.chosen);
      EXPECT_EQ(linux_desktop::ActiveBackend(), chosen);
    }
    EXPECT_EQ(reasons, c.reasons);
    EXPECT_EQ(fakeX11.opened, c.x11Opened);
  }
}

TEST(BackendChoiceTest, CallsReachTheChosenBackEndAndMissingOnesAnswerEmpty) {
  Reset(true, true);
  std::string reasons;
  ASSERT_NE(linux_desktop::ChooseBackend("wayland", reasons), nullptr);
  desktop::SetCursor(3, 4);
  // The fake Wayland has no screen: an empty answer, no crash.
  const desktop::ScreenRect none = desktop::GetScreenRect();
  EXPECT_EQ(none.width, 0);
  EXPECT_FALSE(desktop::PumpOneMessage());
  EXPECT_EQ(fakeWayland.calls, std::vector<std::string>{"move 3,4"});

  linux_desktop::UseBackend(kFakeX11);
  EXPECT_EQ(desktop::GetScreenRect().x, -10);
  desktop::SetCursor(5, 6);
  EXPECT_EQ(fakeX11.calls, (std::vector<std::string>{"rect", "move 5,6"}));
  EXPECT_EQ(fakeWayland.calls.size(), 1u);
}

// Each case has a runtime folder of its own, with a short name: a socket's
// path holds at most 107 bytes.
class SolveSocketTest : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/ks-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-test", 1);
    unsetenv("DISPLAY");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
  static constexpr const char* kClass = "KarventoSolver";
};

TEST_F(SolveSocketTest, RequestsReachTheListenerOnce) {
  EXPECT_FALSE(linux_desktop::SendSolveRequest(kClass));  // none listens
  const int listener =
      linux_desktop::ListenForSolveRequests(kClass, "wayland-test");
  ASSERT_GE(listener, 0);
  EXPECT_EQ(linux_desktop::SolveSocketPath(kClass, "wayland-test"),
            folder_ / "KarventoSolver.wayland-test.sock");
  EXPECT_FALSE(linux_desktop::TakeSolveRequests(listener));  // none yet
  EXPECT_FALSE(linux_desktop::SendSolveRequest("SomeOtherProgram"));
  ASSERT_TRUE(linux_desktop::SendSolveRequest(kClass));
  ASSERT_TRUE(linux_desktop::SendSolveRequest(kClass));
  EXPECT_TRUE(linux_desktop::TakeSolveRequests(listener));  // both at once
  EXPECT_FALSE(linux_desktop::TakeSolveRequests(listener));

  // A second solver on the same display does not take the socket over.
  EXPECT_EQ(linux_desktop::ListenForSolveRequests(kClass, "wayland-test"), -1);
  // Its probe of the socket asked for nothing.
  EXPECT_FALSE(linux_desktop::TakeSolveRequests(listener));

  linux_desktop::StopListening(listener, kClass, "wayland-test");
  EXPECT_FALSE(linux_desktop::SendSolveRequest(kClass));
  EXPECT_FALSE(std::filesystem::exists(
      linux_desktop::SolveSocketPath(kClass, "wayland-test")));
}

TEST_F(SolveSocketTest, TheX11DisplayIsAskedWhenNoWaylandOneListens) {
  setenv("DISPLAY", ":7", 1);
  const int listener = linux_desktop::ListenForSolveRequests(kClass, ":7");
  ASSERT_GE(listener, 0);
  EXPECT_TRUE(linux_desktop::SendSolveRequest(kClass));
  EXPECT_TRUE(linux_desktop::TakeSolveRequests(listener));
  linux_desktop::StopListening(listener, kClass, ":7");
}

TEST_F(SolveSocketTest, ASocketLeftByAnEndedSolverIsReplaced) {
  // A bound socket whose process closed it: connecting is refused.
  const std::filesystem::path path =
      linux_desktop::SolveSocketPath(kClass, "wayland-test");
  {
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s",
                  path.c_str());
    ASSERT_EQ(
        bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(stale);
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(linux_desktop::SendSolveRequest(kClass));
  const int listener =
      linux_desktop::ListenForSolveRequests(kClass, "wayland-test");
  ASSERT_GE(listener, 0);
  EXPECT_TRUE(linux_desktop::SendSolveRequest(kClass));
  EXPECT_TRUE(linux_desktop::TakeSolveRequests(listener));
  linux_desktop::StopListening(listener, kClass, "wayland-test");
}

TEST_F(SolveSocketTest, DisplayNamesWithSlashesStayInTheRuntimeFolder) {
  EXPECT_EQ(linux_desktop::SolveSocketPath(kClass, "/run/user/5/wayland-1"),
            folder_ / "KarventoSolver._run_user_5_wayland-1.sock");
  EXPECT_TRUE(linux_desktop::SolveSocketPath(kClass, "").empty());
}

}  // namespace
