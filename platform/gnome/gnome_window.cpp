#include "platform/gnome/gnome_window.h"

#include <gtk/gtk.h>

#include <deque>
#include <map>
#include <memory>

namespace gnome {
namespace {

// Main thread only, as every window call is.
struct WindowState {
  GtkWidget* window = nullptr;
  GtkWidget* report = nullptr;
  GtkWidget* box = nullptr;
  desktop::WindowProcedure procedure = nullptr;
  bool escapeHeld = false;
  int64_t escapePressedUs = 0;  // g_get_monotonic_time of the last press
};

// Key events are read between the run's checks, so a short tap may come
// and go in one go: a press counts for a while, but not for the next run.
constexpr int64_t kEscapeCountsUs = 500'000;

std::map<std::string, desktop::WindowProcedure> classes;
WindowState state;
std::deque<desktop::WindowMessage> queued;
bool quitPosted = false;
int delivering = 0;  // the procedure runs (a run, a count-down) when above 0

desktop::Handle HandleOf(GtkWidget* window) {
  return reinterpret_cast<desktop::Handle>(window);
}

bool IsOurs(desktop::Handle window) {
  return window != 0 && window == HandleOf(state.window);
}

std::string Markup(const std::string& text) {
  const size_t end = text.find('\n');
  std::unique_ptr<char, decltype(&g_free)> headline(
      g_markup_escape_text(text.substr(0, end).c_str(), -1), g_free);
  std::string markup = std::string("<span size=\"large\" weight=\"bold\">") +
                       headline.get() + "</span>";
  if (end != std::string::npos) {
    std::unique_ptr<char, decltype(&g_free)> rest(
        g_markup_escape_text(text.substr(end).c_str(), -1), g_free);
    markup += rest.get();
  }
  return markup;
}

gboolean OnKeyPressed(GtkEventControllerKey*, guint key, guint, GdkModifierType,
                      gpointer) {
  if (key != GDK_KEY_Escape) return FALSE;
  state.escapeHeld = true;
  state.escapePressedUs = g_get_monotonic_time();
  return TRUE;
}

void OnKeyReleased(GtkEventControllerKey*, guint key, guint, GdkModifierType,
                   gpointer) {
  if (key == GDK_KEY_Escape) state.escapeHeld = false;
}

gboolean OnCloseRequest(GtkWindow*, gpointer) {
  PostToWindow(desktop::WindowMessage::Destroyed);
  return TRUE;  // gone once the procedure has heard of it
}

void OnSolveClicked(GtkButton*, gpointer) {
  PostToWindow(desktop::WindowMessage::SolveClicked);
}

void Deliver() {
  while (!queued.empty()) {
    const desktop::WindowMessage message = queued.front();
    queued.pop_front();
    const desktop::Handle window = HandleOf(state.window);
    const desktop::WindowProcedure procedure = state.procedure;
    if (message == desktop::WindowMessage::Destroyed && state.window) {
      gtk_window_destroy(GTK_WINDOW(state.window));
      state = WindowState{};
    }
    ++delivering;
    if (procedure != nullptr) procedure(window, message, 0);
    --delivering;
  }
}

}  // namespace

bool StartGtk() { return gtk_init_check(); }

void RegisterWindowClass(const desktop::WindowClass& windowClass) {
  if (windowClass.name != nullptr)
    classes[windowClass.name] = windowClass.procedure;
}

void UnregisterWindowClass(const char* className) {
  if (className != nullptr) classes.erase(className);
}

desktop::Handle CreateMainWindow(const char* className, const char* title) {
  const auto found = classes.find(className == nullptr ? "" : className);
  if (found == classes.end() || state.window != nullptr) return 0;
  state.procedure = found->second;
  state.window = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(state.window), title);
  gtk_window_set_resizable(GTK_WINDOW(state.window), FALSE);
  state.box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  gtk_widget_set_margin_start(state.box, 8);
  gtk_widget_set_margin_end(state.box, 8);
  gtk_widget_set_margin_top(state.box, 6);
  gtk_widget_set_margin_bottom(state.box, 8);
  state.report = gtk_label_new("");
  gtk_label_set_wrap(GTK_LABEL(state.report), TRUE);
  gtk_label_set_xalign(GTK_LABEL(state.report), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(state.report), 0.0f);
  gtk_widget_set_vexpand(state.report, TRUE);
  gtk_box_append(GTK_BOX(state.box), state.report);
  gtk_window_set_child(GTK_WINDOW(state.window), state.box);
  GtkEventController* keys = gtk_event_controller_key_new();
  // Before the focused button sees it: Esc is the window's, whatever has
  // the focus.
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(OnKeyPressed), nullptr);
  g_signal_connect(keys, "key-released", G_CALLBACK(OnKeyReleased), nullptr);
  gtk_widget_add_controller(state.window, keys);
  g_signal_connect(state.window, "close-request", G_CALLBACK(OnCloseRequest),
                   nullptr);
  return HandleOf(state.window);
}

// GNOME places a new window itself and keeps no client on top: the size
// is kept, the place and the staying on top are the user's.
void PlaceWindowOnTop(desktop::Handle window, int32_t, int32_t, int32_t width,
                      int32_t height) {
  if (!IsOurs(window)) return;
  gtk_window_set_default_size(GTK_WINDOW(state.window), width, height);
  gtk_window_present(GTK_WINDOW(state.window));
}

void SetWindowTitle(desktop::Handle window, const std::string& title) {
  if (IsOurs(window)) gtk_window_set_title(GTK_WINDOW(state.window), title.c_str());
}

void SetWindowReport(desktop::Handle window, const std::string& text) {
  if (IsOurs(window))
    gtk_label_set_markup(GTK_LABEL(state.report), Markup(text).c_str());
}

void AddSolveButton(desktop::Handle window, const std::string& label) {
  if (!IsOurs(window)) return;
  GtkWidget* button = gtk_button_new_with_label(label.c_str());
  gtk_widget_set_halign(button, GTK_ALIGN_END);
  g_signal_connect(button, "clicked", G_CALLBACK(OnSolveClicked), nullptr);
  gtk_box_append(GTK_BOX(state.box), button);
}

bool ProcedureRuns() { return delivering > 0; }

void StopAsEscapeDoes() { state.escapePressedUs = g_get_monotonic_time(); }

bool IsEscapePressed() {
  return state.escapeHeld || (state.escapePressedUs != 0 &&
                              g_get_monotonic_time() - state.escapePressedUs <
                                  kEscapeCountsUs);
}

void PostToWindow(desktop::WindowMessage message) {
  if (state.window != nullptr) queued.push_back(message);
}

bool PumpOneMessage() {
  if (quitPosted) return false;
  if (queued.empty()) g_main_context_iteration(nullptr, TRUE);
  Deliver();
  return !quitPosted;
}

void DispatchPendingMessages() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  Deliver();
}

void PostQuit(int32_t) { quitPosted = true; }

}  // namespace gnome
