// Hostile and odd picture folders, through the real main window: each of the
// 21 picture files replaced in turn by something that is not a good picture.
// The program must not crash or hang, must show the right error text (or load
// the picture where a short file is no failure), and must stay usable as far
// as the state of the game allows.
//
// This test program has a folder cg of its own beside it, which it rebuilds
// from the shipped pictures (copied to "pictures" beside it) and rewrites row
// by row. Boxes are read and dismissed as they come.
#include "form.h"
#include "play.h"
#include "text.h"
#include "win32_handles.h"
#include "window_testing.h"

#include <doctest.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace panyura;
using play::Button;
using window_testing::BoxWatcher;
using window_testing::Capture;
using window_testing::captureClient;
using window_testing::ShownForm;

namespace fs = std::filesystem;

namespace {

using panyura::text::utf8;

const fs::path& folder()
{
    static const fs::path f(window_testing::programFolder());
    return f;
}
fs::path originals() { return folder() / L"pictures"; }
fs::path pictureFile(const std::wstring& name) { return folder() / L"cg" / (name + L".bmp"); }
// The path as the program builds it, with both separators before "cg".
std::wstring pathAsBuilt(const std::wstring& name)
{
    return window_testing::programFolder() + L"\\cg\\" + name + L".bmp";
}

std::vector<std::uint8_t> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A bitmap file header and a 40-byte information header, uncompressed, no colour table.
std::vector<std::uint8_t> bitmapHeader(std::int32_t width, std::int32_t height, int bitsPerPixel)
{
    std::vector<std::uint8_t> b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(width));
    put32(b, 22, static_cast<std::uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, static_cast<std::uint32_t>(bitsPerPixel));
    return b;
}

// 200 x 200, 24 bits, all magenta, cut halfway through its pixel rows: the
// bottom half is there (rows are stored bottom first), the top half is not.
constexpr int cutSide = 200;
std::vector<std::uint8_t> magentaCutInPixelData()
{
    std::vector<std::uint8_t> file = bitmapHeader(cutSide, cutSide, 24);
    const std::size_t stride = cutSide * 3;  // a multiple of four already
    for (std::size_t i = 0; i < stride * cutSide / 2 + stride / 2; i += 3) {
        file.push_back(0xFF);  // blue
        file.push_back(0x00);  // green
        file.push_back(0xFF);  // red
    }
    return file;
}

