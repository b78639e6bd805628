#pragma once
// The picture box as screen readers see it. Why the form's client object is
// answered here: the picture box is no child window. The answer is the
// system's own client object for the form (with the buttons, which answer for
// themselves), plus the picture as a child element of its own, role graphic,
// named by what the picture shows. oleacc.dll is loaded, from the system
// folder, only when a screen reader or another client first asks.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace panyura::window {

class FormClientObject;

class AccessiblePicture {
public:
    // The picture's child id in the form's client object: its first child.
    static constexpr LONG childId = 1;

    // Takes `box` in the form's client coordinates, with the start picture on show.
    AccessiblePicture(HWND form, const RECT& box);
    ~AccessiblePicture();
    AccessiblePicture(const AccessiblePicture&) = delete;
    AccessiblePicture& operator=(const AccessiblePicture&) = delete;

    // Returns the answer to WM_GETOBJECT, or none where the system's default
    // answer stands (any object but the client area, or where oleacc is missing).
    std::optional<LRESULT> answer(WPARAM flags, LPARAM objectId) noexcept;

    // Names the picture now on show by what it shows, and adds a stamp on it to
    // that name (an empty picture takes none).
    void shown(std::wstring_view pictureName, bool empty);
    void stamped(std::wstring_view text);

    // Tells screen readers that the name changed, if it did since the last
    // call: one event for all of a handler's pictures. (Setting a name raises
    // none by itself.)
    void announceChange() noexcept;

private:
    HWND form_;
    RECT box_;
    std::wstring name_;
    bool empty_ = false;
    bool changed_ = false;
    FormClientObject* object_ = nullptr;  // one reference, made at the first request
    bool comStarted_ = false;             // started by the first request, for this thread
};

}  // namespace panyura::window
