#include "platform/gnome/portal_session.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace gnome {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr uint32_t kPointerDevice = 2;
constexpr uint32_t kMonitorSource = 1;
constexpr uint32_t kCursorAsMetadata = 4;  // the pointer beside, not in, the picture
constexpr uint32_t kPersistUntilRevoked = 2;
constexpr int32_t kLeftButton = 0x110;  // the kernel's BTN_LEFT
constexpr int kCallTimeoutMs = 5000;

struct VariantDeleter {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantDeleter>;

struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() { g_clear_error(&error); }
};

Variant Call(GDBusConnection* bus, const char* interface, const char* method,
             GVariant* parameters) {
  ErrorHolder error;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, kPortal, kPortalPath, interface, method, parameters, nullptr,
      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error.error);
  return Variant(reply);
}

// A uint32 property of one of the portal's interfaces; 0 when it has none.
uint32_t PortalProperty(GDBusConnection* bus, const char* interface,
                        const char* name) {
  Variant reply = Call(bus, "org.freedesktop.DBus.Properties", "Get",
                       g_variant_new("(ss)", interface, name));
  if (!reply) return 0;
  GVariant* boxed = nullptr;
  g_variant_get(reply.get(), "(v)", &boxed);
  Variant value(boxed);
  return g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32)
             ? g_variant_get_uint32(value.get())
             : 0;
}

uint32_t InterfaceVersion(GDBusConnection* bus, const char* interface) {
  return PortalProperty(bus, interface, "version");
}

GDBusConnection* SessionBus() {
  ErrorHolder error;
  return g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error.error);
}

// The answer to one portal request, which comes as a Response signal on an
// object whose path the caller can know beforehand.
struct Answer {
  bool arrived = false;
  uint32_t code = 2;
  Variant results;
};

void OnResponse(GDBusConnection*, const char*, const char*, const char*,
                const char*, GVariant* parameters, gpointer data) {
  Answer& answer = *static_cast<Answer*>(data);
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &answer.code, &results);
  answer.results.reset(results);
  answer.arrived = true;
}

std::string RequestPath(GDBusConnection* bus, const std::string& token) {
  std::string sender = g_dbus_connection_get_unique_name(bus) + 1;
  std::replace(sender.begin(), sender.end(), '.', '_');
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

std::string NextToken() {
  static int counter = 0;
  return "karvento" + std::to_string(++counter);
}

// Sends one request (its options get the handle token) and waits, at most
// `bound`, for its answer; a request left unanswered is closed, so that no
// dialog stays up for nobody.
Answer Request(GDBusConnection* bus, const char* interface,
               const char* method,
               const std::function<GVariant*(GVariantBuilder&)>& parameters,
               std::chrono::milliseconds bound) {
  const std::string token = NextToken();
  const std::string path = RequestPath(bus, token);
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  Answer answer;
  const guint subscription = g_dbus_connection_signal_subscribe(
      bus, kPortal, kRequest, "Response", path.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NO_MATCH_RULE, OnResponse, &answer, nullptr);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token",
                        g_variant_new_string(token.c_str()));
  const bool sent = Call(bus, interface, method, parameters(options)) != nullptr;
  bool timedOut = false;
  GSource* timeout = g_timeout_source_new(static_cast<guint>(bound.count()));
  g_source_set_callback(
      timeout,
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut, nullptr);
  g_source_attach(timeout, context);
  while (sent && !answer.arrived && !timedOut)
    g_main_context_iteration(context, TRUE);
  g_source_destroy(timeout);
  g_source_unref(timeout);
  g_dbus_connection_signal_unsubscribe(bus, subscription);
  if (sent && !answer.arrived)
    g_dbus_connection_call_sync(bus, kPortal, path.c_str(), kRequest, "Close",
                                nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                kCallTimeoutMs, nullptr, nullptr);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  if (!sent) answer.code = 2;
  return answer;
}

bool Yes(const Answer& answer) { return answer.arrived && answer.code == 0; }

// What an answer other than yes means: none came in time (`silence`), or
// the user or the portal said no.
Sharing NotGranted(const Answer& answer, Sharing silence) {
  return answer.arrived ? SharingForResponse(answer.code) : silence;
}

std::vector<PortalStream> StreamsOf(GVariant* results) {
  std::vector<PortalStream> streams;
  GVariant* list =
      g_variant_lookup_value(results, "streams", G_VARIANT_TYPE("a(ua{sv})"));
  if (list == nullptr) return streams;
  GVariantIter iter;
  g_variant_iter_init(&iter, list);
  uint32_t node = 0;
  GVariant* properties = nullptr;
  while (g_variant_iter_next(&iter, "(u@a{sv})", &node, &properties)) {
    PortalStream stream{node, {0, 0, 0, 0}};
    g_variant_lookup(properties, "position", "(ii)", &stream.place.x,
                     &stream.place.y);
    g_variant_lookup(properties, "size", "(ii)", &stream.place.width,
                     &stream.place.height);
    g_variant_unref(properties);
    streams.push_back(stream);
  }
  g_variant_unref(list);
  return streams;
}

}  // namespace

PortalSession::~PortalSession() {
  if (bus_ == nullptr) return;
  if (!sessionPath_.empty())
    g_dbus_connection_call_sync(bus_, kPortal, sessionPath_.c_str(),
                                "org.freedesktop.portal.Session", "Close",
                                nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                kCallTimeoutMs, nullptr, nullptr);
  g_object_unref(bus_);
}