// Another program holding a file open without sharing (file_holder.exe).
class Holder {
public:
    Holder()
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE childIn = nullptr, childOut = nullptr, toChild = nullptr, fromChild = nullptr;
        const bool piped = CreatePipe(&childIn, &toChild, &inherit, 0) &&
                           CreatePipe(&fromChild, &childOut, &inherit, 0);
        // The child's ends close when the constructor ends: the child has its own copies.
        const win32::KernelHandle childInput(childIn), childOutput(childOut);
        toChild_.reset(toChild);
        fromChild_.reset(fromChild);
        if (!piped) throw std::runtime_error("CreatePipe failed");
        SetHandleInformation(toChild_.get(), HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(fromChild_.get(), HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        std::wstring commandLine = L"\"" + (folder() / L"file_holder.exe").wstring() + L"\"";
        PROCESS_INFORMATION started{};
        const BOOL ok = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                       &startup, &started);
        process_.reset(started.hProcess);
        const win32::KernelHandle thread(started.hThread);
        if (!ok) throw std::runtime_error("file_holder.exe did not start");
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder()
    {
        toChild_.reset();  // end of input ends it
        WaitForSingleObject(process_.get(), 10000);
    }

    bool hold(const fs::path& path) { return ask("hold " + utf8(path.wstring())) == "held"; }
    void release() { ask("release"); }

private:
    std::string ask(const std::string& command)
    {
        const std::string line = command + "\n";
        DWORD done = 0;
        WriteFile(toChild_.get(), line.data(), static_cast<DWORD>(line.size()), &done, nullptr);
        std::string answer;
        char c = 0;
        while (ReadFile(fromChild_.get(), &c, 1, &done, nullptr) && done == 1 && c != '\n') answer += c;
        return answer;
    }

    win32::KernelHandle toChild_;
    win32::KernelHandle fromChild_;
    win32::KernelHandle process_;
};

// What a row expects to see once the broken file is asked for.
enum class Shows {
    error,       // the error box with the kind's text; the handler stops there
    nothing,     // no error; the box draws nothing (the window background), not even the stamp
    bottomHalf,  // no error; the magenta bottom half, the missing top half blank (black)
};

struct Kind {
    const char* name;
    std::function<void(const fs::path& file, Holder& holder)> make;
    Shows shows;
    std::function<std::wstring(const std::wstring& name)> text;  // the error box's text, full stop included
    bool bigClaim = false;                                       // must be handled without a large allocation
};

std::wstring cannotOpen(const std::wstring& name) { return L"ﾌｧｲﾙ " + pathAsBuilt(name) + L" は開けません."; }
std::wstring streamRead(const std::wstring&) { return L"ｽﾄﾘｰﾑからの読み込みｴﾗｰ."; }
std::wstring invalidBitmap(const std::wstring&) { return L"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です."; }

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> table{
        {"missing", [](const fs::path& f, Holder&) { fs::remove(f); }, Shows::error, cannotOpen},
        {"zero length", [](const fs::path& f, Holder&) { writeFile(f, {}); }, Shows::nothing, nullptr},
        {"cut in the pixel data", [](const fs::path& f, Holder&) { writeFile(f, magentaCutInPixelData()); },
         Shows::bottomHalf, nullptr},
        {"cut in the file header",
         [](const fs::path& f, Holder&) {
             auto bytes = readFile(f);
             bytes.resize(10);
             writeFile(f, bytes);
         },
         Shows::error, streamRead},
        {"cut in the colour table",
         [](const fs::path& f, Holder&) {
             auto bytes = readFile(f);  // 8 bits, 256 colours: the table ends at 54 + 1024
             bytes.resize(54 + 512 + 2);
             writeFile(f, bytes);
         },
         Shows::error, streamRead},
        {"a text file",
         [](const fs::path& f, Holder&) {
             const std::string text = "これは絵ではありません。\r\nThis is not a picture.\r\n";
             writeFile(f, std::vector<std::uint8_t>(text.begin(), text.end()));
         },
         Shows::error, invalidBitmap},
        {"held open by another program",
         [](const fs::path& f, Holder& holder) {
             if (!holder.hold(f)) throw std::runtime_error("file_holder.exe could not open " + utf8(f.wstring()));
         },
         Shows::error, cannotOpen},
        {"a folder of that name",
         [](const fs::path& f, Holder&) {
             fs::remove(f);
             fs::create_directory(f);
         },
         Shows::error, cannotOpen},
        {"claims 32768 x 32768 x 32 bits",
         [](const fs::path& f, Holder&) {
             // Top-down, so the height is negated on the way; 4 GiB of pixels in 54 bytes.
             writeFile(f, bitmapHeader(32768, -32768, 32));
         },
         Shows::error, invalidBitmap, true},
        {"a picture padded to 2 GiB",
         [](const fs::path& f, Holder&) {
             // Its missing top half reads as the zeros of the padding; the rest is never read.
             writeFile(f, magentaCutInPixelData());
             fs::resize_file(f, std::uintmax_t{2} << 30);  // sparse: costs no disk
         },
         Shows::bottomHalf, nullptr, true},
    };
    return table;
}

// Puts the shipped picture back; whatever the holder held is let go first.
void restore(const fs::path& file, const std::wstring& name, Holder& holder)
{
    holder.release();
    fs::remove_all(file);
    fs::copy_file(originals() / (name + L".bmp"), file);
}

std::vector<std::wstring> pictureNames()
{
    std::vector<std::wstring> names;
    for (int n = 1; n <= play::arrivalFrames; ++n) names.emplace_back(play::frameName(n));
    for (const auto& reaction : play::scoldReactions) names.emplace_back(reaction.picture);
    for (const auto& laugh : play::kindPictures) names.emplace_back(laugh);
    return names;
}

bool isReaction(const std::wstring& name)
{
    for (const auto& reaction : play::scoldReactions)
        if (reaction.picture == name) return true;
    return false;
}

// ---------------------------------------------------------------- the game

class Game {
public:
    Game() { renew(); }
    void renew()
    {
        shown_.reset();
        shown_ = std::make_unique<ShownForm>();
        shown_->form().skipPauses(true);
    }
    HWND handle() { return shown_->handle(); }
    bool alive() { return IsWindow(handle()); }
    void click(Button b)
    {
        SendMessageW(shown_->button(b), BM_CLICK, 0, 0);
        shown_->pump();
    }
    void key(WPARAM k)
    {
        SendMessageW(handle(), WM_KEYDOWN, k, 0);
        SendMessageW(handle(), WM_KEYUP, k, 0);
        shown_->pump();
    }
    // The visible buttons by name, in tab order: the state of the game.
    std::string visible()
    {
        std::string v;
        if (!alive()) return "(no window)";
        for (Button b : play::allButtons)
            if (IsWindowVisible(shown_->button(b))) v += (v.empty() ? "" : " ") + std::string(play::name(b));
        return v;
    }
    Capture capture() { return captureClient(handle()); }
    RECT box() { return shown_->form().layout().pictureBox; }

private:
    std::unique_ptr<ShownForm> shown_;
};

