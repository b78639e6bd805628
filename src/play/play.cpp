/*
 * Runs the game as a cycle of button clicks: each handler shows pictures through the scene and
 * swaps which buttons are visible, and that alone decides what can be clicked next. Chance enters
 * through the random source, seeded once from the time of day in FormCreate.
 */
#include "play.h"

#include "form_definition.h"

#include <sys/time.h>

#include <limits>

namespace panyura::play {

std::wstring_view caption(Button b) { return definition(b).caption; }

std::string_view name(Button b)
{
    switch (b) {
    case Button::start_b:
        return "start_b";
    case Button::sikaru_b:
        return "sikaru_b";
    case Button::yameru_b:
        return "yameru_b";
    case Button::yasa_b:
        return "yasa_b";
    case Button::re_b:
        return "re_b";
    }
    return {};
}

int MersenneRandom::draw(int n)
{
    if (n <= 1) return 0;
    // Reject the top end of the range so that every result is equally likely.
    const auto range = static_cast<std::uint32_t>(n);
    // The largest multiple of n that fits. For n = 7 it is 4294967292, so the four values from
    // there up are drawn again; otherwise the remainders 0 to 3 would come up slightly more often.
    const std::uint32_t limit = std::numeric_limits<std::uint32_t>::max() -
                                std::numeric_limits<std::uint32_t>::max() % range;
    std::uint32_t x;
    do {
        x = static_cast<std::uint32_t>(engine_());
    } while (x >= limit);
    return static_cast<int>(x % range);
}

std::uint32_t timeOfDaySeed()
{
    // Why the C library's clock: <chrono>'s clock brings the C++ library's
    // error classes and number formatting into the browser build, a quarter
    // of its module; and mingw's C library has no timespec_get. Counted from
    // midnight UTC.
    timeval now{};
    gettimeofday(&now, nullptr);
    // At most 86399999, so it fits 32 bits; one minute past midnight gives 60000.
    return static_cast<std::uint32_t>(now.tv_sec % 86400 * 1000 + now.tv_usec / 1000);
}

std::wstring_view frameName(int n)
{
    static constexpr std::wstring_view names[arrivalFrames] = {L"1", L"2", L"3",  L"4",  L"5",  L"6",  L"7",
                                                               L"8", L"9", L"10", L"11", L"12", L"13", L"14"};
    // n must lie in 1 to 14; nothing checks it here.
    return names[n - 1];
}

// Must run before the first click: an unseeded MersenneRandom starts from a fixed default and
// would repeat the same game.
void PlayCycle::FormCreate() { random_.seed(timeOfDaySeed()); }

void PlayCycle::start_bClick()
{
    scene_.hide(Button::start_b);
    // Shows the button gone before the frames begin.
    scene_.repaintNow();
    for (int n = 1; n <= arrivalFrames; ++n) {
        scene_.showPicture(frameName(n));
        scene_.pause(framePauseMs);
        scene_.repaintNow();
    }
    scene_.show(Button::sikaru_b);
}

void PlayCycle::sikaru_bClick()
{
    // One draw picks picture and message together, so they always match.
    const Reaction& reaction = scoldReactions[static_cast<std::size_t>(random_.draw(5))];
    scene_.showPicture(reaction.picture);
    scene_.stamp(scoldStamp, scoldStampPoints);
    scene_.beep();
    scene_.hide(Button::sikaru_b);
    scene_.show(Button::yameru_b);
    scene_.show(Button::yasa_b);
    // The message comes up one time in seven, after the buttons have been switched.
    if (random_.draw(7) == 0) scene_.message(reaction.message);
}

void PlayCycle::yasa_bClick()
{
    scene_.show(Button::re_b);
    scene_.hide(Button::yameru_b);
    scene_.hide(Button::yasa_b);
    scene_.beep();
    // Comes last, so if the picture fails to load, re_b is already visible and play can go on.
    scene_.showPicture(kindPictures[random_.draw(2) == 0 ? 0 : 1]);
}

void PlayCycle::yameru_bClick()
{
    scene_.beep();
    scene_.show(Button::re_b);
    scene_.hide(Button::yameru_b);
    scene_.hide(Button::yasa_b);
    scene_.showPicture(neutralPicture);
}

void PlayCycle::re_bClick()
{
    scene_.hide(Button::re_b);
    // Four draws in five start another round; a 0 says farewell and closes.
    if (random_.draw(5) != 0) {
        scene_.show(Button::start_b);
        return;
    }
    scene_.beep();
    scene_.message(farewellMessage);
    scene_.beep();
    scene_.close();
}

void PlayCycle::click(Button b)
{
    switch (b) {
    case Button::start_b:
        start_bClick();
        break;
    case Button::sikaru_b:
        sikaru_bClick();
        break;
    case Button::yameru_b:
        yameru_bClick();
        break;
    case Button::yasa_b:
        yasa_bClick();
        break;
    case Button::re_b:
        re_bClick();
        break;
    }
}

}  // namespace panyura::play
