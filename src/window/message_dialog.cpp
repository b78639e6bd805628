#include "message_dialog.h"

#include "error_box.h"
#include "fonts.h"
#include "titles.h"
#include "win32_handles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace panyura::window {

namespace {

// A dialog template in memory: DLGTEMPLATE and DLGITEMTEMPLATE records, each
// item aligned to a DWORD. Sizes here are placeholders; WM_INITDIALOG lays the
// box out in pixels from the real font.
class DialogTemplate {
public:
    DialogTemplate(DWORD style, std::wstring_view caption, WORD itemCount)
    {
        addDword(style);
        addDword(0);  // extended style
        words_.push_back(itemCount);
        addRect();
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the standard dialog class
        addText(caption);
    }

    void addItem(DWORD style, WORD id, WORD atomClass, std::wstring_view text)
    {
        if (words_.size() % 2) words_.push_back(0);
        addDword(style);
        addDword(0);
        addRect();
        words_.push_back(id);
        words_.push_back(0xFFFF);
        words_.push_back(atomClass);
        addText(text);
        words_.push_back(0);  // no creation data
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void addDword(DWORD value)
    {
        words_.push_back(LOWORD(value));
        words_.push_back(HIWORD(value));
    }
    void addRect() { words_.insert(words_.end(), {0, 0, 10, 10}); }
    void addText(std::wstring_view text)
    {
        words_.insert(words_.end(), text.begin(), text.end());
        words_.push_back(0);
    }

    // Why a vector: WORD storage alone is 2-aligned, but the vector's buffer is
    // aligned for any scalar, so the record starts on a DWORD as DialogBoxIndirect needs.
    std::vector<WORD> words_;
};

constexpr WORD buttonAtom = 0x0080;
constexpr WORD staticAtom = 0x0082;

struct DialogState {
    std::wstring_view text;
    win32::Font font;
};

win32::Font messageFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return win32::Font(CreateFontIndirectW(&metrics.lfMessageFont));
    return {};
}

// Lays the box out around its text, in the proportions of the system's own
// message box (dialog units of the message font), and centres it on the screen.
void layOut(HWND dialog, HFONT font, std::wstring_view text)
{
    HWND label = GetDlgItem(dialog, messageTextId);
    HWND ok = GetDlgItem(dialog, messageOkId);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    win32::WindowDc dc(dialog);
    win32::ScopedSelect selected(dc.get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    SIZE alphabet{};
    GetTextExtentPoint32W(dc.get(), L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &alphabet);
    const int unitX = std::max(1L, (alphabet.cx / 26 + 1) / 2);  // average character width
    const int unitY = std::max(1L, metrics.tmHeight);
    auto dluX = [&](int n) { return MulDiv(n, unitX, 4); };
    auto dluY = [&](int n) { return MulDiv(n, unitY, 8); };

    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    RECT textRect{0, 0, std::max(1, screenWidth / 2), 0};
    const std::wstring shown(text);
    DrawTextW(dc.get(), shown.c_str(), static_cast<int>(shown.size()), &textRect,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    const int textWidth = textRect.right - textRect.left;
    const int textHeight = std::max<int>(textRect.bottom - textRect.top, unitY);

    const int margin = dluX(10);
    const int buttonWidth = dluX(50);
    const int buttonHeight = dluY(14);
    const int gap = dluY(10);
    const int clientWidth = std::max(textWidth, buttonWidth) + 2 * margin;
    const int clientHeight = margin + textHeight + gap + buttonHeight + dluY(7);

    MoveWindow(label, margin, margin, textWidth, textHeight, FALSE);
    MoveWindow(ok, (clientWidth - buttonWidth) / 2, margin + textHeight + gap, buttonWidth, buttonHeight, FALSE);

    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    MoveWindow(dialog, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height, FALSE);
}

INT_PTR handleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto* state = reinterpret_cast<DialogState*>(lParam);
        layOut(dialog, state->font.get(), state->text);
        return TRUE;  // the focus goes to the OK button
    }
    case WM_COMMAND:
        // OK and Enter arrive as IDOK; Esc, the close box and Alt+F4 as IDCANCEL.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    try {
        return handleDialogMessage(dialog, message, wParam, lParam);
    } catch (...) {
        // Ends a box that could not be laid out, since it tells nothing. The
        // error box says why, over the window the box would have blocked.
        base::showCurrentError(GetWindow(dialog, GW_OWNER));
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
}

}  // namespace

void showMessageDialog(HWND owner, std::wstring_view text)
{
    DialogTemplate box(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND, base::applicationTitle,
                       2);
    // The static carries the text as its window text, so screen readers read it.
    box.addItem(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX, messageTextId, staticAtom, text);
    box.addItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, messageOkId, buttonAtom,
                play::okCaption);

    DialogState state{text, messageFont()};
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), box.get(), owner, dialogProc, reinterpret_cast<LPARAM>(&state));
}

}  // namespace panyura::window
