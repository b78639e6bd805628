/*
 * Answers accessibility requests for the form with a COM object that wraps the system's own client
 * object and puts the picture in front of its children. AccessiblePicture::answer makes that
 * object at the first request and keeps it for later ones. The object reads the picture's name and
 * box through pointers into AccessiblePicture, so a new name is seen without telling it. Questions
 * about the picture are answered here; other ids are shifted by one and passed to the system's
 * object, and ids in its answers are shifted back. Clients may hold the object longer than the
 * form lives, so the destructor cuts those pointers first.
 */
#include "accessible_picture.h"

#include "picture_description.h"
#include "system_library.h"

#include <objbase.h>
#include <oleacc.h>

#include <new>

namespace panyura::window {

namespace {

// Loads oleacc.dll and the two COM libraries it works with at the first
// request. Why: a program nobody reads aloud then never loads them.
struct AccessibilityCalls {
    using CreateStdAccessibleObjectCall = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using LresultFromObjectCall = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    using SysAllocStringLenCall = BSTR(WINAPI*)(const OLECHAR*, UINT);
    using CoInitializeExCall = HRESULT(WINAPI*)(void*, DWORD);
    using CoUninitializeCall = void(WINAPI*)();

    CreateStdAccessibleObjectCall createStandardObject = nullptr;
    LresultFromObjectCall resultFromObject = nullptr;
    SysAllocStringLenCall allocString = nullptr;
    CoInitializeExCall startCom = nullptr;
    CoUninitializeCall endCom = nullptr;

    // All five or none: answer() makes no object unless every pointer is set, so FormClientObject
    // calls allocString and createStandardObject without checking them again.
    bool usable() const { return createStandardObject && resultFromObject && allocString && startCom && endCom; }
};

const AccessibilityCalls& accessibilityCalls() noexcept
{
    // A function-local static is filled in once, even if two threads arrive together. A failed
    // load is kept as well, so it is not tried again at each request.
    static const AccessibilityCalls calls = []() noexcept {
        using win32::systemFunction;
        AccessibilityCalls found;
        HMODULE oleacc = win32::loadSystemLibrary(L"oleacc.dll");
        HMODULE oleaut32 = win32::loadSystemLibrary(L"oleaut32.dll");
        HMODULE ole32 = win32::loadSystemLibrary(L"ole32.dll");
        found.createStandardObject =
            systemFunction<AccessibilityCalls::CreateStdAccessibleObjectCall>(oleacc, "CreateStdAccessibleObject");
        found.resultFromObject = systemFunction<AccessibilityCalls::LresultFromObjectCall>(oleacc, "LresultFromObject");
        found.allocString = systemFunction<AccessibilityCalls::SysAllocStringLenCall>(oleaut32, "SysAllocStringLen");
        found.startCom = systemFunction<AccessibilityCalls::CoInitializeExCall>(ole32, "CoInitializeEx");
        found.endCom = systemFunction<AccessibilityCalls::CoUninitializeCall>(ole32, "CoUninitialize");
        return found;
    }();
    return calls;
}

constexpr LONG childId = AccessiblePicture::childId;

// Wraps a number as VT_I4, the form in which child ids travel. number() uses it for the picture's
// role and state too.
VARIANT childVariant(LONG id)
{
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

}  // namespace

// The form's client object: the system's, with the picture added as child 1.
// The system's own children (the buttons' windows) keep their order after
// it, each id one higher than the system gives it. Once the form is gone,
// every call says the object is disconnected.
class FormClientObject final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to `standard` without an AddRef; disconnect() gives it
    // back. `name` and `box` stay the caller's and must live until disconnect().
    FormClientObject(HWND form, IAccessible* standard, const std::wstring* name, const RECT* box) noexcept
        : form_(form), standard_(standard), name_(name), box_(box)
    {
    }
    FormClientObject(const FormClientObject&) = delete;
    FormClientObject& operator=(const FormClientObject&) = delete;

