// How a screen reader sees the picture: an element of the form's client
// object, named by what the picture shows, and a name-change event after each
// handler that changed it.
#include "form.h"
#include "picture_description.h"
#include "window_testing.h"

#include <doctest.h>

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace panyura;
using namespace panyura::window;
using namespace window_testing;
using play::Button;

namespace {

// Draws what the test asks for, in order; 1 once the list is used up (no
// message, no farewell).
class ScriptedRandom final : public play::RandomSource {
public:
    // The seed is ignored, so the script alone decides what the form draws.
    void seed(std::uint32_t) override {}
    // The limit passed in is not applied to the scripted numbers, so a test has to script values
    // that fit the draw it expects.
    int draw(int) override { return next_ < draws_.size() ? draws_[next_++] : 1; }
    void script(std::vector<int> draws)
    {
        draws_ = std::move(draws);
        // Without going back to the start, a new list would be read from where the last one
        // stopped.
        next_ = 0;
    }

private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
};

// Active Accessibility names an element by a VT_I4 number within its object, and CHILDID_SELF
// stands for the object itself.
VARIANT child(LONG id)
{
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Takes over the string and frees it, so the caller must not use it afterwards. The length comes
// from the BSTR and not from a terminator. Null gives an empty text, and SysFreeString accepts it.
std::wstring taken(BSTR text)
{
    std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

std::wstring nameOf(IAccessible* object, LONG id)
{
    BSTR name = nullptr;
    // The result code is not looked at: a call that sets no name leaves the null from above, which
    // reads as an empty text and fails the comparison with the expected name.
    object->get_accName(child(id), &name);
    return taken(name);
}

// The getter is passed as a member pointer because get_accRole and get_accState share one
// signature. -1 means that no number came back, as after a failed call that leaves the variant
// empty.
LONG longOf(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), IAccessible* object, LONG id)
{
    VARIANT value{};
    (object->*get)(child(id), &value);
    return value.vt == VT_I4 ? value.lVal : -1;
}

// The form's client object, released at the end.
struct ClientObject {
    explicit ClientObject(HWND form)
    {
        // On failure the pointer stays null, so a test has to check it before use.
        AccessibleObjectFromWindow(form, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&object));
    }
    ~ClientObject()
    {
        if (object) object->Release();
    }
    // A copy would release the same reference a second time.
    ClientObject(const ClientObject&) = delete;
    ClientObject& operator=(const ClientObject&) = delete;
    IAccessible* object = nullptr;
};

struct NameChange {
    HWND window;
    LONG object;
    LONG child;
    std::wstring name;  // read when the event came, as a screen reader reads it
};
// A global, because a WinEvent callback gets no pointer of the caller's through which it could
// reach a local list.
std::vector<NameChange> nameChanges;

void CALLBACK noteNameChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG childId, DWORD, DWORD) noexcept
{
    IAccessible* accessible = nullptr;
    VARIANT which{};
    std::wstring name;
    // Turns the event's numbers back into an object and a child, as a client outside the program
    // has to. If that fails, the event is still noted, with an empty name, so it is counted and
    // then fails the name check.
    if (AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(childId), &accessible,
                                  &which) == S_OK &&
        accessible) {
        BSTR text = nullptr;
        accessible->get_accName(which, &text);
        name = taken(text);
        accessible->Release();
    }
    nameChanges.push_back({window, object, childId, name});
}

}  // namespace

