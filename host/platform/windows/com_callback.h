#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <utility>

namespace qs::platform {

// One of WebView2's completion or event handler interfaces around a function: the
// handler objects the SDK's own helpers (WRL) would make, which mingw-w64 lacks.
// COM interfaces have no virtual destructor; a handler only ever deletes itself, as its
// own final type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename Interface, typename... Args>
class ComCallback final : public Interface {
 public:
  explicit ComCallback(std::function<HRESULT(Args...)> call) : call_(std::move(call)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (id == __uuidof(IUnknown) || id == __uuidof(Interface)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return call_(args...); }

 private:
  std::function<HRESULT(Args...)> call_;
  std::atomic<ULONG> refs_{1};
};
#pragma GCC diagnostic pop

// A new handler holding one reference, which the caller hands to WebView2 and then drops.
template <typename Interface, typename... Args, typename Call>
Interface* com_callback(Call&& call) {
  return new ComCallback<Interface, Args...>(std::function<HRESULT(Args...)>(std::forward<Call>(call)));
}

}  // namespace qs::platform
