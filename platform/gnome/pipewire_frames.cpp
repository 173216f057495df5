#include "platform/gnome/pipewire_frames.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>

#include <cstring>
#include <mutex>

#include "platform/desktop.h"
#include "platform/gnome/pixel_rows.h"

namespace gnome {
namespace {

// Room for the pointer's picture in the cursor metadata, as a range the
// compositor's own size falls in; only the pointer's place is used, but
// the compositor sends none to a stream that leaves no room.
constexpr int32_t CursorMetaSize(int32_t side) {
  return static_cast<int32_t>(sizeof(spa_meta_cursor) +
                              sizeof(spa_meta_bitmap)) +
         side * side * 4;
}

ChannelOffsets OffsetsFor(spa_video_format format) {
  switch (format) {
    case SPA_VIDEO_FORMAT_RGBx:
    case SPA_VIDEO_FORMAT_RGBA:
      return {2, 1, 0};
    case SPA_VIDEO_FORMAT_xRGB:
    case SPA_VIDEO_FORMAT_ARGB:
      return {3, 2, 1};
    case SPA_VIDEO_FORMAT_xBGR:
    case SPA_VIDEO_FORMAT_ABGR:
      return {1, 2, 3};
    default:  // BGRx, BGRA
      return {0, 1, 2};
  }
}

}  // namespace

struct MonitorStream {
  PipeWireFrames::State* owner = nullptr;
  size_t index = 0;
  pw_stream* stream = nullptr;
  spa_hook listener{};
  spa_video_info_raw format{};
  bool started = false;  // streamed once: a later disconnection is an end
};

struct PipeWireFrames::State {
  FrameStore& store;
  pw_thread_loop* loop = nullptr;
  pw_context* context = nullptr;
  pw_core* core = nullptr;
  spa_hook coreListener{};
  std::vector<std::unique_ptr<MonitorStream>> streams;

  explicit State(FrameStore& frames) : store(frames) {}
};

namespace {

void OnStateChanged(void* data, pw_stream_state, pw_stream_state state,
                    const char*) {
  MonitorStream& monitor = *static_cast<MonitorStream*>(data);
  if (state == PW_STREAM_STATE_STREAMING) monitor.started = true;
  if (state == PW_STREAM_STATE_ERROR ||
      (state == PW_STREAM_STATE_UNCONNECTED && monitor.started))
    monitor.owner->store.End(monitor.index);
}

// Once the format is agreed: buffers in ordinary memory (no GPU here),
// and room for the cursor metadata.
void OnParamChanged(void* data, uint32_t id, const spa_pod* param) {
  MonitorStream& monitor = *static_cast<MonitorStream*>(data);
  if (param == nullptr || id != SPA_PARAM_Format) return;
  if (spa_format_video_raw_parse(param, &monitor.format) < 0) return;
  uint8_t buffer[1024];
  spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
  const spa_pod* params[2];
  params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers,
      SPA_PARAM_BUFFERS_dataType,
      SPA_POD_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
  params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
      SPA_POD_Id(SPA_META_Cursor), SPA_PARAM_META_size,
      SPA_POD_CHOICE_RANGE_Int(CursorMetaSize(64), CursorMetaSize(1),
                               CursorMetaSize(1024))));
  pw_stream_update_params(monitor.stream, params, 2);
}

void NoteCursor(MonitorStream& monitor, spa_buffer* buffer, Nanoseconds now) {
  auto* cursor = static_cast<spa_meta_cursor*>(
      spa_buffer_find_meta_data(buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)));
  if (cursor != nullptr && spa_meta_cursor_is_valid(cursor))
    monitor.owner->store.NoteCursor(monitor.index, cursor->position.x,
                                    cursor->position.y, now);
}

void NotePicture(MonitorStream& monitor, spa_buffer* buffer, Nanoseconds now) {
  if (buffer->n_datas < 1) return;
  const spa_data& data = buffer->datas[0];
  if (data.data == nullptr || data.chunk == nullptr || data.chunk->size == 0 ||
      (data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) != 0) {
    monitor.owner->store.NoteCompositorCaughtUp(now);
    return;  // a buffer that only moves the pointer
  }
  const int32_t width = static_cast<int32_t>(monitor.format.size.width);
  const int32_t height = static_cast<int32_t>(monitor.format.size.height);
  const int32_t stride = data.chunk->stride > 0 ? data.chunk->stride : 4 * width;
  const uint32_t offset = std::min(data.chunk->offset, data.maxsize);
  std::vector<uint8_t> rows =
      ToBgrRows({static_cast<const uint8_t*>(data.data) + offset,
                 data.maxsize - offset, width, height, stride},
                OffsetsFor(monitor.format.format));
  if (!rows.empty())
    monitor.owner->store.Deliver(monitor.index, width, height, std::move(rows),
                                 now);
}

