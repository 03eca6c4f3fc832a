// Owners for the system handles the program opens: each closes its handle
// when it goes out of scope, so a handle never outlives the call or object
// that opened it.
#pragma once

#include <windows.h>

#include <utility>

namespace win {

// One owner template; a traits type says what "empty" is and how to close.
// Closing keeps the thread's last error, so an owner that goes out of scope
// between a failing call and its GetLastError() does not hide the cause.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : h_(h) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(UniqueHandle&& other) noexcept : h_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const { return h_; }
    explicit operator bool() const { return !Traits::IsEmpty(h_); }

    // For out-parameters: closes what is held, then lends the slot.
    Handle* put() {
        reset();
        return &h_;
    }

    [[nodiscard]] Handle release() { return std::exchange(h_, Traits::kEmpty); }

    void reset(Handle h = Traits::kEmpty) {
        Handle old = std::exchange(h_, h);
        if (!Traits::IsEmpty(old)) {
            const DWORD error = GetLastError();
            Traits::Close(old);
            SetLastError(error);
        }
    }

private:
    Handle h_ = Traits::kEmpty;
};

// Kernel handles: the calls that open them report failure as null or as
// INVALID_HANDLE_VALUE depending on the call, and neither is ever closed.
struct KernelTraits {
    using Handle = HANDLE;
    static inline const Handle kEmpty = nullptr;
    static bool IsEmpty(Handle h) { return h == nullptr || h == INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { CloseHandle(h); }
};

struct FindTraits {
    using Handle = HANDLE;
    static inline const Handle kEmpty = INVALID_HANDLE_VALUE;
    static bool IsEmpty(Handle h) { return h == nullptr || h == INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { FindClose(h); }
};

struct KeyTraits {
    using Handle = HKEY;
    static inline const Handle kEmpty = nullptr;
    static bool IsEmpty(Handle h) { return h == nullptr; }
    static void Close(Handle h) { RegCloseKey(h); }
};

// Memory the system allocated for its answer (security descriptors, SID
// texts, formatted messages).
struct LocalMemoryTraits {
    using Handle = HLOCAL;
    static inline const Handle kEmpty = nullptr;
    static bool IsEmpty(Handle h) { return h == nullptr; }
    static void Close(Handle h) { LocalFree(h); }
};

using UniqueKey = UniqueHandle<KeyTraits>;
using UniqueFind = UniqueHandle<FindTraits>;
using UniqueFile = UniqueHandle<KernelTraits>;
using UniqueKernelHandle = UniqueHandle<KernelTraits>;
using UniqueLocal = UniqueHandle<LocalMemoryTraits>;

// BeginPaint for a scope, EndPaint at its end.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC dc() const { return dc_; }
    const PAINTSTRUCT& paint() const { return paint_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

}  // namespace win
