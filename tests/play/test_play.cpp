/*
 * Clicks through the game against a scene that records its operations instead of drawing, with
 * random draws scripted in advance. The scripted source writes into the scene's own log, so one
 * comparison checks the order of draws and scene operations together. Single clicks are checked
 * from a table that sets the visible buttons, the draws and the failing load. A whole game then
 * runs on one scene, where each click depends on the button the last one showed. The closing cases
 * use the real generator and check its chances, its range and its replay from a seed.
 */
#include "play.h"
#include "recording_scene.h"

#include <doctest.h>

#include <functional>
#include <set>

using namespace panyura::play;
using panyura::play::testing::LoadFailed;
using panyura::play::testing::RecordingScene;
using panyura::play::testing::ScriptedRandom;
using Log = std::vector<std::string>;

namespace {

// What the arrival writes down when frame `failAt` fails (0: none fails).
Log arrival(int failAt = 0)
{
    Log log{"hide start_b", "repaint"};
    for (int n = 1; n <= arrivalFrames; ++n) {
        if (n == failAt) {
            log.push_back("picture " + std::to_string(n) + " fails");
            // A failing frame ends the log at once, with no pause or repaint after it. start_b is
            // already hidden and sikaru_b not yet shown, which is why these rows expect "none" as
            // the visible buttons.
            return log;
        }
        // The pause comes before the repaint, so a new frame is loaded while the one before it is
        // still on show.
        log.insert(log.end(), {"picture " + std::to_string(n), "pause 10", "repaint"});
    }
    log.push_back("show sikaru_b");
    return log;
}

struct Case {
    const char* what;
    Button button;
    std::set<Button> visibleBefore;
    // Handed out one per draw, in order: {0, 3} answers the draw from 5 with 0 and the draw from 7
    // with 3. A 0 from 7 brings the scold's message, and a 0 from 5 on re_b brings the farewell.
    std::deque<int> draws;
    int failingLoad;  // counting from 1; 0: none fails
    Log expected;
    // Button names joined by commas, or "none" when no button is left.
    std::string visibleAfter;
};

// The buttons on show at each stage of the game. Each set is what a successful click in the stage
// before leaves visible, so the rows link into a circle.
const std::set<Button> waiting{Button::start_b}, arrived{Button::sikaru_b}, scolded{Button::yameru_b, Button::yasa_b},
    answered{Button::re_b};

// Laid out by hand: one case a line.
// clang-format off
const Case cases[] = {
    {"call: the fourteen frames in order, then scold", Button::start_b, waiting, {}, 0, arrival(), "sikaru_b"},
    {"call: first frame missing", Button::start_b, waiting, {}, 1, arrival(1), "none"},
    {"call: seventh frame missing", Button::start_b, waiting, {}, 7, arrival(7), "none"},
    {"call: last frame missing", Button::start_b, waiting, {}, 14, arrival(14), "none"},

    {"scold, no message", Button::sikaru_b, arrived, {0, 3}, 0,
     {"draw 5 = 0", "picture naku", "stamp コラ！ 8", "beep", "hide sikaru_b", "show yameru_b", "show yasa_b",
      "draw 7 = 3"},
     "yameru_b,yasa_b"},
    {"scold with message, after the buttons changed", Button::sikaru_b, arrived, {2, 0}, 0,
     {"draw 5 = 2", "picture naku3", "stamp コラ！ 8", "beep", "hide sikaru_b", "show yameru_b", "show yasa_b",
      "draw 7 = 0", "message ムニョロのほっぺに涙がボロボロこぼれた over yameru_b,yasa_b"},
     "yameru_b,yasa_b"},
    {"scold: picture fails, nothing else happens", Button::sikaru_b, arrived, {4}, 1,
     {"draw 5 = 4", "picture komaru fails"}, "sikaru_b"},

    {"be kind, first laugh", Button::yasa_b, scolded, {0}, 0,
     {"show re_b", "hide yameru_b", "hide yasa_b", "beep", "draw 2 = 0", "picture warau"}, "re_b"},
    {"be kind, second laugh", Button::yasa_b, scolded, {1}, 0,
     {"show re_b", "hide yameru_b", "hide yasa_b", "beep", "draw 2 = 1", "picture warau2"}, "re_b"},
    {"be kind: picture fails after the buttons and the beep", Button::yasa_b, scolded, {1}, 1,
     {"show re_b", "hide yameru_b", "hide yasa_b", "beep", "draw 2 = 1", "picture warau2 fails"}, "re_b"},

    {"do nothing", Button::yameru_b, scolded, {}, 0,
     {"beep", "show re_b", "hide yameru_b", "hide yasa_b", "picture 1"}, "re_b"},
    {"do nothing: picture fails after the beep and the buttons", Button::yameru_b, scolded, {}, 1,
     {"beep", "show re_b", "hide yameru_b", "hide yasa_b", "picture 1 fails"}, "re_b"},

    {"once more: back to waiting, picture unchanged", Button::re_b, answered, {3}, 0,
     {"hide re_b", "draw 5 = 3", "show start_b"}, "start_b"},
    {"once more: farewell", Button::re_b, answered, {0}, 0,
     {"hide re_b", "draw 5 = 0", "beep", "message またアソボ♪ over none", "beep", "close"}, "none"},
};
// clang-format on

}  // namespace