    // A null standard_ is the mark of a disconnected object: methods test it before they touch
    // name_ or box_, which may be gone by then. A second call does nothing, which matters because
    // the last Release() calls this again after the form's own call.
    void disconnect() noexcept
    {
        if (standard_) standard_->Release();
        standard_ = nullptr;
        name_ = nullptr;
        box_ = nullptr;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object) return E_POINTER;
        // Both base interfaces bring an IUnknown of their own. COM tells objects apart by that
        // pointer, so a request for IUnknown must get the same one each time, here the one on the
        // IAccessible side.
        if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IDispatch)) ||
            IsEqualIID(id, __uuidof(IAccessible)))
            *object = static_cast<IAccessible*>(this);
        else if (IsEqualIID(id, __uuidof(IOleWindow)))
            *object = static_cast<IOleWindow*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out carries a reference that the client has to release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because references_ no longer exists after `delete this`.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            disconnect();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IOleWindow: how a client finds the window of an object.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (!window) return E_POINTER;
        *window = standard_ ? form_ : nullptr;
        return standard_ ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch: screen readers call IAccessible directly; no type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!standard_) return RPC_E_DISCONNECTED;
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override
    {
        if (!count) return E_POINTER;
        if (!standard_) return RPC_E_DISCONNECTED;
        *count = childId;
        // Starts at 1 for the picture and adds one for each direct child window, hidden ones
        // included: three buttons give 4. get_accChild walks the same list, so the ids from 2 up
        // to this count each find a window there.
        for (HWND w = ::GetWindow(form_, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) ++*count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!standard_) return RPC_E_DISCONNECTED;
        if (isPicture(child)) return S_FALSE;  // an element, not an object of its own
        // The other children are the form's child windows in their order, each
        // the system's object for its window. Why looked up here: Wine's client
        // object gives them only by enumeration.
        if (child.vt != VT_I4 || child.lVal <= childId) return E_INVALIDARG;
        // The first child window has id 2. For id 3 the loop takes one step and ends at the second
        // window; an id past the last window runs into null and is refused.
        HWND window = ::GetWindow(form_, GW_CHILD);
        for (LONG id = childId + 1; window && id < child.lVal; ++id) window = ::GetWindow(window, GW_HWNDNEXT);
        if (!window) return E_INVALIDARG;
        return accessibilityCalls().createStandardObject(window, OBJID_WINDOW, __uuidof(IDispatch),
                                                         reinterpret_cast<void**>(object));
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!name) return E_POINTER;
        *name = nullptr;
        if (!standard_) return RPC_E_DISCONNECTED;
        // The client gets its own copy of the name, which it must free, so a later change of the
        // name leaves that copy alone. A null string from the allocator can only be reported as
        // lack of memory.
        if (isPicture(child)) {
            *name = accessibilityCalls().allocString(name_->data(), static_cast<UINT>(name_->size()));
            return *name ? S_OK : E_OUTOFMEMORY;
        }
        return forward(child, [&](VARIANT c) { return standard_->get_accName(c, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return text(child, value, [&](VARIANT c) { return standard_->get_accValue(c, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return text(child, description, [&](VARIANT c) { return standard_->get_accDescription(c, description); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return number(child, role, ROLE_SYSTEM_GRAPHIC, [&](VARIANT c) { return standard_->get_accRole(c, role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        // Visible wherever the form is, and read-only: it takes no input and cannot have the focus.
        const LONG ours = STATE_SYSTEM_READONLY | (IsWindowVisible(form_) ? 0 : STATE_SYSTEM_INVISIBLE);
        return number(child, state, ours, [&](VARIANT c) { return standard_->get_accState(c, state); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return text(child, help, [&](VARIANT c) { return standard_->get_accHelp(c, help); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        if (!file || !topic) return E_POINTER;
        *file = nullptr;
        *topic = 0;
        if (!standard_) return RPC_E_DISCONNECTED;
        if (isPicture(child)) return S_FALSE;
        return forward(child, [&](VARIANT c) { return standard_->get_accHelpTopic(file, c, topic); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return text(child, shortcut, [&](VARIANT c) { return standard_->get_accKeyboardShortcut(c, shortcut); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override
    {
        if (!focused) return E_POINTER;
        focused->vt = VT_EMPTY;
        if (!standard_) return RPC_E_DISCONNECTED;
        // The answer is passed by reference, so fromStandard looks at it only after the inner call
        // has filled it in. A button the system names as child 2 comes out as 3.
        return fromStandard(standard_->get_accFocus(focused), *focused);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override
    {
        if (!selected) return E_POINTER;
        selected->vt = VT_EMPTY;
        if (!standard_) return RPC_E_DISCONNECTED;
        return fromStandard(standard_->get_accSelection(selected), *selected);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return text(child, action, [&](VARIANT c) { return standard_->get_accDefaultAction(c, action); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        if (!standard_) return RPC_E_DISCONNECTED;
        if (isPicture(child)) return DISP_E_MEMBERNOTFOUND;
        return forward(child, [&](VARIANT c) { return standard_->accSelect(flags, c); });
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        if (!standard_) return RPC_E_DISCONNECTED;
        if (isPicture(child)) {
            // The box is in client coordinates and clients expect screen coordinates. Only the
            // corner needs converting, since the size is the same in both: a box from 10 to 330 is
            // 320 wide wherever the form lies.
            POINT corner{box_->left, box_->top};
            ClientToScreen(form_, &corner);
            *left = corner.x;
            *top = corner.y;
            *width = box_->right - box_->left;
            *height = box_->bottom - box_->top;
            return S_OK;
        }
        return forward(child, [&](VARIANT c) { return standard_->accLocation(left, top, width, height, c); });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        if (!end) return E_POINTER;
        end->vt = VT_EMPTY;
        if (!standard_) return RPC_E_DISCONNECTED;
        const VARIANT self = childVariant(CHILDID_SELF);
        if (isPicture(start)) {
            // The buttons follow the picture, both on screen and in order.
            if (direction != NAVDIR_NEXT && direction != NAVDIR_DOWN) return S_FALSE;
            // The system's first child comes right after the picture: its id 1 becomes our 2. If
            // it has no children, its own result goes back unchanged.
            return fromStandard(standard_->accNavigate(NAVDIR_FIRSTCHILD, self, end), *end);
        }
        // The system's object does not know the picture, so the step from the form to its first
        // child must be answered before anything is forwarded.
        if (start.vt == VT_I4 && start.lVal == CHILDID_SELF && direction == NAVDIR_FIRSTCHILD) {
            *end = childVariant(childId);
            return S_OK;
        }
        VARIANT theirs;
        // The picture has been dealt with above. That has to come first, because toStandard would
        // turn its id 1 into 0, the form itself.
        if (!toStandard(start, theirs)) return E_INVALIDARG;
        const HRESULT result = fromStandard(standard_->accNavigate(direction, theirs, end), *end);
        // S_FALSE means the system's object found nothing in that direction. The picture stands
        // before all its children, so it is what precedes our id 2 (the system's 1), and it is the
        // last child when there are no others.
        if (result == S_FALSE && (direction == NAVDIR_LASTCHILD || direction == NAVDIR_PREVIOUS)) {
            *end = childVariant(childId);
            return S_OK;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override
    {
        if (!hit) return E_POINTER;
        hit->vt = VT_EMPTY;
        if (!standard_) return RPC_E_DISCONNECTED;
        // The point arrives in screen coordinates and is converted to compare it with the box. The
        // original x and y go on to the system's object, which expects them on the screen.
        // PtInRect leaves out the right and bottom edges, in keeping with the size accLocation
        // gives.
        POINT at{x, y};
        ScreenToClient(form_, &at);
        if (PtInRect(box_, at)) {
            *hit = childVariant(childId);
            return S_OK;
        }
        return fromStandard(standard_->accHitTest(x, y, hit), *hit);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        if (!standard_) return RPC_E_DISCONNECTED;
        if (isPicture(child)) return DISP_E_MEMBERNOTFOUND;
        return forward(child, [&](VARIANT c) { return standard_->accDoDefaultAction(c); });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that only Release() can destroy the object and no holder of a reference is left
    // with a dangling pointer.
    ~FormClientObject() = default;

    static bool isPicture(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == childId; }

    // Converts our ids to the system object's: the object itself stays, its children are one lower.
    static bool toStandard(const VARIANT& ours, VARIANT& theirs)
    {
        // Our 0 stays 0 and our 3 becomes 2. Callers must sort out the picture first, since its 1
        // would become 0 and the question would be answered for the whole form. Negative ids and
        // other variant types are refused.
        if (ours.vt != VT_I4 || ours.lVal < 0) return false;
        theirs = childVariant(ours.lVal == CHILDID_SELF ? CHILDID_SELF : ours.lVal - 1);
        return true;
    }
    // Converts the system object's answer naming one of its children to our ids.
    static HRESULT fromStandard(HRESULT result, VARIANT& answer)
    {
        // Only a successful answer with a positive number is raised, 2 to 3 for example. Zero is
        // the form itself, and an answer given as an object pointer or as nothing has no id to
        // shift.
        if (result == S_OK && answer.vt == VT_I4 && answer.lVal > CHILDID_SELF) ++answer.lVal;
        return result;
    }

    // Passes a call on with the converted id. The caller has already checked standard_ and handled
    // the picture.
    template <class Call>
    HRESULT forward(const VARIANT& child, Call call)
    {
        VARIANT theirs;
        if (!toStandard(child, theirs)) return E_INVALIDARG;
        return call(theirs);
    }
    // Answers `ours` (its role or its state) for the picture and forwards the rest.
    template <class Call>
    HRESULT number(const VARIANT& child, VARIANT* out, LONG ours, Call call)
    {
        if (!out) return E_POINTER;
        // Cleared before the first return that follows, so a client that ignores the result does
        // not read a leftover value.
        out->vt = VT_EMPTY;
        if (!standard_) return RPC_E_DISCONNECTED;
        if (isPicture(child)) {
            *out = childVariant(ours);
            return S_OK;
        }
        return forward(child, call);
    }
    // Answers S_FALSE for the picture, which has no such text, and forwards the rest.
    template <class Call>
    HRESULT text(const VARIANT& child, BSTR* out, Call call)
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!standard_) return RPC_E_DISCONNECTED;
        if (isPicture(child)) return S_FALSE;
        return forward(child, call);
    }

    // The first reference belongs to AccessiblePicture::object_.
    LONG references_ = 1;
    HWND form_;
    // Owned, and null once disconnected.
    IAccessible* standard_;
    // Points at AccessiblePicture's own member, as does box_. That is why AccessiblePicture must
    // not be copied or moved while the object is connected.
    const std::wstring* name_;
    const RECT* box_;
};

AccessiblePicture::AccessiblePicture(HWND form, const RECT& box)
    : form_(form), box_(box), name_(pictures::startPictureDescription)
{
}

AccessiblePicture::~AccessiblePicture()
{
    // The order counts. A client may still hold references, so Release() need not destroy the
    // object; disconnect() has by then dropped the system's object and the pointers into this one.
    // COM ends last, after those releases, and on the thread that started it.
    if (object_) {
        object_->disconnect();
        object_->Release();
    }
    if (comStarted_) accessibilityCalls().endCom();
}

std::optional<LRESULT> AccessiblePicture::answer(WPARAM flags, LPARAM objectId) noexcept
{
    // Why compared as a DWORD: sign extension would mix the ids up in a 64-bit process.
    if (static_cast<DWORD>(objectId) != static_cast<DWORD>(OBJID_CLIENT)) return std::nullopt;
    const AccessibilityCalls& calls = accessibilityCalls();
    if (!calls.usable()) return std::nullopt;
    if (!object_) {
        IAccessible* standard = nullptr;
        if (FAILED(calls.createStandardObject(form_, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&standard))) ||
            !standard)
            return std::nullopt;
        // The function is noexcept, so running out of memory must show as null and not as an
        // exception. No object has then taken over `standard`, which is why it is released here.
        object_ = new (std::nothrow) FormClientObject(form_, standard, &name_, &box_);
        if (!object_) {
            standard->Release();
            return std::nullopt;
        }
    }
    LRESULT result = calls.resultFromObject(__uuidof(IAccessible), flags, static_cast<IAccessible*>(object_));
    // Tried a second time only after COM was started here, and comStarted_ keeps that to one
    // start, matched by the one endCom in the destructor.
    if (result == CO_E_NOTINITIALIZED && !comStarted_) {
        // Handing the object to another process takes COM on this thread.
        const HRESULT started = calls.startCom(nullptr, COINIT_APARTMENTTHREADED);
        // S_FALSE, for COM already started on the thread, counts as success too and also needs its
        // CoUninitialize.
        comStarted_ = SUCCEEDED(started);
        if (comStarted_)
            result = calls.resultFromObject(__uuidof(IAccessible), flags, static_cast<IAccessible*>(object_));
    }
    return result;
}

void AccessiblePicture::shown(std::wstring_view pictureName, bool empty)
{
    // Replaces the whole name, stamps included. If building the text throws, the old name and both
    // flags stay as they were.
    name_ = empty ? pictures::emptyPictureDescription : pictures::describePicture(pictureName);
    empty_ = empty;
    changed_ = true;
}

void AccessiblePicture::stamped(std::wstring_view text)
{
    // Returns before changed_ is set, so a stamp on an empty picture raises no event either.
    if (empty_) return;
    name_ += pictures::describeStamp(text);
    changed_ = true;
}

void AccessiblePicture::announceChange() noexcept
{
    if (!changed_) return;
    changed_ = false;
    // The event carries only the ids, not the text. A client that wants the new name asks for it
    // through get_accName with child 1, so the name must be complete before this call.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, form_, OBJID_CLIENT, childId);
}

}  // namespace panyura::window
