#pragma once
// The life of every window of ours, written once. A window kind T derives
// from Window<T> and writes only its handleMessage:
//
//   class MyWindow : public Window<MyWindow> {
//       friend class Window<MyWindow>;
//       static constexpr wchar_t className[] = L"MyWindow";
//       static void describeClass(WNDCLASSEXW&);  // optional: icon, background ...
//       static HWND errorBoxOwner(HWND window);    // optional: the owner of the error box
//       LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
//   };
//
// The window procedure ties the window to its object at WM_NCCREATE and
// unties it at WM_NCDESTROY; messages before WM_NCCREATE (WM_GETMINMAXINFO)
// have no object yet and go to DefWindowProc. No exception crosses it: one
// that escapes handleMessage is shown in the error box.
#include "error_box.h"
#include "win32_error.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace panyura::window::base {

template <class T>
class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Returns the window from WM_NCCREATE until WM_NCDESTROY, else nullptr.
    HWND handle() const noexcept { return window_; }

protected:
    Window() = default;

    // Destroys a window still there without reaching handleMessage, since the
    // derived object is gone by now. A kind that handles its own WM_DESTROY
    // destroys the window in its own destructor.
    ~Window()
    {
        if (!window_) return;
        HWND window = window_;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        DestroyWindow(window);
    }

    // Registers the class on first use and creates the window for this
    // object. Throws Win32Error when either fails.
    void create(HINSTANCE instance, DWORD exStyle, std::wstring_view caption, DWORD style, int x, int y, int width,
                int height, HWND owner)
    {
        registerClass(instance);
        const std::wstring text(caption);
        if (!CreateWindowExW(exStyle, T::className, text.c_str(), style, x, y, width, height, owner, nullptr, instance,
                             static_cast<T*>(this)))
            win32::throwLastError();
    }

    // Returns the owner of this boundary's error box: the window, unless T names another.
    static HWND errorBoxOwner(HWND window) noexcept { return window; }

private:
    static void registerClass(HINSTANCE instance)
    {
        struct Registration {
            ATOM atom;
            DWORD error;
        };
        // Registers once per kind and keeps a failure, so every later window of the kind reports it.
        static const Registration registration = [instance] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = windowProc;
            windowClass.hInstance = instance;
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.lpszClassName = T::className;
            if constexpr (requires { T::describeClass(windowClass); }) T::describeClass(windowClass);
            const ATOM atom = RegisterClassExW(&windowClass);
            return Registration{atom, atom ? DWORD{0} : GetLastError()};
        }();
        if (!registration.atom) throw win32::Win32Error(registration.error);
    }

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
    {
        T* self = nullptr;
        if (message == WM_NCCREATE) {
            self = static_cast<T*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
            static_cast<Window*>(self)->window_ = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        } else {
            self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        }
        if (!self) return DefWindowProcW(window, message, wParam, lParam);

        LRESULT result = 0;
        try {
            result = self->handleMessage(message, wParam, lParam);
        } catch (...) {
            showCurrentError(T::errorBoxOwner(window));
        }
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            static_cast<Window*>(self)->window_ = nullptr;
        }
        return result;
    }

    HWND window_ = nullptr;
};

}  // namespace panyura::window::base