TEST_CASE("the picture is a graphic of the form's client area, named by what it shows, with an event at each change")
{
    // COM has to be up before the first accessible object is asked for and stay up until the last
    // is released, so the matching call comes after the inner block has closed.
    CoInitialize(nullptr);
    PictureFiles files;
    // The pictures share one size and one colour, so only their names tell them apart.
    for (int n = 1; n <= 14; ++n) files.add(std::to_wstring(n), 4, 4, 0x808080u);
    for (const wchar_t* name : {L"naku2", L"warau"}) files.add(name, 4, 4, 0x808080u);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    Pump pump;
    {
        Application application(instance);
        // Declared before the form that draws from it, so it is destroyed after the form.
        ScriptedRandom random;
        TForm1 form(instance, application.handle(), random);
        application.setMainWindow(form.handle());
        application.showMainWindow(SW_SHOWNORMAL);
        form.skipPauses(true);
        pump();

        // Declared after the form, so the reference is given back before the form closes. The next
        // test does the opposite on purpose.
        ClientObject client(form.handle());
        REQUIRE(client.object);
        IAccessible* object = client.object;
        constexpr LONG picture = AccessiblePicture::childId;

        SUBCASE("the element, beside the buttons")
        {
            LONG count = 0;
            REQUIRE(object->get_accChildCount(&count) == S_OK);
            // One for the picture and one for each button, hidden buttons included.
            CHECK(count == 1 + static_cast<LONG>(play::allButtons.size()));
            IDispatch* own = nullptr;
            CHECK(object->get_accChild(child(picture), &own) == S_FALSE);  // an element, no object of its own
            CHECK(own == nullptr);
            CHECK(longOf(&IAccessible::get_accRole, object, picture) == ROLE_SYSTEM_GRAPHIC);
            // The helper's -1 has all bits set, so a state that could not be read fails this check
            // as well.
            CHECK((longOf(&IAccessible::get_accState, object, picture) & STATE_SYSTEM_INVISIBLE) == 0);
            CHECK(nameOf(object, picture) == pictures::startPictureDescription);

            // Where the box lies on the screen, and what a point in it hits.
            LONG left = 0, top = 0, width = 0, height = 0;
            // The answer is a position and a size in screen coordinates, so the client area's
            // origin is converted before the comparison. The box begins at that origin, which is
            // why its right and bottom edges equal its width and height.
            REQUIRE(object->accLocation(&left, &top, &width, &height, child(picture)) == S_OK);
            POINT corner{0, 0};
            ClientToScreen(form.handle(), &corner);
            CHECK(left == corner.x);
            CHECK(top == corner.y);
            CHECK(width == form.layout().pictureBox.right);
            CHECK(height == form.layout().pictureBox.bottom);
            VARIANT hit{};
            // Takes screen coordinates as well; the middle of the box keeps the point clear of its
            // edges.
            REQUIRE(object->accHitTest(left + width / 2, top + height / 2, &hit) == S_OK);
            CHECK(hit.vt == VT_I4);
            CHECK(hit.lVal == picture);

            // The buttons follow it, each the system's object for its window.
            std::vector<HWND> windows;
            // count includes the picture, so this range reaches each button only while the
            // picture's own number is 1.
            for (LONG id = picture + 1; id <= count; ++id) {
                IDispatch* dispatch = nullptr;
                REQUIRE(object->get_accChild(child(id), &dispatch) == S_OK);
                REQUIRE(dispatch);
                IAccessible* button = nullptr;
                // QueryInterface adds a reference of its own, so the dispatch pointer can be
                // released at once and the button's is released separately below.
                dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&button));
                dispatch->Release();
                REQUIRE(button);
                HWND window = nullptr;
                WindowFromAccessibleObject(button, &window);
                windows.push_back(window);
                button->Release();
            }
            for (Button b : play::allButtons) {
                CAPTURE(play::name(b));
                // Exactly once, in whatever order the children come: a button that is absent or
                // listed twice fails.
                CHECK(std::count(windows.begin(), windows.end(), form.button(b)) == 1);
            }
            VARIANT first{};
            REQUIRE(object->accNavigate(NAVDIR_FIRSTCHILD, child(CHILDID_SELF), &first) == S_OK);
            CHECK(first.vt == VT_I4);
            CHECK(first.lVal == picture);
        }

        SUBCASE("a name-change event after each handler that changed the picture")
        {
            struct Step {
                Button click;
                std::vector<int> draws;
                std::wstring name;  // afterwards; an event only where the picture changed
                bool changed;
            };
            // The steps build on one another, each clicking a button in the state the last click
            // left. Their draws are the numbers the handler asks for, in order.
            const Step steps[] = {
                {Button::start_b, {}, std::wstring(pictures::describePicture(L"14")), true},
                {Button::sikaru_b,
                 {1, 1},
                 std::wstring(pictures::describePicture(L"naku2")) + L"、「コラ！」の文字",
                 true},
                {Button::yasa_b, {0}, std::wstring(pictures::describePicture(L"warau")), true},
                {Button::re_b, {1}, std::wstring(pictures::describePicture(L"warau")), false},  // starts over
            };
            nameChanges.clear();
            // Limited to this process but to none of its threads. Out of context, the callback
            // runs on the thread that set the hook, and only while that thread handles messages.
            HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                                 noteNameChange, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
            REQUIRE(hook);
            const BoxWatcher boxes;  // an unexpected box is OK'd, and counted
            for (const Step& step : steps) {
                CAPTURE(play::name(step.click));
                // Before the click, as the handler draws while it runs.
                random.script(step.draws);
                nameChanges.clear();
                form.dispatchClick(step.click);
                // Out of context: the events come in this thread's queue.
                for (int i = 0; i < 20; ++i) {
                    // At least 20 times 5 ms, about 100 ms in all. The whole time is waited even
                    // after an event has come, so that a second one, or one after a step that
                    // changes nothing, is noticed too.
                    pump();
                    Sleep(5);
                }
                CHECK(nameOf(object, picture) == step.name);
                const std::vector<NameChange> seen = nameChanges;
                // The hook hears name changes of any window in the process, so only those of the
                // form itself are counted.
                auto ours = std::count_if(seen.begin(), seen.end(),
                                          [&](const NameChange& c) { return c.window == form.handle(); });
                CHECK(ours == (step.changed ? 1 : 0));
                for (const NameChange& change : seen) {
                    if (change.window != form.handle()) continue;
                    CHECK(change.object == OBJID_CLIENT);
                    CHECK(change.child == picture);
                    // This name was read inside the callback, so it shows what a client gets when
                    // it asks at the moment of the event, and not only later.
                    CHECK(change.name == step.name);
                }
            }
            CHECK(boxes.total() == 0);
            UnhookWinEvent(hook);
        }
    }
    pump();  // the closed form's quit must not end the next test's boxes
    CoUninitialize();
}

TEST_CASE("a client that keeps the form's client object after the form has closed is told it is disconnected")
{
    CoInitialize(nullptr);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    Pump pump;
    // Outside the inner block, so that the pointer outlives the form and the application.
    IAccessible* kept = nullptr;
    {
        Application application(instance);
        ScriptedRandom random;
        TForm1 form(instance, application.handle(), random);
        application.setMainWindow(form.handle());
        application.showMainWindow(SW_SHOWNORMAL);
        pump();
        AccessibleObjectFromWindow(form.handle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&kept));
        REQUIRE(kept);
        // Shows that the object answers while the form is open, so the errors below come from the
        // closing.
        CHECK(nameOf(kept, AccessiblePicture::childId) == pictures::startPictureDescription);
    }
    pump();
    BSTR name = nullptr;
    // The reference is still held, so the object itself must remain and answer with an error,
    // though its window is gone.
    CHECK(kept->get_accName(child(AccessiblePicture::childId), &name) == RPC_E_DISCONNECTED);
    CHECK(name == nullptr);
    LONG count = 0;
    CHECK(kept->get_accChildCount(&count) == RPC_E_DISCONNECTED);
    // The last reference, given back while COM is still up.
    kept->Release();
    CoUninitialize();
}