TEST_CASE("each handler issues its scene operations in order")
{
    for (const Case& c : cases) {
        CAPTURE(c.what);
        RecordingScene scene;
        // A new scene already shows start_b, which the whole game below relies on. Here the row's
        // own set must be the only one.
        scene.visible.clear();
        for (Button b : c.visibleBefore) scene.visible[b] = true;
        scene.failingLoad = c.failingLoad;
        ScriptedRandom random(scene.log, c.draws);
        PlayCycle cycle(scene, random);

        if (c.failingLoad != 0) {
            // The failure has to leave click() and reach the caller; a handler that swallowed it
            // would fail here.
            CHECK_THROWS_AS(cycle.click(c.button), LoadFailed);
        } else {
            CHECK_NOTHROW(cycle.click(c.button));
        }
        // Checked after a failure too. Nothing is rolled back: when the kind answer's picture
        // fails, re_b stays shown and the other two stay hidden.
        CHECK(scene.log == c.expected);
        CHECK(scene.visibleButtons() == c.visibleAfter);
        // A draw left over means the handler asked for fewer than the row gives, so an empty list
        // also proves that the click draws nothing.
        CHECK(random.finished());
    }
}

TEST_CASE("creation seeds the random source once and touches nothing else")
{
    RecordingScene scene;
    ScriptedRandom random(scene.log, {});
    PlayCycle cycle(scene, random);
    cycle.FormCreate();
    CHECK(scene.log == Log{"seed"});
}

TEST_CASE("a whole game: waiting, arrived, scolded, answered, and round again until the farewell")
{
    RecordingScene scene;
    // Scold 3 without message, be kind (warau2), once more; scold 1 with message,
    // do nothing, once more ends it.
    ScriptedRandom random(scene.log, {3, 6, 1, 2, 1, 0, 0});
    // Seven draws serve eight clicks, since start_b and yameru_b draw nothing. The 2 on the first
    // re_b goes round again and the last 0 closes the game.
    PlayCycle cycle(scene, random);
    cycle.FormCreate();

    // Laid out by hand: one case a line.
    // clang-format off
    const std::pair<Button, const char*> steps[] = {
        {Button::start_b, "sikaru_b"}, {Button::sikaru_b, "yameru_b,yasa_b"}, {Button::yasa_b, "re_b"},
        {Button::re_b, "start_b"},     {Button::start_b, "sikaru_b"},         {Button::sikaru_b, "yameru_b,yasa_b"},
        {Button::yameru_b, "re_b"},    {Button::re_b, "none"},
    };
    // clang-format on
    const char* pictures[] = {"14", "sabi+stamp", "warau2", "warau2", "14", "naku2+stamp", "1", "1"};
    // steps and pictures run in parallel: pictures[i] is what is on show after click i. A click on
    // re_b loads nothing, so its entry repeats the one before.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        CAPTURE(i);
        // Stops the case if the last click did not show the button that a player would need next.
        REQUIRE(scene.visible[steps[i].first]);
        cycle.click(steps[i].first);
        CHECK(scene.visibleButtons() == steps[i].second);
        CHECK(scene.picture == pictures[i]);
        CHECK(scene.closed == (i + 1 == std::size(steps)));
    }
    CHECK(random.finished());
}

