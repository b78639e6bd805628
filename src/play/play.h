#pragma once
// The rules of the game. The state of a game is nothing but which buttons are
// visible; the handlers act on the screen only through Scene, so the same rules
// run in the real window and in tests.
// The romanised names: sikaru scold, yasa kind, yameru leave it, re again.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace panyura::play {

// The five buttons, in tab order.
enum class Button { start_b, sikaru_b, yameru_b, yasa_b, re_b };
inline constexpr std::array allButtons{Button::start_b, Button::sikaru_b, Button::yameru_b, Button::yasa_b,
                                       Button::re_b};

// Returns the caption of a button from the window's definition (form_definition.h).
std::wstring_view caption(Button b);

// Returns the first button after tab index `from` in direction `step` (+1 or
// -1) for which visible(button) holds, wrapping around; the button at `from`
// itself comes last. `from` may lie just outside 0 .. allButtons.size() - 1 to
// start at either end. Tab, Shift+Tab and the arrow keys move the focus by it.
template <class Visible>
std::optional<Button> visibleButtonAfter(int from, int step, Visible visible)
{
    const int count = static_cast<int>(allButtons.size());
    for (int n = 1; n <= count; ++n) {
        const Button b = allButtons[static_cast<std::size_t>(((from + step * n) % count + count) % count)];
        if (visible(b)) return b;
    }
    return std::nullopt;
}
std::string_view name(Button b);

// What the handlers do to the screen. showPicture may throw; the handler then
// stops at that step and whatever it already did stays done.
class Scene {
public:
    virtual ~Scene() = default;
    virtual void showPicture(std::wstring_view pictureName) = 0;
    virtual void stamp(std::wstring_view text, int points) = 0;
    virtual void show(Button b) = 0;
    virtual void hide(Button b) = 0;
    virtual void repaintNow() = 0;
    virtual void pause(int milliseconds) = 0;
    virtual void beep() = 0;
    virtual void message(std::wstring_view text) = 0;
    virtual void close() = 0;
};

// The one random source of the program.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(std::uint32_t value) = 0;
    // Returns a uniform integer from 0 to n - 1.
    virtual int draw(int n) = 0;
};

// Mersenne twister with an unbiased draw of our own, so a seed gives the same
// game on every standard library.
class MersenneRandom final : public RandomSource {
public:
    void seed(std::uint32_t value) override { engine_.seed(value); }
    int draw(int n) override;

private:
    std::mt19937 engine_;
};

// Returns milliseconds since midnight by the system clock.
std::uint32_t timeOfDaySeed();

struct Reaction {
    std::wstring_view picture;
    std::wstring_view message;
};

// Indexed by a draw over five.
inline constexpr std::array<Reaction, 5> scoldReactions{{
    {L"naku", L"ムニョロは泣いた"},
    {L"naku2", L"ムニョロはとっても泣いた"},
    {L"naku3", L"ムニョロのほっぺに涙がボロボロこぼれた"},
    {L"sabi", L"ムニョロは少し泣きそう"},
    {L"komaru", L"ムニョロはちょっぴり寂しそう"},
}};

inline constexpr int arrivalFrames = 14;
inline constexpr int framePauseMs = 10;
inline constexpr std::wstring_view scoldStamp = L"コラ！";
inline constexpr int scoldStampPoints = 8;
inline constexpr std::wstring_view kindPictures[2] = {L"warau", L"warau2"};
inline constexpr std::wstring_view neutralPicture = L"1";
inline constexpr std::wstring_view farewellMessage = L"またアソボ♪";

// Returns the name of arrival frame n (1 to 14): its decimal numeral.
std::wstring_view frameName(int n);

// The handlers of the main window's events. They never overlap and each runs
// to completion (or to a failing showPicture).
class PlayCycle {
public:
    PlayCycle(Scene& scene, RandomSource& random) : scene_(scene), random_(random) {}

    void FormCreate();
    void start_bClick();
    void sikaru_bClick();
    void yasa_bClick();
    void yameru_bClick();
    void re_bClick();

    // Runs the handler of a button's click.
    void click(Button b);

private:
    Scene& scene_;
    RandomSource& random_;
};

}  // namespace panyura::play
