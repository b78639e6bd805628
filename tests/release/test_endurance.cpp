// A thousand games in one process through the real main window: every
// picture loaded, replaced and released, every box opened and closed, and
// after each farewell a new window. Nothing may pile up: GDI objects, user
// objects and private memory stay flat after the first games. Private memory
// does not move by a page here, so 256 KiB over 990 games catches a leak of
// 256 bytes a game; any object lost in a farewell (about 200 of them) or in
// a scold message (about 140) shows too.
#include "form.h"
#include "play.h"
#include "text.h"
#include "window_testing.h"

#include <doctest.h>
#include <psapi.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace panyura;
using play::Button;
using window_testing::BoxWatcher;
using window_testing::ShownForm;

namespace {

constexpr int games = 1000;
constexpr int baselineGame = 10;

struct Resources {
    long gdiObjects = 0;
    long userObjects = 0;
    long long privateBytes = 0;
};

// Wine answers GetGuiResources with ERROR_CALL_NOT_IMPLEMENTED. There a
// handle's low word is its index in the process's table and a handle with
// the high word zero is still taken, so the live objects can be counted by
// asking for every index.
bool guiResourcesAvailable()
{
    SetLastError(0);
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS) != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
}

long countGdiObjects()
{
    long n = 0;
    for (UINT_PTR i = 1; i <= 0xFFFF; ++i)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(i))) ++n;
    return n;
}

// User handles: windows and menus, at every second value from 0x20 (two
// values share one index).
long countUserObjects()
{
    long n = 0;
    for (UINT_PTR i = 0x20; i <= 0xFFEF; i += 2) {
        const auto h = reinterpret_cast<HANDLE>(i);
        if (IsWindow(static_cast<HWND>(h)) || IsMenu(static_cast<HMENU>(h))) ++n;
    }
    return n;
}

// Committed private memory, region by region, where PrivateUsage is not kept.
long long committedPrivateBytes()
{
    long long total = 0;
    MEMORY_BASIC_INFORMATION region;
    const char* at = nullptr;
    while (VirtualQuery(at, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += static_cast<long long>(region.RegionSize);
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return total;
}

Resources measure()
{
    Resources r;
    if (guiResourcesAvailable()) {
        r.gdiObjects = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
        r.userObjects = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    } else {
        r.gdiObjects = countGdiObjects();
        r.userObjects = countUserObjects();
    }
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    r.privateBytes = memory.PrivateUsage ? static_cast<long long>(memory.PrivateUsage) : committedPrivateBytes();
    return r;
}

void print(const char* when, const Resources& r)
{
    std::printf("%-12s GDI objects %4ld   user objects %4ld   private memory %8.1f KiB\n", when, r.gdiObjects,
                r.userObjects, static_cast<double>(r.privateBytes) / 1024.0);
    std::fflush(stdout);
}

std::vector<Button> visibleButtons(ShownForm& game)
{
    std::vector<Button> visible;
    for (Button b : play::allButtons)
        if (IsWindowVisible(game.button(b))) visible.push_back(b);
    return visible;
}

std::unique_ptr<ShownForm> newGame()
{
    auto game = std::make_unique<ShownForm>();
    game->form().skipPauses(true);
    return game;
}

// A click on a visible button as the system button delivers it, then the
// event loop's turn: the paints the handler left waiting.
void click(ShownForm& game, Button b)
{
    SendMessageW(game.button(b), BM_CLICK, 0, 0);
    game.pump();
}

}  // namespace

TEST_CASE("1,000 games in one process leave GDI objects, user objects and private memory flat")
{
    std::printf("%s\n", guiResourcesAvailable() ? "objects from GetGuiResources"
                                                : "objects counted in the handle tables (no GetGuiResources here)");
    BoxWatcher boxes;
    auto game = newGame();
    Resources baseline, last;
    int farewells = 0;
    const DWORD started = GetTickCount();

    for (int n = 1; n <= games; ++n) {
        click(*game, Button::start_b);
        REQUIRE(visibleButtons(*game) == std::vector{Button::sikaru_b});
        // Measured at the same point of every game: arrived, frame 14 on show.
        if (n == baselineGame || n % 500 == 0) {
            last = measure();
            if (n == baselineGame) baseline = last;
            print(("game " + std::to_string(n)).c_str(), last);
        }
        click(*game, Button::sikaru_b);
        REQUIRE(visibleButtons(*game) == std::vector{Button::yameru_b, Button::yasa_b});
        click(*game, n % 2 ? Button::yasa_b : Button::yameru_b);
        REQUIRE(visibleButtons(*game) == std::vector{Button::re_b});
        click(*game, Button::re_b);
        if (!IsWindow(game->handle())) {
            // The farewell closed the window; the next game is a new start.
            ++farewells;
            game.reset();
            game = newGame();
        }
        REQUIRE(visibleButtons(*game) == std::vector{Button::start_b});
    }
    game.reset();

    std::printf("%d games in %.1f s: %d farewells (a new window each), %d boxes dismissed\n", games,
                (GetTickCount() - started) / 1000.0, farewells, boxes.total());
    for (const auto& [text, count] : boxes.counts())
        std::printf("  %5d x %s\n", count, panyura::text::utf8(text).c_str());

    // Every box was a scold message or the farewell: no error box.
    int messages = 0;
    for (const auto& reaction : play::scoldReactions) {
        const auto found = boxes.counts().find(std::wstring(reaction.message));
        if (found != boxes.counts().end()) messages += found->second;
    }
    const auto farewellBoxes = boxes.counts().find(std::wstring(play::farewellMessage));
    CHECK(farewellBoxes != boxes.counts().end());
    CHECK(farewells > 0);
    if (farewellBoxes != boxes.counts().end()) CHECK(farewellBoxes->second == farewells);
    CHECK(messages + farewells == boxes.total());

    CHECK(last.gdiObjects - baseline.gdiObjects <= 2);
    CHECK(last.userObjects - baseline.userObjects <= 2);
    CHECK(last.privateBytes - baseline.privateBytes <= 256 << 10);
}