bool PortalSession::Available(std::string& reason) {
  GDBusConnection* bus = SessionBus();
  if (bus == nullptr) {
    reason = "no session bus";
    return false;
  }
  const bool remote = InterfaceVersion(bus, kRemoteDesktop) >= 1;
  const bool cast = InterfaceVersion(bus, kScreenCast) >= 1;
  g_object_unref(bus);
  if (!remote || !cast)
    reason = "the desktop portal offers no remote desktop and screen cast";
  return remote && cast;
}

Sharing PortalSession::Open(std::chrono::seconds dialogBound,
                            const std::string& restoreToken) {
  bus_ = SessionBus();
  if (bus_ == nullptr) return Sharing::PortalMissing;
  const uint32_t remoteVersion = InterfaceVersion(bus_, kRemoteDesktop);
  if (remoteVersion == 0 || InterfaceVersion(bus_, kScreenCast) == 0)
    return Sharing::PortalMissing;
  constexpr std::chrono::milliseconds kQuick{kCallTimeoutMs};

  Answer created = Request(
      bus_, kRemoteDesktop, "CreateSession",
      [](GVariantBuilder& options) {
        g_variant_builder_add(&options, "{sv}", "session_handle_token",
                              g_variant_new_string("karvento"));
        return g_variant_new("(a{sv})", &options);
      },
      kQuick);
  if (!Yes(created)) return NotGranted(created, Sharing::PortalFailed);
  const char* session = nullptr;
  if (!g_variant_lookup(created.results.get(), "session_handle", "&s",
                        &session))
    return Sharing::PortalFailed;
  sessionPath_ = session;

  // Newer portals remember the consent of a remote-desktop session.
  const bool remembers = remoteVersion >= 2;
  Answer devices = Request(
      bus_, kRemoteDesktop, "SelectDevices",
      [&](GVariantBuilder& options) {
        g_variant_builder_add(&options, "{sv}", "types",
                              g_variant_new_uint32(kPointerDevice));
        if (remembers) {
          g_variant_builder_add(&options, "{sv}", "persist_mode",
                                g_variant_new_uint32(kPersistUntilRevoked));
          if (!restoreToken.empty())
            g_variant_builder_add(&options, "{sv}", "restore_token",
                                  g_variant_new_string(restoreToken.c_str()));
        }
        return g_variant_new("(oa{sv})", sessionPath_.c_str(), &options);
      },
      kQuick);
  if (!Yes(devices)) return NotGranted(devices, Sharing::PortalFailed);

  const bool metadata = (PortalProperty(bus_, kScreenCast, "AvailableCursorModes") &
                         kCursorAsMetadata) != 0;
  Answer sources = Request(
      bus_, kScreenCast, "SelectSources",
      [&](GVariantBuilder& options) {
        g_variant_builder_add(&options, "{sv}", "types",
                              g_variant_new_uint32(kMonitorSource));
        g_variant_builder_add(&options, "{sv}", "multiple",
                              g_variant_new_boolean(TRUE));
        if (metadata)
          g_variant_builder_add(&options, "{sv}", "cursor_mode",
                                g_variant_new_uint32(kCursorAsMetadata));
        return g_variant_new("(oa{sv})", sessionPath_.c_str(), &options);
      },
      kQuick);
  if (!Yes(sources)) return NotGranted(sources, Sharing::PortalFailed);

  Answer started = Request(
      bus_, kRemoteDesktop, "Start",
      [&](GVariantBuilder& options) {
        return g_variant_new("(osa{sv})", sessionPath_.c_str(), "", &options);
      },
      dialogBound);
  if (!Yes(started)) return NotGranted(started, Sharing::NotAnswered);
  uint32_t granted = 0;
  g_variant_lookup(started.results.get(), "devices", "u", &granted);
  const char* token = nullptr;
  if (g_variant_lookup(started.results.get(), "restore_token", "&s", &token))
    restoreToken_ = token;
  streams_ = StreamsOf(started.results.get());
  if (streams_.empty()) return Sharing::PortalFailed;
  return SharingForDevices(granted);
}

int PortalSession::OpenPipeWireRemote() {
  if (bus_ == nullptr || sessionPath_.empty()) return -1;
  GUnixFDList* fds = nullptr;
  ErrorHolder error;
  GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
      bus_, kPortal, kPortalPath, kScreenCast, "OpenPipeWireRemote",
      g_variant_new("(oa{sv})", sessionPath_.c_str(), nullptr),
      G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr,
      &fds, nullptr, &error.error);
  if (reply == nullptr) return -1;
  int32_t index = -1;
  g_variant_get(reply, "(h)", &index);
  g_variant_unref(reply);
  const int fd = fds == nullptr ? -1 : g_unix_fd_list_get(fds, index, nullptr);
  if (fds != nullptr) g_object_unref(fds);
  return fd;
}

bool PortalSession::MovePointer(uint32_t nodeId, double x, double y) {
  if (bus_ == nullptr || sessionPath_.empty()) return false;
  return Call(bus_, kRemoteDesktop, "NotifyPointerMotionAbsolute",
              g_variant_new("(oa{sv}udd)", sessionPath_.c_str(), nullptr,
                            nodeId, x, y)) != nullptr;
}

bool PortalSession::SetLeftButton(bool pressed) {
  if (bus_ == nullptr || sessionPath_.empty()) return false;
  return Call(bus_, kRemoteDesktop, "NotifyPointerButton",
              g_variant_new("(oa{sv}iu)", sessionPath_.c_str(), nullptr,
                            kLeftButton, pressed ? 1u : 0u)) != nullptr;
}

}  // namespace gnome
