#pragma once
// The main window in the page: the scene the play cycle acts on, painted into
// the page only at a paint, as the Windows program paints its window: at
// "repaint now", when a handler returns to the event loop, and when a box opens.
#include "page_button_row.h"
#include "picture.h"
#include "play.h"

#include <cstdint>
#include <string>
#include <vector>

namespace panyura::web {

class WebWindow final : public play::Scene {
public:
    WebWindow();

    // The event loop: each piece of input in the order it came, a click
    // running its handler to the end before the next is looked at. Returns
    // when the window has closed.
    void run(play::PlayCycle& cycle);

    void showPicture(std::wstring_view pictureName) override;
    void stamp(std::wstring_view text, int points) override;
    void show(play::Button b) override;
    void hide(play::Button b) override;
    void repaintNow() override;
    void pause(int milliseconds) override;
    void beep() override;
    void message(std::wstring_view text) override;
    void close() override;

private:
    void setPicture(const pictures::Picture& picture, std::wstring_view name);
    void click(play::PlayCycle& cycle, play::Button b);
    void paint();
    // Shows the box `message` or `error`.
    void modal(const char* box, const std::string& text);

    PageButtonRow buttons_;
    // The picture on show, as RGBA rows from the top, and its colours for the stamp.
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<pictures::Colour> colours_;
    std::string description_;
    bool pictureChanged_ = true;
    bool closed_ = false;
};

}  // namespace panyura::web
