#pragma once

#include <glib-object.h>

#include <utility>

namespace qs {

// One reference to a GObject, dropped with the holder: movable, never copied, so each
// reference the host takes is given back exactly once.
template <typename T>
class GRef {
 public:
  GRef() = default;
  // Takes over a reference the caller owns: a *_new result or a "transfer full" return.
  explicit GRef(T* owned) : object_(owned) {}
  // Takes a reference of its own to an object someone else holds.
  static GRef share(T* borrowed) {
    return GRef(borrowed != nullptr ? static_cast<T*>(g_object_ref(borrowed)) : nullptr);
  }

  GRef(GRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GRef& operator=(GRef&& other) noexcept {
    if (this != &other) reset(std::exchange(other.object_, nullptr));
    return *this;
  }
  GRef(const GRef&) = delete;
  GRef& operator=(const GRef&) = delete;
  ~GRef() { reset(); }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Drops the reference held and takes over `owned`.
  void reset(T* owned = nullptr) {
    if (T* old = std::exchange(object_, owned)) g_object_unref(old);
  }

 private:
  T* object_ = nullptr;
};

}  // namespace qs
