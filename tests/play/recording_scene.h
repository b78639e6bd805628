/*
 * Replaces the screen and the chance in tests of the play code. The scene draws nothing and waits
 * for nothing; its operations append text to a log, and it tracks the current picture, the visible
 * buttons and whether it was closed. The random source takes its results from a prepared queue and
 * writes to a log it holds by reference. When given the scene's own log, it mixes draws and
 * operations in one list, so a test can compare their exact order.
 */
#pragma once
// A scene that writes down every operation, and a random source that plays
// back a script of draws, writing each draw into the same log.
#include "play.h"
#include "text.h"

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace panyura::play::testing {

struct LoadFailed : std::runtime_error {
    LoadFailed() : std::runtime_error("load failed") {}
};

using panyura::text::utf8;

class RecordingScene : public Scene {
public:
    std::vector<std::string> log;
    // A button missing from the map counts as hidden, so at first only start_b is visible.
    std::map<Button, bool> visible{{Button::start_b, true}};
    std::string picture = "start";
    bool closed = false;
    // Loads fail from this one on (counting from 1); 0: none fails.
    int failingLoad = 0;
    int loads = 0;

    void showPicture(std::wstring_view pictureName) override
    {
        // Failed loads count too. With failingLoad = 2 the first load succeeds, and the second and
        // later ones throw before picture changes.
        ++loads;
        if (failingLoad != 0 && loads >= failingLoad) {
            log.push_back("picture " + utf8(pictureName) + " fails");
            throw LoadFailed{};
        }
        picture = utf8(pictureName);
        log.push_back("picture " + picture);
    }
    void stamp(std::wstring_view text, int points) override
    {
        // Marks add up, as in "start+stamp", until the next successful showPicture replaces the
        // whole string.
        picture += "+stamp";
        log.push_back("stamp " + utf8(text) + " " + std::to_string(points));
    }
    void show(Button b) override
    {
        visible[b] = true;
        log.push_back("show " + std::string(name(b)));
    }
    void hide(Button b) override
    {
        visible[b] = false;
        log.push_back("hide " + std::string(name(b)));
    }
    void repaintNow() override { log.push_back("repaint"); }
    void pause(int ms) override { log.push_back("pause " + std::to_string(ms)); }
    void beep() override { log.push_back("beep"); }
    void message(std::wstring_view text) override
    {
        log.push_back("message " + utf8(text) + " over " + visibleButtons());
    }
    void close() override
    {
        closed = true;
        log.push_back("close");
    }

    std::string visibleButtons() const
    {
        // Follows the order of allButtons, not the order in which buttons were shown, so the text
        // is stable.
        std::string out;
        for (Button b : allButtons) {
            auto it = visible.find(b);
            if (it != visible.end() && it->second) out += (out.empty() ? "" : ",") + std::string(name(b));
        }
        return out.empty() ? "none" : out;
    }
};

class ScriptedRandom : public RandomSource {
public:
    ScriptedRandom(std::vector<std::string>& log, std::deque<int> script) : log_(log), script_(std::move(script)) {}

    void seed(std::uint32_t) override { log_.push_back("seed"); }
    int draw(int n) override
    {
        if (script_.empty()) throw std::logic_error("unscripted draw(" + std::to_string(n) + ")");
        const int r = script_.front();
        script_.pop_front();
        // draw(3) accepts 0 to 2. A scripted 3 is already taken from the queue when this throws,
        // and is not logged.
        if (r < 0 || r >= n) throw std::logic_error("scripted draw out of range");
        log_.push_back("draw " + std::to_string(n) + " = " + std::to_string(r));
        return r;
    }
    bool finished() const { return script_.empty(); }

private:
    // A reference, so the log must outlive this object.
    std::vector<std::string>& log_;
    std::deque<int> script_;
};

}  // namespace panyura::play::testing
