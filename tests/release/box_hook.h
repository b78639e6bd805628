#pragma once
// Dismisses every box that comes up in this thread, the moment it is
// activated, and records what it said: a CBT hook, so no box waits for a
// timer and a run of thousands of games does not slow down.
#include <windows.h>

#include <map>
#include <optional>
#include <string>

namespace release_testing {

struct BoxSeen {
    std::wstring caption;
    std::wstring text;
    bool errorIcon = false;  // the system's error icon beside the text
    HWND owner = nullptr;
};

class BoxHook {
public:
    BoxHook();
    ~BoxHook();
    BoxHook(const BoxHook&) = delete;
    BoxHook& operator=(const BoxHook&) = delete;

    // The last box since the last forget(), and how many of each text came.
    const std::optional<BoxSeen>& last() const { return last_; }
    const std::map<std::wstring, int>& counts() const { return counts_; }
    int total() const { return total_; }
    void forget() { last_.reset(); }

private:
    static LRESULT CALLBACK hookProc(int code, WPARAM wParam, LPARAM lParam) noexcept;
    void seen(HWND box) noexcept;

    HHOOK hook_ = nullptr;
    std::optional<BoxSeen> last_;
    std::map<std::wstring, int> counts_;
    int total_ = 0;
};

}  // namespace release_testing