const std::string waiting = "start_b";
const std::string arrived = "sikaru_b";
const std::string scolded = "yameru_b yasa_b";
const std::string answered = "re_b";

bool sameBox(const Capture& a, const Capture& b, const RECT& box)
{
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

// The picture of a hidden form of our own after these scene operations: what
// the game's box must show when it holds the same picture.
Capture reference(const std::function<void(window::TForm1&)>& steps)
{
    Capture c;
    {
        play::MersenneRandom random;
        window::TForm1 form(GetModuleHandleW(nullptr), nullptr, random);
        steps(form);
        c = captureClient(form.handle());
    }
    window_testing::Pump pump;
    pump();  // the closed form's WM_QUIT must not end the next box
    return c;
}

bool showsKind(Shows shows, const Capture& c, const RECT& box)
{
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (shows == Shows::nothing) {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (c.at(x, y) != face) return false;
        return true;
    }
    if (shows == Shows::bottomHalf) {
        // Away from the stamp's top-left corner and from the half row at the cut.
        for (int fx : {4, 6, 7})
            for (int fy : {1, 2, 3})
                if (c.at(box.left + w * fx / 8, box.top + h * fy / 8) != RGB(0, 0, 0)) return false;
        for (int fx : {1, 4, 6, 7})
            for (int fy : {5, 6, 7})
                if (c.at(box.left + w * fx / 8, box.top + h * fy / 8) != RGB(255, 0, 255)) return false;
        return true;
    }
    return false;
}

struct Row {
    const Kind& kind;
    const std::wstring& name;
    BoxWatcher& boxes;
};

// The error box of this row: the error icon, the title, the exact text.
bool errorBoxCame(Row& row, HWND form)
{
    const auto& box = row.boxes.last();
    if (!box || !box->errorIcon()) return false;
    CHECK(box->caption == L"ぱにゅら");
    CHECK(box->owner == form);
    CHECK(utf8(box->text()) == utf8(row.kind.text(row.name)));
    return true;
}

// An arrival frame: the animation stops at the frame; the frames before it
// stay on show, no button is left and only closing the window remains.
void frameRow(Row& row, int frame)
{
    Game game;
    const Capture before = game.capture();
    row.boxes.forget();
    game.click(Button::start_b);
    if (row.kind.shows != Shows::error) {
        CHECK_MESSAGE(!row.boxes.last(), "no box for a short file");
        CHECK(game.visible() == arrived);
        if (frame == play::arrivalFrames) CHECK(showsKind(row.kind.shows, game.capture(), game.box()));
        return;
    }
    REQUIRE(errorBoxCame(row, game.handle()));
    CHECK(game.visible().empty());
    CHECK(IsWindowEnabled(game.handle()));
    const Capture expected = frame == 1
                                 ? before
                                 : reference([&](window::TForm1& f) { f.showPicture(play::frameName(frame - 1)); });
    CHECK_MESSAGE(sameBox(game.capture(), expected, game.box()), "the frame before the failing one stays on show");
    // No key brings a button back.
    row.boxes.forget();
    for (WPARAM k : {VK_RETURN, VK_SPACE, VK_TAB, VK_RIGHT}) game.key(k);
    CHECK(game.visible().empty());
    CHECK(!row.boxes.last());
    // Closing the window still works.
    SendMessageW(game.handle(), WM_CLOSE, 0, 0);
    CHECK(!game.alive());
}

// Goes round to the next scolding; a farewell starts a new game.
void roundAgain(Game& game)
{
    if (game.visible() == scolded) game.click(Button::yameru_b);
    if (game.visible() == answered) game.click(Button::re_b);
    if (!game.alive()) game.renew();
    if (game.visible() == waiting) game.click(Button::start_b);
}

// A scold reaction: the draw picks it one time in five, so scold until it comes.
// A failure leaves the call's picture and "しかる" as they were, and a new
// click makes a new draw.
void reactionRow(Row& row)
{
    Game game;
    game.click(Button::start_b);
    for (int attempt = 0; attempt < 100; ++attempt) {
        REQUIRE(game.visible() == arrived);
        const Capture before = game.capture();
        row.boxes.forget();
        game.click(Button::sikaru_b);
        if (errorBoxCame(row, game.handle())) {
            REQUIRE(row.kind.shows == Shows::error);
            CHECK(game.visible() == arrived);
            CHECK_MESSAGE(sameBox(game.capture(), before, game.box()), "no stamp, the picture unchanged");
            // Scolding again works: another draw, sooner or later another reaction.
            for (int again = 0; again < 30 && game.visible() == arrived; ++again) {
                row.boxes.forget();
                game.click(Button::sikaru_b);
                if (game.visible() == arrived) CHECK(errorBoxCame(row, game.handle()));
            }
            CHECK(game.visible() == scolded);
            return;
        }
        REQUIRE(game.visible() == scolded);
        if (row.kind.shows != Shows::error && showsKind(row.kind.shows, game.capture(), game.box())) return;
        roundAgain(game);
    }
    FAIL_CHECK("the reaction never came in 100 scoldings");
}

// A kindness picture: "warau" and "warau2" come one time in two each. A
// failure leaves the buttons answered and the scolded picture on show, and
// "もう一度する" still works.
void laughRow(Row& row)
{
    Game game;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (game.visible() == waiting) game.click(Button::start_b);
        if (game.visible() == arrived) game.click(Button::sikaru_b);
        REQUIRE(game.visible() == scolded);
        const Capture before = game.capture();
        row.boxes.forget();
        game.click(Button::yasa_b);
        CHECK(game.visible() == answered);
        if (errorBoxCame(row, game.handle())) {
            REQUIRE(row.kind.shows == Shows::error);
            CHECK_MESSAGE(sameBox(game.capture(), before, game.box()), "the scolded picture stays on show");
            row.boxes.forget();
            game.click(Button::re_b);
            if (game.alive())
                CHECK(game.visible() == waiting);
            else
                CHECK(row.boxes.last()->text() == play::farewellMessage);
            return;
        }
        if (row.kind.shows != Shows::error && showsKind(row.kind.shows, game.capture(), game.box())) return;
        roundAgain(game);
    }
    FAIL_CHECK("the kindness picture never came in 100 tries");
}

