#include "web_window.h"

#include "bitmap_reader.h"
#include "error_text.h"
#include "form_definition.h"
#include "page.h"
#include "picture_description.h"
#include "stamp_mask.h"
#include "text.h"

#include <algorithm>
#include <exception>

namespace panyura::web {

using play::Button;

namespace {

// The colour as the stamp draws it: the table's nearest entry, or itself
// when there is no table.
pictures::Colour inTable(const std::vector<pictures::Colour>& table, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue)
{
    return pictures::nearestColour(table, pictures::Colour{blue, green, red, 0});
}

// The largest picture the page draws. A canvas side may not exceed 32767
// pixels (browsers refuse a larger one or draw it blank), and the page holds
// a picture three times at four bytes a pixel (the module's pixels, the image
// data, the canvas): 2^24 pixels, 64 MiB each time, is as much as a phone may
// be asked for without the tab freezing or dying.
constexpr std::int64_t maxCanvasSide = 32767;
constexpr std::int64_t maxPicturePixels = std::int64_t{1} << 24;

bool drawable(std::int64_t width, std::int64_t height)
{
    return width <= maxCanvasSide && height <= maxCanvasSide && width * height <= maxPicturePixels;
}

std::uint64_t rgbaBytes(std::int64_t width, std::int64_t height)
{
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
}

}  // namespace

WebWindow::WebWindow()
{
    std::string ids;
    for (Button b : play::allButtons) ids += (ids.empty() ? "" : " ") + std::string(play::name(b));
    panyura_attach_window(play::designedClientSize.width, play::designedClientSize.height, ids.c_str());
    // The page already shows the start picture, drawn from the same data by
    // its first script; the module holds none of its pixels. Nothing is ever
    // stamped on it: a stamp follows a picture just read.
    description_ = text::utf8(pictures::startPictureDescription);
    pictureChanged_ = false;
    if (!panyura_has_focus()) buttons_.deactivate();
    paint();
}

void WebWindow::setPicture(const pictures::Picture& picture, std::wstring_view name)
{
    // Within the page's limits (checked before the file was read), so the size fits.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgbaBytes(picture.width, picture.height)));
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
    description_ = text::utf8(picture.empty() ? pictures::emptyPictureDescription : pictures::describePicture(name));
    pictureChanged_ = true;
}

// Runs `decide`, a step of the reader's: when it refuses the picture, the
// page is told, and memory that cannot be had reads as an invalid bitmap, as
// where the system cannot make the bitmap and gives no error code.
template <typename Step>
auto readerDecides(Step decide)
{
    try {
        return decide();
    } catch (const pictures::PictureError&) {
        panyura_close_picture(1);
        throw;
    } catch (const std::exception&) {
        panyura_close_picture(1);
        throw pictures::PictureError(std::wstring(pictures::error_text::invalidBitmap));
    }
}

// Reads only as much of the file as the picture's headers can use, and
// refuses a picture the page cannot draw before making room for it.
void WebWindow::showPicture(std::wstring_view pictureName)
{
    const std::string name = text::utf8(pictureName);
    const auto cannotOpen = [&] {
        const std::string address = page::takeText(panyura_readable_address(name.c_str()));
        return pictures::PictureError(pictures::error_text::cannotOpen(text::fromUtf8(address)));
    };
    std::uint8_t head[pictures::bitmapHeadBytes];
    const auto headLength = static_cast<std::int64_t>(panyura_open_picture(name.c_str(), head, sizeof head));
    if (headLength < 0) throw cannotOpen();
    std::vector<std::uint8_t> file = readerDecides([&] {
        const std::span<const std::uint8_t> headBytes(head, static_cast<std::size_t>(headLength));
        const pictures::BitmapSize size = pictures::bitmapSize(headBytes);
        if (!drawable(size.width, size.height))
            throw pictures::PictureError(std::wstring(pictures::error_text::invalidBitmap));
        return pictures::bitmapFileBuffer(pictures::bitmapBytesUsed(headBytes));
    });
    const auto length = static_cast<std::int64_t>(panyura_read_picture(file.data(), static_cast<double>(file.size())));
    if (length < 0) throw cannotOpen();
    file.resize(static_cast<std::size_t>(length));
    readerDecides([&] { setPicture(pictures::readBitmap(file), pictureName); });
}

// The pixels the Windows program draws, from their mask: the same on every
// device, whatever its fonts and its text smoothing.
void WebWindow::stamp(std::wstring_view text, int points)
{
    const pictures::StampMask* mask = pictures::stampMask(text, play::pointsToPixels(points, play::designedDpi));
    if (width_ == 0 || height_ == 0 || !mask) return;
    const pictures::Colour ink = inTable(colours_, 0, 0, 0);
    const pictures::Colour paper = inTable(colours_, 255, 255, 255);
    const int width = std::min(mask->width, width_);
    const int height = std::min(mask->height, height_);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            const pictures::Colour& c = mask->ink(x, y) ? ink : paper;
            out[0] = c.red;
            out[1] = c.green;
            out[2] = c.blue;
        }
    }
    description_ += text::utf8(pictures::describeStamp(text));
    pictureChanged_ = true;
}

void WebWindow::show(Button b) { buttons_.setVisible(b, true); }
void WebWindow::hide(Button b) { buttons_.setVisible(b, false); }
void WebWindow::repaintNow() { paint(); }
void WebWindow::pause(int milliseconds) { panyura_pause(milliseconds); }
void WebWindow::beep() { panyura_beep(); }

void WebWindow::message(std::wstring_view text) { modal("message", text::utf8(text)); }

void WebWindow::close()
{
    closed_ = true;
    panyura_end();
}

// A box runs its own loop, which paints the window behind it and passes it no
// input; the window is inactive while it is up and active again after it.
void WebWindow::modal(const char* box, const std::string& text)
{
    buttons_.deactivate();
    paint();
    panyura_box(box, text.c_str());
    if (panyura_has_focus()) buttons_.activate();
}

void WebWindow::paint()
{
    if (pictureChanged_) {
        panyura_paint_picture(pixels_.data(), width_, height_, description_.c_str());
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
        modal("error", text::utf8(text::errorBoxText()));
    }
    if (!closed_) panyura_announce(description_.c_str());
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
        case InputType::focusMoved:
            buttons_.focusMovedTo(input->button);
            break;
        case InputType::close:
            close();
            break;
        }
        if (clicked) click(cycle, *clicked);
    }
}

}  // namespace panyura::web
