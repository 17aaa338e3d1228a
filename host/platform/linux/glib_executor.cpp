/*
 * Runs work either on a bounded pool of threads or on the thread of GLib's default main context.
 * Each piece of work is moved to the heap to pass through GLib's untyped pointers, and freed once
 * by whoever ends it: run_work() on the pool, drop_work() on the loop. The loop is started by
 * run_event_loop() and ended by quit_event_loop(), which share the loop and its exit code.
 */
#include "platform/linux/glib_executor.h"

#include "platform/event_loop.h"

namespace qs::platform {

using Work = std::function<void()>;

namespace {

void run_work(gpointer data, gpointer) {
  std::unique_ptr<Work> work(static_cast<Work*>(data));
  (*work)();
}

gboolean run_once(gpointer data) {
  (*static_cast<Work*>(data))();
  // Removing the source makes GLib call drop_work(), so the work is not freed here.
  return G_SOURCE_REMOVE;
}

void drop_work(gpointer data) { delete static_cast<Work*>(data); }

}  // namespace

std::expected<GlibExecutor, std::string> GlibExecutor::create() {
  GError* error = nullptr;
  // Work beyond the bound waits in the pool's queue, in order, for a thread to come free.
  GThreadPool* pool = g_thread_pool_new(run_work, nullptr, kMaxWorkers, FALSE, &error);
  if (pool == nullptr) {
    g_clear_error(&error);
    return std::unexpected("failed to spawn thread");
  }
  return GlibExecutor(pool);
}

// The two FALSE arguments let work already queued still run, and return without waiting for it.
void GlibExecutor::FreePool::operator()(GThreadPool* pool) const { g_thread_pool_free(pool, FALSE, FALSE); }

void GlibExecutor::run_on_worker(Work work) {
  g_thread_pool_push(pool_.get(), new Work(std::move(work)), nullptr);
}

void GlibExecutor::run_on_event_loop(Work work) { platform::run_on_event_loop(std::move(work)); }

std::expected<std::unique_ptr<ipc::Executor>, std::string> make_executor() {
  auto made = GlibExecutor::create();
  if (!made) return std::unexpected(made.error());
  return std::make_unique<GlibExecutor>(std::move(*made));
}

void run_on_event_loop(Work work) {
  GMainContext* context = g_main_context_default();
  // The thread running the loop owns the context and runs the work at once, before this call
  // returns. Other threads queue it.
  if (g_main_context_is_owner(context)) {
    work();
    return;
  }
  GSource* source = g_idle_source_new();
  // An idle source starts at a lower priority, where a busy loop could keep the work waiting.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, run_once, new Work(std::move(work)), drop_work);
  g_source_attach(source, context);
  // The context holds its own reference from the attach on, so the source lives until it has run
  // or is destroyed.
  g_source_unref(source);
}

// Goes through the loop even with a delay of zero, so the work does not run inside this call.
void run_on_event_loop_after(std::chrono::milliseconds delay, Work work) {
  GSource* source = g_timeout_source_new(static_cast<guint>(delay.count()));
  g_source_set_callback(source, run_once, new Work(std::move(work)), drop_work);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

namespace {

GMainLoop* main_loop = nullptr;
int main_loop_code = 0;

}  // namespace

int run_event_loop() {
  main_loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(main_loop);
  return main_loop_code;
}

void quit_event_loop(int code) {
  // Setting the code on the loop's thread puts it in place before the loop ends and
  // run_event_loop() reads it.
  run_on_event_loop([code] {
    main_loop_code = code;
    if (main_loop != nullptr) g_main_loop_quit(main_loop);
  });
}

}  // namespace qs::platform
