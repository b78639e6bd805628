#include "web_window.h"

#include "bitmap_reader.h"
#include "form_definition.h"
#include "page.h"
#include "start_picture.h"
#include "text.h"

#include <iterator>

namespace panyura::web {

using play::Button;

namespace {

// What the picture box shows, for the page's text alternative of it.
struct PictureDescription {
    std::wstring_view picture;
    std::string_view description;
};
constexpr PictureDescription pictureDescriptions[] = {
    {L"1", "横を向いて立っているムニョロ"},
    {L"2", "歩いてくるムニョロ"},  {L"3", "歩いてくるムニョロ"},  {L"4", "歩いてくるムニョロ"},
    {L"5", "歩いてくるムニョロ"},  {L"6", "歩いてくるムニョロ"},  {L"7", "歩いてくるムニョロ"},
    {L"8", "歩いてくるムニョロ"},  {L"9", "歩いてくるムニョロ"},  {L"10", "歩いてくるムニョロ"},
    {L"11", "歩いてくるムニョロ"}, {L"12", "歩いてくるムニョロ"}, {L"13", "こちらを向くムニョロ"},
    {L"14", "こちらを向いたムニョロ"},
    {L"naku", "泣いているムニョロ"},
    {L"naku2", "とっても泣いているムニョロ"},
    {L"naku3", "涙をボロボロこぼすムニョロ"},
    {L"sabi", "少し泣きそうなムニョロ"},
    {L"komaru", "ちょっぴり寂しそうなムニョロ"},
    {L"warau", "笑っているムニョロ"},
    {L"warau2", "跳ねて笑っているムニョロ"},
};
constexpr std::string_view startDescription = "ムニョロのいない部屋";
constexpr std::string_view emptyDescription = "何も写っていない絵";
constexpr std::string_view otherDescription = "ムニョロの絵";

std::string describe(std::wstring_view pictureName)
{
    for (const PictureDescription& d : pictureDescriptions)
        if (d.picture == pictureName) return std::string(d.description);
    return std::string(otherDescription);
}

// The form's fonts as the page asks for them: the designed face, then the
// substitutes, then the platform's Japanese gothic.
std::string fontFamilies()
{
    std::string families = "\"" + text::utf8(play::designedFace) + "\"";
    for (std::wstring_view face : play::substituteFaces) families += ", \"" + text::utf8(face) + "\"";
    return families + ", sans-serif";
}

// The entry of the colour table closest to the colour, the first of equals;
// the colour itself when there is no table.
std::uint32_t nearestColour(const std::vector<pictures::Colour>& table, std::uint32_t rgb)
{
    const int red = static_cast<int>(rgb >> 16 & 0xFF), green = static_cast<int>(rgb >> 8 & 0xFF),
              blue = static_cast<int>(rgb & 0xFF);
    long best = -1;
    std::uint32_t found = rgb;
    for (const pictures::Colour& c : table) {
        const long dr = c.red - red, dg = c.green - green, db = c.blue - blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < best) {
            best = distance;
            found = static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 | c.blue;
        }
    }
    return found;
}

constexpr int pointsToPixels(int points)
{
    // MulDiv(points, 96, 72), rounded as MulDiv rounds.
    return (points * play::designedDpi + 36) / 72;
}

}  // namespace

WebWindow::WebWindow()
{
    const play::Rect& box = play::designedPictureBox;
    page::buildWindow(text::utf8(play::mainWindowCaption), text::utf8(play::applicationTitle),
                      play::designedClientSize.width, play::designedClientSize.height, box.left, box.top,
                      box.width(), box.height(), fontFamilies(), -play::designedFormFontHeight,
                      -play::designedButtonFontHeight, play::buttonFontBold, text::utf8(play::okCaption));
    for (const play::ButtonDefinition& d : play::buttonDefinitions) {
        page::addButton(static_cast<int>(d.button), std::string(play::name(d.button)), text::utf8(d.caption),
                        d.rect.left, d.rect.top, d.rect.width(), d.rect.height());
    }
    setPicture(pictures::startPicture(), {});
    description_ = startDescription;
    if (!page::hasFocus()) buttons_.deactivate();
    paint();
}

void WebWindow::setPicture(const pictures::Picture& picture, std::wstring_view name)
{
    width_ = picture.width;
    height_ = picture.height;
    colours_ = picture.colours;
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    std::uint8_t* out = pixels_.data();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const pictures::Colour c = pictures::pixelColour(picture, x, y);
            *out++ = c.red;
            *out++ = c.green;
            *out++ = c.blue;
            *out++ = 255;
        }
    }
    description_ = picture.empty() ? std::string(emptyDescription) : describe(name);
    pictureChanged_ = true;
}

void WebWindow::showPicture(std::wstring_view pictureName)
{
    const std::string address = page::pictureAddress(text::utf8(pictureName));
    const std::optional<std::vector<std::uint8_t>> file = page::fetchFile(address);
    if (!file) throw pictures::PictureError(pictures::error_text::cannotOpen(text::fromUtf8(address)));
    setPicture(pictures::readBitmap(*file), pictureName);
}

void WebWindow::stamp(std::wstring_view text, int points)
{
    if (width_ == 0 || height_ == 0 || text.empty()) return;
    const std::uint32_t ink = nearestColour(colours_, 0x000000);
    const std::uint32_t paper = nearestColour(colours_, 0xFFFFFF);
    page::stampText(pixels_.data(), width_, height_, text::utf8(text), pointsToPixels(points), ink, paper);
    description_ += "、「" + text::utf8(text) + "」の文字";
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
    page::ButtonLook looks[std::size(play::allButtons)];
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
    } catch (const pictures::PictureError& error) {
        if (closed_) return;
        modal(page::errorBox, text::utf8(play::withFullStop(error.text())));
    }
}

void WebWindow::run(play::PlayCycle& cycle)
{
    using page::Input;
    while (!closed_) {
        paint();
        const Input input = page::nextInput();
        const Modifiers modifiers{(input.modifiers & 1) != 0, (input.modifiers & 2) != 0, (input.modifiers & 4) != 0};
        std::optional<Button> clicked;
        switch (input.type) {
        case Input::pointerDown: clicked = buttons_.press(input.x, input.y); break;
        case Input::pointerMove: buttons_.move(input.x, input.y); break;
        case Input::pointerUp: clicked = buttons_.release(input.x, input.y); break;
        case Input::pointerCancel: buttons_.cancelPress(); break;
        case Input::keyDown: clicked = buttons_.keyDown(static_cast<Key>(input.key), modifiers); break;
        case Input::keyUp: clicked = buttons_.keyUp(static_cast<Key>(input.key)); break;
        case Input::activate: buttons_.activate(); break;
        case Input::deactivate: buttons_.deactivate(); break;
        case Input::invoke: {
            const auto b = static_cast<Button>(input.button);
            if (input.button >= 0 && input.button < static_cast<int>(std::size(play::allButtons)) && buttons_.visible(b))
                clicked = b;
            break;
        }
        case Input::close: close(); break;
        default: break;
        }
        if (clicked) click(cycle, *clicked);
    }
}

}  // namespace panyura::web
