#pragma once
// Move-only owners for every Win32 handle the program holds, so that no logic
// has to release anything by hand.
#include <windows.h>

#include <utility>

namespace panyura::win32 {

// Owns one handle and releases it when destroyed; moved, never copied.
// Release says how to free the handle and which values mean none.
template <class Handle, class Release>
class Owner {
public:
    Owner() = default;
    explicit Owner(Handle handle) noexcept : handle_(handle) {}
    Owner(Owner&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Owner& operator=(Owner&& other) noexcept
    {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return Release::holds(handle_); }
    void reset(Handle handle = nullptr) noexcept
    {
        if (Release::holds(handle_)) Release::release(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

// A GDI object (font, brush, bitmap, palette), deleted with DeleteObject.
struct DeleteGdiObject {
    static bool holds(HGDIOBJ object) noexcept { return object != nullptr; }
    static void release(HGDIOBJ object) noexcept { DeleteObject(object); }
};

template <class Handle>
using GdiObject = Owner<Handle, DeleteGdiObject>;
using Font = GdiObject<HFONT>;
using Bitmap = GdiObject<HBITMAP>;
using Palette = GdiObject<HPALETTE>;
using Brush = GdiObject<HBRUSH>;

// A kernel handle (a file, a process, a thread), closed with CloseHandle.
// Why both null and INVALID_HANDLE_VALUE mean none: the functions that make them differ.
struct CloseKernelHandle {
    static bool holds(HANDLE handle) noexcept { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void release(HANDLE handle) noexcept { CloseHandle(handle); }
};

using KernelHandle = Owner<HANDLE, CloseKernelHandle>;

// A DC from GetDC (nullptr: the screen), released with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc()
    {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A memory DC from CreateCompatibleDC, deleted with DeleteDC.
class MemoryDc {
public:
    explicit MemoryDc(HDC compatibleWith) noexcept : dc_(CreateCompatibleDC(compatibleWith)) {}
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc()
    {
        if (dc_) DeleteDC(dc_);
    }
    HDC get() const noexcept { return dc_; }

private:
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back at the end of the scope.
// Why: a DC must never still hold one of our objects when it is deleted.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(SelectObject(dc, object)) {}
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    ~ScopedSelect()
    {
        if (ok()) SelectObject(dc_, previous_);
    }
    // Returns false when SelectObject failed and nothing was selected.
    bool ok() const noexcept { return previous_ != nullptr && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Selects a palette the same way: SelectObject does not take one.
class ScopedPalette {
public:
    ScopedPalette(HDC dc, HPALETTE palette, bool background) noexcept
        : dc_(dc), previous_(SelectPalette(dc, palette, background))
    {
    }
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;
    ~ScopedPalette()
    {
        if (previous_) SelectPalette(dc_, previous_, TRUE);
    }

private:
    HDC dc_;
    HPALETTE previous_;
};

// Asks for 1 ms timer resolution while it lives, so that Sleep(10) lasts 10 ms
// and not a whole 15.6 ms tick: from ntdll, or where ntdll refuses, through
// winmm.dll, loaded then. Where neither grants it, nothing changes.
class FineTimerPeriod {
public:
    enum class Source { none, ntdll, winmm };
    FineTimerPeriod() noexcept;
    FineTimerPeriod(const FineTimerPeriod&) = delete;
    FineTimerPeriod& operator=(const FineTimerPeriod&) = delete;
    ~FineTimerPeriod();
    Source source() const { return source_; }

private:
    Source source_;
};

}  // namespace panyura::win32
