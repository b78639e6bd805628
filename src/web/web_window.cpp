#include "web_window.h"

#include "bitmap_reader.h"
#include "form_definition.h"
#include "page.h"
#include "page_text.h"
#include "start_picture.h"
#include "text.h"

#include <new>

namespace panyura::web {

using play::Button;

namespace {

// 0xRRGGBB of the colour table's entry nearest to a colour, as the stamp is
// drawn in it; the colour itself when there is no table.
std::uint32_t nearestRgb(const std::vector<pictures::Colour>& table, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue)
{
    const pictures::Colour c = pictures::nearestColour(table, pictures::Colour{blue, green, red, 0});
    return static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 | c.blue;
}

}  // namespace

WebWindow::WebWindow()
{
    std::string ids;
    for (Button b : play::allButtons) ids += (ids.empty() ? "" : " ") + std::string(play::name(b));
    page::attachWindow(play::designedClientSize.width, play::designedClientSize.height, fontFamilies(), ids);
    // The page already shows the start picture, from the same data.
    setPicture(pictures::startPicture(), {});
    description_ = startPictureDescription;
    pictureChanged_ = false;
    if (!page::hasFocus()) buttons_.deactivate();
    paint();
}

void WebWindow::setPicture(const pictures::Picture& picture, std::wstring_view name)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(picture.width) *
                                     static_cast<std::size_t>(picture.height) * 4);
    std::uint8_t* out = pixels.data();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const pictures::Colour c = pictures::pixelColour(picture, x, y);
            *out++ = c.red;
            *out++ = c.green;
            *out++ = c.blue;
            *out++ = 255;
        }
    }
    // The stamp takes the nearest colours of a colour table, as the system draws into a bitmap of one.
    colours_ = picture.bitsPerPixel <= 8 ? picture.colours : std::vector<pictures::Colour>{};
    pixels_ = std::move(pixels);
    width_ = picture.width;
    height_ = picture.height;
    description_ = picture.empty() ? std::string(emptyPictureDescription) : describePicture(name);
    pictureChanged_ = true;
}

void WebWindow::showPicture(std::wstring_view pictureName)
{
    const std::string address = page::pictureAddress(text::utf8(pictureName));
    const std::optional<std::vector<std::uint8_t>> file = page::fetchFile(address);
    if (!file) throw pictures::PictureError(pictures::error_text::cannotOpen(text::fromUtf8(address)));
    try {
        setPicture(pictures::readBitmap(*file), pictureName);
    } catch (const std::bad_alloc&) {
        // As where the system cannot make the bitmap and gives no error code.
        throw pictures::PictureError(std::wstring(pictures::error_text::invalidBitmap));
    }
}

void WebWindow::stamp(std::wstring_view text, int points)
{
    if (width_ == 0 || height_ == 0 || text.empty()) return;
    const std::uint32_t ink = nearestRgb(colours_, 0, 0, 0);
    const std::uint32_t paper = nearestRgb(colours_, 255, 255, 255);
    page::stamp(pixels_.data(), width_, height_, text::utf8(text), play::pointsToPixels(points, play::designedDpi), ink,
                paper);
    description_ += describeStamp(text);
    pictureChanged_ = true;
}

void WebWindow::show(Button b) { buttons_.setVisible(b, true); }
void WebWindow::hide(Button b) { buttons_.setVisible(b, false); }
void WebWindow::repaintNow() { paint(); }
void WebWindow::pause(int milliseconds) { page::pause(milliseconds); }
void WebWindow::beep() { page::beep(); }

void WebWindow::message(std::wstring_view text) { modal(page::messageBox, text::utf8(text)); }

void WebWindow::close()
{
    closed_ = true;
    page::end();
}

// A box runs its own loop, which paints the window behind it and passes it no
// input; the window is inactive while it is up and active again after it.
void WebWindow::modal(void (*box)(const std::string&), const std::string& text)
{
    buttons_.deactivate();
    paint();
    box(text);
    if (page::hasFocus()) buttons_.activate();
}

void WebWindow::paint()
{
    if (pictureChanged_) {
        page::paintPicture(pixels_.data(), width_, height_, description_);
        pictureChanged_ = false;
    }
    page::ButtonLooks looks;
    for (Button b : play::allButtons) {
        page::ButtonLook& look = looks[static_cast<std::size_t>(b)];
        look.visible = buttons_.visible(b);
        look.outlined = buttons_.outlined(b);
        look.pressed = buttons_.pressedLook(b);
    }
    const std::optional<Button> focused = buttons_.focused();
    page::paintButtons(looks, focused ? static_cast<int>(*focused) : -1, buttons_.active());
}

void WebWindow::click(play::PlayCycle& cycle, Button b)
{
    // The released button is drawn before its handler runs.
    paint();
    try {
        cycle.click(b);
    } catch (...) {
        if (closed_) return;
        modal(page::errorBox, text::utf8(play::errorBoxText()));
    }
}

void WebWindow::run(play::PlayCycle& cycle)
{
    using page::InputType;
    while (!closed_) {
        paint();
        const std::optional<page::Input> input = page::nextInput();
        if (!input) continue;
        std::optional<Button> clicked;
        switch (input->type) {
        case InputType::pointerDown:
            clicked = buttons_.press(input->x, input->y);
            break;
        case InputType::pointerMove:
            buttons_.move(input->x, input->y);
            break;
        case InputType::pointerUp:
            clicked = buttons_.release(input->x, input->y);
            break;
        case InputType::pointerCancel:
            buttons_.cancelPress();
            break;
        case InputType::keyDown:
            clicked = buttons_.keyDown(input->key, input->modifiers);
            break;
        case InputType::keyUp:
            clicked = buttons_.keyUp(input->key);
            break;
        case InputType::activate:
            buttons_.activate();
            break;
        case InputType::deactivate:
            buttons_.deactivate();
            break;
        case InputType::invoke:
            if (input->button && buttons_.visible(*input->button)) clicked = input->button;
            break;
        case InputType::close:
            close();
            break;
        }
        if (clicked) click(cycle, *clicked);
    }
}

}  // namespace panyura::web