void OnProcess(void* data) {
  MonitorStream& monitor = *static_cast<MonitorStream*>(data);
  pw_buffer* newest = nullptr;
  // Only the newest picture matters: older ones queued meanwhile go back.
  while (pw_buffer* next = pw_stream_dequeue_buffer(monitor.stream)) {
    if (newest != nullptr) pw_stream_queue_buffer(monitor.stream, newest);
    newest = next;
  }
  if (newest == nullptr) return;
  const Nanoseconds now = desktop::ReadPerformanceCounter();
  NoteCursor(monitor, newest->buffer, now);
  NotePicture(monitor, newest->buffer, now);
  pw_stream_queue_buffer(monitor.stream, newest);
}

const pw_stream_events kStreamEvents = [] {
  pw_stream_events events{};
  events.version = PW_VERSION_STREAM_EVENTS;
  events.state_changed = OnStateChanged;
  events.param_changed = OnParamChanged;
  events.process = OnProcess;
  return events;
}();

void OnCoreError(void* data, uint32_t id, int, int, const char*) {
  auto& state = *static_cast<PipeWireFrames::State*>(data);
  if (id != PW_ID_CORE) return;
  for (size_t i = 0; i < state.streams.size(); ++i) state.store.End(i);
}

const pw_core_events kCoreEvents = [] {
  pw_core_events events{};
  events.version = PW_VERSION_CORE_EVENTS;
  events.error = OnCoreError;
  return events;
}();

// The raw formats a compositor offers in shared memory, any size.
const spa_pod* FormatChoice(spa_pod_builder& builder) {
  const spa_rectangle size{1920, 1080}, smallest{1, 1}, largest{16384, 16384};
  const spa_fraction rate{30, 1}, slowest{0, 1}, fastest{240, 1};
  return static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat,
      SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
      SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
      SPA_FORMAT_VIDEO_format,
      SPA_POD_CHOICE_ENUM_Id(9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx,
                             SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx,
                             SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_xRGB,
                             SPA_VIDEO_FORMAT_ARGB, SPA_VIDEO_FORMAT_xBGR,
                             SPA_VIDEO_FORMAT_ABGR),
      SPA_FORMAT_VIDEO_size,
      SPA_POD_CHOICE_RANGE_Rectangle(&size, &smallest, &largest),
      SPA_FORMAT_VIDEO_framerate,
      SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest)));
}

bool ConnectStream(PipeWireFrames::State& state, MonitorStream& monitor,
                   uint32_t nodeId) {
  monitor.stream = pw_stream_new(
      state.core, "karvento-solver",
      pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                        "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
  if (monitor.stream == nullptr) return false;
  pw_stream_add_listener(monitor.stream, &monitor.listener, &kStreamEvents,
                         &monitor);
  uint8_t buffer[1024];
  spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
  const spa_pod* params[1] = {FormatChoice(builder)};
  return pw_stream_connect(
             monitor.stream, PW_DIRECTION_INPUT, nodeId,
             static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT |
                                          PW_STREAM_FLAG_MAP_BUFFERS),
             params, 1) >= 0;
}

}  // namespace

PipeWireFrames::PipeWireFrames(FrameStore& store)
    : state_(std::make_unique<State>(store)) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { pw_init(nullptr, nullptr); });
}

PipeWireFrames::~PipeWireFrames() {
  if (state_->loop == nullptr) return;
  pw_thread_loop_stop(state_->loop);
  for (auto& monitor : state_->streams)
    if (monitor->stream != nullptr) pw_stream_destroy(monitor->stream);
  if (state_->core != nullptr) pw_core_disconnect(state_->core);
  if (state_->context != nullptr) pw_context_destroy(state_->context);
  pw_thread_loop_destroy(state_->loop);
}

bool PipeWireFrames::Start(int fd, const std::vector<PortalStream>& streams) {
  State& state = *state_;
  state.loop = pw_thread_loop_new("karvento-frames", nullptr);
  if (state.loop == nullptr) return false;
  state.context =
      pw_context_new(pw_thread_loop_get_loop(state.loop), nullptr, 0);
  if (state.context == nullptr || pw_thread_loop_start(state.loop) < 0)
    return false;
  pw_thread_loop_lock(state.loop);
  state.core = pw_context_connect_fd(state.context, fd, nullptr, 0);
  bool connected = state.core != nullptr;
  if (connected) {
    pw_core_add_listener(state.core, &state.coreListener, &kCoreEvents, &state);
    for (size_t i = 0; i < streams.size() && connected; ++i) {
      state.streams.push_back(std::make_unique<MonitorStream>());
      MonitorStream& monitor = *state.streams.back();
      monitor.owner = &state;
      monitor.index = i;
      connected = ConnectStream(state, monitor, streams[i].nodeId);
    }
  }
  pw_thread_loop_unlock(state.loop);
  return connected;
}

}  // namespace gnome