TEST_CASE("the real generator gives the chances of the game")
{
    // Tolerances are many standard deviations wide: this never flakes.
    MersenneRandom random;
    random.seed(timeOfDaySeed());
    RecordingScene scene;
    PlayCycle cycle(scene, random);

    constexpr int rounds = 70000;
    std::map<std::string, int> reactions;
    int messages = 0, laughs = 0, farewells = 0;
    for (int i = 0; i < rounds; ++i) {
        // Keeps the log from growing over all the rounds.
        scene.log.clear();
        // The handlers are called directly and the arrival is left out, as it draws nothing and
        // would only add frames.
        cycle.sikaru_bClick();
        // Has to be read before yasa_bClick replaces the picture.
        reactions[scene.picture]++;
        // A message is the last thing a scold does. Without one the last entry is a button being
        // shown, since this generator writes nothing to the log.
        messages += scene.log.back().rfind("message ", 0) == 0;
        cycle.yasa_bClick();
        laughs += scene.picture == "warau";
        // Cleared each round, so that one farewell is not counted again in the rounds after it.
        scene.closed = false;
        cycle.re_bClick();
        farewells += scene.closed;
    }
    // For a chance of 1/2 over 70000 rounds the standard deviation is about 0.0019, so 0.015 is
    // nearly eight of them; for 1/5 it is about ten.
    auto near = [](int count, double chance) { return std::abs(double(count) / rounds - chance) < 0.015; };
    // Must come before the loop: looking up a missing picture there would insert it and raise the
    // size.
    CHECK(reactions.size() == 5);
    for (const Reaction& r : scoldReactions) {
        CAPTURE(testing::utf8(r.picture));
        CHECK(near(reactions[testing::utf8(r.picture) + "+stamp"], 1.0 / 5));
    }
    CHECK(near(messages, 1.0 / 7));
    CHECK(near(laughs, 1.0 / 2));
    CHECK(near(farewells, 1.0 / 5));
}

TEST_CASE("draws stay in range and one seed replays the same game")
{
    MersenneRandom a, b;
    a.seed(12345);
    b.seed(12345);
    // b makes the same draws as a in the same order, so the two stay in step as n changes. With n
    // = 1 the only result allowed is 0.
    for (int n : {1, 2, 5, 7, 1000}) {
        for (int i = 0; i < 1000; ++i) {
            const int r = a.draw(n);
            CHECK(r >= 0);
            CHECK(r < n);
            CHECK(r == b.draw(n));
        }
    }
}

// The bound is 86,400,000, one past the last millisecond of a day.
TEST_CASE("the seed is the time of day in milliseconds") { CHECK(timeOfDaySeed() < 24u * 60 * 60 * 1000); }

TEST_CASE("captions and picture names")
{
    CHECK(caption(Button::start_b) == L"ムニョロを呼ぶよ");
    CHECK(caption(Button::yameru_b) == L"何もしない");
    // Frame names are plain decimal numbers from 1, without leading zeros.
    CHECK(frameName(1) == L"1");
    CHECK(frameName(14) == L"14");
}
