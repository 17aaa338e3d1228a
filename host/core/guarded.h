#pragma once

#include <expected>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

namespace qs {

// Text a poisoned lock reads as, end to end.
inline constexpr const char* kLockError = "lock";

enum class TryLockFailure { busy, poisoned };

// A value behind its own mutex. A holder that unwinds by exception poisons it for
// good: the data stays as that holder left it and every later access fails.
template <class T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T initial) : value_(std::move(initial)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  // Runs f on the value with the lock held; "lock" when poisoned.
  template <class F>
  auto with(F&& f) -> std::expected<std::invoke_result_t<F, T&>, std::string> {
    std::unique_lock lock(mutex_);
    if (poisoned_) return std::unexpected(std::string(kLockError));
    return run<std::string>(std::forward<F>(f));
  }

  // Like with(), but gives up at once when another holder has the lock.
  template <class F>
  auto try_with(F&& f) -> std::expected<std::invoke_result_t<F, T&>, TryLockFailure> {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return std::unexpected(TryLockFailure::busy);
    if (poisoned_) return std::unexpected(TryLockFailure::poisoned);
    return run<TryLockFailure>(std::forward<F>(f));
  }

  // A copy of the value, or "lock".
  std::expected<T, std::string> copy() {
    return with([](T& v) { return v; });
  }

 private:
  template <class E, class F>
  auto run(F&& f) -> std::expected<std::invoke_result_t<F, T&>, E> {
    struct PoisonOnUnwind {
      bool& flag;
      int uncaught = std::uncaught_exceptions();
      ~PoisonOnUnwind() {
        if (std::uncaught_exceptions() > uncaught) flag = true;
      }
    } guard{poisoned_};
    if constexpr (std::is_void_v<std::invoke_result_t<F, T&>>) {
      std::forward<F>(f)(value_);
      return {};
    } else {
      return std::forward<F>(f)(value_);
    }
  }

  std::mutex mutex_;
  bool poisoned_ = false;
  T value_{};
};

}  // namespace qs
