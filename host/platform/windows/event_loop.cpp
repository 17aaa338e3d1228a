#include "platform/event_loop.h"

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/windows/message_loop.h"

namespace qs::platform {
namespace {

using Work = std::function<void()>;

constexpr UINT kRunWork = WM_APP + 1;
constexpr UINT kQuit = WM_APP + 2;
constexpr const wchar_t* kWindowClass = L"QuillsparkEventLoop";

// The hidden message-only window that carries work to the loop's thread.
std::atomic<HWND> loop_window{nullptr};
std::atomic<DWORD> loop_thread{0};
std::atomic<bool> loop_running{false};

LRESULT CALLBACK on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kRunWork) {
    std::unique_ptr<Work> work(reinterpret_cast<Work*>(lparam));
    (*work)();
    return 0;
  }
  if (message == kQuit) {
    PostQuitMessage(static_cast<int>(wparam));
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

bool make_loop_window() {
  if (loop_window.load() != nullptr) return true;
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = on_message;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kWindowClass;
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                window_class.hInstance, nullptr);
  if (window == nullptr) return false;
  loop_thread = GetCurrentThreadId();
  loop_window = window;
  return true;
}

// At most kMaxWorkers threads, started as work arrives; queued work waits in order.
class ThreadPool {
 public:
  ~ThreadPool() {
    // Queued work finishes on the pool's threads; nobody waits for it.
    {
      std::lock_guard lock(state_->mutex);
      state_->closing = true;
    }
    state_->ready.notify_all();
    for (auto& thread : threads_) thread.detach();
  }

  void push(Work work) {
    std::lock_guard lock(state_->mutex);
    state_->queue.push_back(std::move(work));
    if (state_->idle > 0 || threads_.size() >= static_cast<std::size_t>(kMaxWorkers)) {
      state_->ready.notify_one();
      return;
    }
    try {
      threads_.emplace_back([state = state_] { serve(*state); });
    } catch (const std::system_error&) {
      // The work waits for a thread of the pool to come free.
    }
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Work> queue;
    int idle = 0;
    bool closing = false;
  };

  static void serve(State& state) {
    std::unique_lock lock(state.mutex);
    for (;;) {
      ++state.idle;
      state.ready.wait(lock, [&] { return state.closing || !state.queue.empty(); });
      --state.idle;
      if (state.queue.empty()) return;
      Work work = std::move(state.queue.front());
      state.queue.pop_front();
      lock.unlock();
      work();
      lock.lock();
    }
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::vector<std::thread> threads_;
};

class MessageLoopExecutor final : public ipc::Executor {
 public:
  void run_on_worker(Work work) override { pool_.push(std::move(work)); }
  void run_on_event_loop(Work work) override { platform::run_on_event_loop(std::move(work)); }

 private:
  ThreadPool pool_;
};

}  // namespace

std::expected<std::unique_ptr<ipc::Executor>, std::string> make_executor() {
  if (!make_loop_window()) return std::unexpected(std::string("failed to spawn thread"));
  return std::make_unique<MessageLoopExecutor>();
}

void run_on_event_loop(Work work) {
  if (loop_running && GetCurrentThreadId() == loop_thread) {
    work();
    return;
  }
  auto* posted = new Work(std::move(work));
  // Before make_executor there is no loop to run it: it is dropped, as work queued for a
  // loop that never runs is.
  HWND window = loop_window.load();
  if (window == nullptr || !PostMessageW(window, kRunWork, 0, reinterpret_cast<LPARAM>(posted))) delete posted;
}

namespace {

// Timers of the loop's thread, by their id. Event loop only.
std::map<UINT_PTR, Work>& timers() {
  static std::map<UINT_PTR, Work> waiting;
  return waiting;
}

void CALLBACK on_timer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  const auto found = timers().find(id);
  if (found == timers().end()) return;
  Work work = std::move(found->second);
  timers().erase(found);
  work();
}

}  // namespace

void run_on_event_loop_after(std::chrono::milliseconds delay, Work work) {
  run_on_event_loop([delay, work = std::move(work)]() mutable {
    // A timer without a window belongs to the thread that set it: the loop's.
    const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(delay.count()), on_timer);
    if (id != 0) timers()[id] = std::move(work);
  });
}

int run_event_loop() { return run_message_loop(); }

void quit_event_loop(int code) { quit_message_loop(code); }

int run_message_loop() {
  loop_running = true;
  MSG message{};
  BOOL got = 0;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  loop_running = false;
  return got == 0 ? static_cast<int>(message.wParam) : 1;
}

void quit_message_loop(int code) {
  if (HWND window = loop_window.load()) PostMessageW(window, kQuit, static_cast<WPARAM>(code), 0);
}

}  // namespace qs::platform
