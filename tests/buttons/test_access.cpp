// How assistive technology sees the buttons: push buttons named by their
// captions, through the system's own accessibility objects.
#include <doctest.h>

#include <oleacc.h>

#include <string>

#include "printing.h"
#include "row_fixture.h"
#include "text.h"

using namespace buttons_test;

namespace {

// One button's accessible object, released at the end.
class Accessible {
public:
    explicit Accessible(HWND window)
    {
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&object_));
    }
    ~Accessible()
    {
        if (object_) object_->Release();
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    bool valid() const { return object_ != nullptr; }

    long role() const
    {
        VARIANT value;
        VariantInit(&value);
        object_->get_accRole(self(), &value);
        return value.vt == VT_I4 ? value.lVal : -1;
    }

    long state() const
    {
        VARIANT value;
        VariantInit(&value);
        object_->get_accState(self(), &value);
        return value.vt == VT_I4 ? value.lVal : 0;
    }

    std::wstring name() const
    {
        BSTR text = nullptr;
        if (object_->get_accName(self(), &text) != S_OK || !text) return L"";
        std::wstring result(text, SysStringLen(text));
        SysFreeString(text);
        return result;
    }

private:
    static VARIANT self()
    {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = CHILDID_SELF;
        return child;
    }

    IAccessible* object_ = nullptr;
};

// Wine 8 answers for a BUTTON window with the generic client object (role
// "client"), where Windows has a push-button proxy; the role is checked on
// Windows only. Name and states come from the window on both.
bool runningOnWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }


}  // namespace

TEST_SUITE("access")
{
    TEST_CASE("each button is a push button named by its caption; the focused one says so, hidden ones are invisible")
    {
        CoInitialize(nullptr);
        {
            RowFixture form;
            form.showOnly({yameru_b, yasa_b});
            SetFocus(form.button(yasa_b));
            pump(30);
            for (const panyura::play::ButtonDefinition& definition : panyura::play::buttonDefinitions) {
                INFO(panyura::text::utf8(definition.caption));
                const int tab = static_cast<int>(definition.button);
                HWND button = form.button(tab);
                // The class the system's proxies go by, also for a subclassed window.
                wchar_t className[32] = {};
                RealGetWindowClassW(button, className, 32);
                CHECK(std::wstring(className) == L"Button");
                CHECK((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW);
                Accessible accessible(button);
                REQUIRE(accessible.valid());
                if (!runningOnWine()) CHECK(accessible.role() == ROLE_SYSTEM_PUSHBUTTON);
                CHECK(panyura::text::utf8(accessible.name()) == panyura::text::utf8(definition.caption));
                const bool visible = tab == yameru_b || tab == yasa_b;
                CHECK(((accessible.state() & STATE_SYSTEM_INVISIBLE) != 0) == !visible);
                CHECK(((accessible.state() & STATE_SYSTEM_FOCUSED) != 0) == (tab == yasa_b));
                CHECK((accessible.state() & STATE_SYSTEM_UNAVAILABLE) == 0);
            }
        }
        CoUninitialize();
    }
}