// Counts failed assertions, so each row can tell whether it passed.
struct FailureCounter : doctest::IReporter {
    static inline int failures = 0;
    explicit FailureCounter(const doctest::ContextOptions&) {}
    void log_assert(const doctest::AssertData& data) override
    {
        if (data.m_failed) ++failures;
    }
    void test_case_exception(const doctest::TestCaseException&) override { ++failures; }
    void report_query(const doctest::QueryData&) override {}
    void test_run_start() override {}
    void test_run_end(const doctest::TestRunStats&) override {}
    void test_case_start(const doctest::TestCaseData&) override {}
    void test_case_reenter(const doctest::TestCaseData&) override {}
    void test_case_end(const doctest::CurrentTestCaseStats&) override {}
    void subcase_start(const doctest::SubcaseSignature&) override {}
    void subcase_end() override {}
    void log_message(const doctest::MessageData& data) override
    {
        // FAIL_CHECK and FAIL; MESSAGE and WARN are no failures.
        if (data.m_severity & (doctest::assertType::is_check | doctest::assertType::is_require)) ++failures;
    }
    void test_case_skipped(const doctest::TestCaseData&) override {}
};
REGISTER_LISTENER("failure counter", 1, FailureCounter);

std::size_t peakWorkingSet()
{
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    return memory.PeakWorkingSetSize;
}

}  // namespace

TEST_CASE("hostile picture folders: every kind of broken file in place of each of the 21 pictures")
{
    const fs::path cg = folder() / L"cg";
    fs::remove_all(cg);
    fs::create_directory(cg);
    for (const std::wstring& name : pictureNames()) fs::copy_file(originals() / (name + L".bmp"), pictureFile(name));

    BoxWatcher boxes;
    Holder holder;
    const std::vector<std::wstring> names = pictureNames();
    std::printf("%-34s rows  as expected  peak working set\n", "kind");
    for (const Kind& kind : kinds()) {
        const std::size_t peakBefore = peakWorkingSet();
        const DWORD started = GetTickCount();
        int good = 0;
        for (const std::wstring& name : names) {
            INFO(std::string(kind.name), " in place of ", utf8(name), ".bmp");
            const fs::path file = pictureFile(name);
            kind.make(file, holder);
            Row row{kind, name, boxes};
            const int failedBefore = FailureCounter::failures;
            try {
                if (isReaction(name))
                    reactionRow(row);
                else if (name == L"warau" || name == L"warau2")
                    laughRow(row);
                else
                    frameRow(row, std::stoi(name));
            } catch (...) {
                // A REQUIRE that failed ends the row, not the table; it is counted already.
                ++FailureCounter::failures;
            }
            if (FailureCounter::failures == failedBefore) ++good;
            restore(file, name, holder);
        }
        const std::size_t peakAfter = peakWorkingSet();
        std::printf("%-34s %4zu  %11d  %+8.1f MiB  (%.1f s)\n", kind.name, names.size(), good,
                    (static_cast<double>(peakAfter) - static_cast<double>(peakBefore)) / (1 << 20),
                    (GetTickCount() - started) / 1000.0);
        std::fflush(stdout);
        if (kind.bigClaim) {
            INFO(std::string(kind.name), ": handled without reading or allocating what it claims");
            CHECK(peakAfter - peakBefore < std::size_t{16} << 20);
        }
    }
    fs::remove_all(cg);
}
