// What accessibility tools (screen readers, UI Automation through its MSAA
// bridge) read of the tab row: a page-tab list whose children are the tabs,
// each with its page's name, where it is drawn, whether it is the open one
// and the focused one, and the action that opens it. The window draws the
// tabs itself and a little left of where the system's control keeps them,
// so the row answers for itself instead of leaving it to the system's
// reading of the control; what concerns the control as a whole (its parent,
// its place, its state) still comes from the system's object.

#include "win/controls.h"
// Needs windows.h first.
#include <commctrl.h>
#include <oleacc.h>

namespace zel::win {
namespace {

// The verb a screen reader offers for a tab.
constexpr wchar_t kOpenTab[] = L"Переключить";

class TabRow final : public IAccessible {
  public:
    explicit TabRow(HWND tabs) : tabs_(tabs) {
        // If the system's object cannot be made, system_ stays null and every answer that would be
        // delegated to it becomes S_FALSE instead.
        CreateStdAccessibleObject(tabs, OBJID_CLIENT, __uuidof(IAccessible),
                                  reinterpret_cast<void**>(&system_));
    }
    // Copying is deleted because a copy would share system_ and release it a second time in its
    // destructor.
    TabRow(const TabRow&) = delete;
    TabRow& operator=(const TabRow&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!out) return E_POINTER;
        // IDispatch is handed out too, because IAccessible derives from it and tools may ask for
        // either.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Interlocked because tools may call from threads other than the window's.
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        // Deleting through Release is the only way the object ends, since the destructor is
        // private.
        if (left == 0) delete this;
        return ULONG(left);
    }

    // IDispatch: tools call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // A type-info count of zero tells callers to use IAccessible's methods directly rather
        // than late binding.
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        // A tool may hold this object after the window is gone, so every entry point checks the
        // window before touching it.
        if (!alive()) return CO_E_OBJNOTCONNECTED;
        return system_ ? system_->get_accParent(parent) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        if (!alive()) return CO_E_OBJNOTCONNECTED;
        *count = tabCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT which, IDispatch** child) override {
        if (!child) return E_POINTER;
        *child = nullptr;
        const HRESULT h = check(which);
        if (h != S_OK) return h;
        // The tabs are simple elements of the row, not objects of their own.
        return which.lVal == CHILDID_SELF ? E_INVALIDARG : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT which, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        const HRESULT h = check(which);
        if (h != S_OK) return h;
        // The row's own name is whatever the system's object finds for the control.
        if (which.lVal == CHILDID_SELF)
            return system_ ? system_->get_accName(which, name) : S_FALSE;
        *name = SysAllocString(tabCaption(tabs_, which.lVal - 1).c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT which, BSTR* value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        const HRESULT h = check(which);
        // Neither the row nor a tab has a value.
        return h != S_OK ? h : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT which, BSTR* text) override {
        if (!text) return E_POINTER;
        *text = nullptr;
        const HRESULT h = check(which);
        return h != S_OK ? h : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT which, VARIANT* role) override {
        if (!role) return E_POINTER;
        VariantInit(role);
        const HRESULT h = check(which);
        if (h != S_OK) return h;
        role->vt = VT_I4;
        // The row is a page-tab list and each child is a page tab; this holds even without the
        // system's object.
        role->lVal = which.lVal == CHILDID_SELF ? ROLE_SYSTEM_PAGETABLIST : ROLE_SYSTEM_PAGETAB;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT which, VARIANT* state) override {
        if (!state) return E_POINTER;
        VariantInit(state);
        const HRESULT h = check(which);
        if (h != S_OK) return h;
        // The row's state comes from the system's object. Without that object the row reports a
        // state of 0.
        if (which.lVal == CHILDID_SELF && system_) return system_->get_accState(which, state);
        long s = 0;
        if (which.lVal != CHILDID_SELF) {
            s = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
            // Only the open tab is selected. It is focused only while the control itself has
            // keyboard focus.
            if (which.lVal - 1 == current()) {
                s |= STATE_SYSTEM_SELECTED;
                if (GetFocus() == tabs_) s |= STATE_SYSTEM_FOCUSED;
            }
        }
        state->vt = VT_I4;
        state->lVal = s;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT which, BSTR* help) override {
        // Help and description both report nothing (S_FALSE) after the same validity check.
        return get_accDescription(which, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT which, long* topic) override {
        if (!file || !topic) return E_POINTER;
        *file = nullptr;
        *topic = 0;
        const HRESULT h = check(which);
        return h != S_OK ? h : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT which, BSTR* keys) override {
        if (!keys) return E_POINTER;
        *keys = nullptr;
        const HRESULT h = check(which);
        if (h != S_OK) return h;
        // Only the row can have a keyboard shortcut, and only through the system's object. Tabs
        // report none.
        return which.lVal == CHILDID_SELF && system_ ? system_->get_accKeyboardShortcut(which, keys)
                                                     : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VariantInit(focus);
        if (!alive()) return CO_E_OBJNOTCONNECTED;
        // S_FALSE, with an empty VARIANT, says the focus is outside this object.
        if (GetFocus() != tabs_) return S_FALSE;
        focus->vt = VT_I4;
        focus->lVal = current() + 1;  // the open tab; the row itself when none is
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        VariantInit(selection);
        if (!alive()) return CO_E_OBJNOTCONNECTED;
        // TCM_GETCURSEL gives -1 when no tab is open, and then nothing is selected.
        if (current() < 0) return S_FALSE;
        selection->vt = VT_I4;
        selection->lVal = current() + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT which, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        const HRESULT h = check(which);
        if (h != S_OK) return h;
        // The row has no default action; each tab's action is the verb kOpenTab.
        if (which.lVal == CHILDID_SELF) return S_FALSE;
        *action = SysAllocString(kOpenTab);
        return *action ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT which) override {
        const HRESULT h = check(which);
        if (h != S_OK) return h;
        // One tab is open at a time: it can be taken, not added or removed.
        const long supported = SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION;
        // Taking focus, taking selection or both are accepted. Zero flags, the row itself, or
        // adding or removing selection (which a single open tab cannot support) are rejected.
        if (which.lVal == CHILDID_SELF || (flags & ~supported) != 0 || flags == 0)
            return E_INVALIDARG;
        if (flags & SELFLAG_TAKEFOCUS) SetFocus(tabs_);
        // Opens tab index id - 1 through the window's own message, as a press would.
        if (flags & SELFLAG_TAKESELECTION) open(which.lVal - 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT which) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        const HRESULT h = check(which);
        if (h != S_OK) return h;
        if (which.lVal == CHILDID_SELF)
            return system_ ? system_->accLocation(left, top, width, height, which) : S_FALSE;
        // The tab's rectangle comes from the window's own layout, not the control's, so tools see
        // where the tab is actually drawn.
        RECT r = tabRects(tabs_)[size_t(which.lVal - 1)];
        // Passing the RECT as two POINTs converts both corners from client to screen coordinates,
        // which accLocation must return.
        MapWindowPoints(tabs_, nullptr, reinterpret_cast<POINT*>(&r), 2);
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        VariantInit(end);
        const HRESULT h = check(start);
        if (h != S_OK) return h;
        // Worked through with three tabs: next from tab 3 gives 0 and previous from tab 1 gives 0.
        // Up and down leave `to` at 0, as does first child of an empty row. Each of these ends as
        // S_FALSE, meaning no element in that direction.
        const long n = tabCount();
        long to = 0;
        if (start.lVal == CHILDID_SELF) {
            if (direction == NAVDIR_FIRSTCHILD)
                to = n > 0 ? 1 : 0;
            else if (direction == NAVDIR_LASTCHILD)
                to = n;
            else
                return system_ ? system_->accNavigate(direction, start, end) : S_FALSE;
        } else if (direction == NAVDIR_NEXT || direction == NAVDIR_RIGHT) {
            // Right counts as next because the tabs lie in one row, left to right in id order.
            to = start.lVal < n ? start.lVal + 1 : 0;
        } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_LEFT) {
            to = start.lVal - 1;
        } else if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            return E_INVALIDARG;  // a tab has no children
        }
        // Any target of 0 or less means "none". It is never reported as the row itself.
        if (to <= 0) return S_FALSE;
        end->vt = VT_I4;
        end->lVal = to;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        VariantInit(hit);
        if (!alive()) return CO_E_OBJNOTCONNECTED;
        POINT p{x, y};
        ScreenToClient(tabs_, &p);
        RECT client;
        GetClientRect(tabs_, &client);
        // Points outside the control's client area belong to another object, so the answer is
        // S_FALSE.
        if (!PtInRect(&client, p)) return S_FALSE;
        hit->vt = VT_I4;
        hit->lVal = tabAt(tabs_, p) + 1;  // CHILDID_SELF between and below the tabs
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT which) override {
        const HRESULT h = check(which);
        if (h != S_OK) return h;
        // The row itself cannot be opened; only its tabs can.
        if (which.lVal == CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
        open(which.lVal - 1);
        return S_OK;
    }
    // Tab names come from their captions, so tools may not set them.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    // Releases the reference that the constructor's CreateStdAccessibleObject call gave to this
    // object.
    ~TabRow() {
        if (system_) system_->Release();
    }
    // A tool may keep the object after the window has gone.
    bool alive() const { return IsWindow(tabs_) != FALSE; }
    // The row asks the control on every call, so counts and the open tab are never cached and
    // cannot go stale.
    long tabCount() const { return long(SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0)); }
    int current() const { return int(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)); }
    // S_OK for the row itself or one of its tabs.
    HRESULT check(const VARIANT& which) const {
        // Every per-child method goes through here first. It rejects a gone window, a non-integer
        // VARIANT, and ids outside 0..tabCount().
        if (!alive()) return CO_E_OBJNOTCONNECTED;
        if (which.vt != VT_I4 || which.lVal < CHILDID_SELF || which.lVal > tabCount())
            return E_INVALIDARG;
        return S_OK;
    }
    // Opens the tab as a press on it does.
    void open(int tab) const { SendMessageW(tabs_, kOpenTabMessage, WPARAM(tab), 0); }

    HWND tabs_;
    // This is the system's object for the control's client area, owned by this object; it is null
    // if creating it failed.
    IAccessible* system_ = nullptr;
    // The count starts at 1 for the creator's reference, which tabRowObject drops after handing
    // the object over.
    LONG refs_ = 1;
};

// A control named by the captions of its labels: the system's object for
// it, but for its own name.
class Named final : public IAccessible {
  public:
    // The system's object is made for the named control itself, so every answer except the
    // control's own name stays the system's.
    Named(HWND h, std::wstring name) : name_(std::move(name)) {
        CreateStdAccessibleObject(h, OBJID_CLIENT, __uuidof(IAccessible),
                                  reinterpret_cast<void**>(&system_));
    }
    Named(const Named&) = delete;
    Named& operator=(const Named&) = delete;
    // namedProc only hands out an object that is ready; that is why the forwarding methods below
    // may use system_ without a null test.
    bool ready() const { return system_ != nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!out) return E_POINTER;
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return ULONG(left);
    }
    // Unlike TabRow, the dispatch methods here pass through to the system's object.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return system_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override {
        return system_->GetTypeInfo(i, l, t);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l,
                                            DISPID* d) override {
        return system_->GetIDsOfNames(r, n, c, l, d);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v,
                                     EXCEPINFO* e, UINT* a) override {
        return system_->Invoke(d, r, l, f, p, v, e, a);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT which, BSTR* name) override {
        if (!name) return E_POINTER;
        // Only the control itself takes the label-made name. Children and any non-integer id get
        // the system's names.
        if (which.vt != VT_I4 || which.lVal != CHILDID_SELF)
            return system_->get_accName(which, name);
        *name = SysAllocString(name_.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override {
        return system_->get_accParent(p);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override {
        return system_->get_accChildCount(n);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT w, IDispatch** c) override {
        return system_->get_accChild(w, c);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT w, BSTR* v) override {
        return system_->get_accValue(w, v);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT w, BSTR* d) override {
        return system_->get_accDescription(w, d);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT w, VARIANT* r) override {
        return system_->get_accRole(w, r);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT w, VARIANT* s) override {
        return system_->get_accState(w, s);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT w, BSTR* h) override {
        return system_->get_accHelp(w, h);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT w, long* t) override {
        return system_->get_accHelpTopic(f, w, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT w, BSTR* k) override {
        return system_->get_accKeyboardShortcut(w, k);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* f) override { return system_->get_accFocus(f); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* s) override {
        return system_->get_accSelection(s);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT w, BSTR* a) override {
        return system_->get_accDefaultAction(w, a);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long f, VARIANT w) override {
        return system_->accSelect(f, w);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* l, long* t, long* w, long* h, VARIANT c) override {
        return system_->accLocation(l, t, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long d, VARIANT s, VARIANT* e) override {
        return system_->accNavigate(d, s, e);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* h) override {
        return system_->accHitTest(x, y, h);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT w) override {
        return system_->accDoDefaultAction(w);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    // The value can still be set through the system's object, while the name set from the labels
    // stays fixed.
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT w, BSTR v) override {
        return system_->put_accValue(w, v);
    }

  private:
    ~Named() {
        if (system_) system_->Release();
    }
    std::wstring name_;
    IAccessible* system_ = nullptr;
    LONG refs_ = 1;
};

// Answers accessibility tools' request for a named control's object; the
// name rides as the subclass's data.
LRESULT CALLBACK namedProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    // The name string was allocated by nameByLabels and is owned by this subclass until
    // WM_NCDESTROY.
    auto* name = reinterpret_cast<std::wstring*>(data);
    switch (msg) {
        case WM_GETOBJECT:
            // Compared as LONG because the object id arrives in the low 32 bits of lParam and
            // OBJID_CLIENT is negative.
            if (LONG(lp) == LONG(OBJID_CLIENT)) {
                auto* object = new Named(h, *name);
                LRESULT result = 0;
                // LresultFromObject takes its own reference for the tool; the Release below drops
                // only the creator's reference.
                if (object->ready()) result = LresultFromObject(__uuidof(IAccessible), wp, object);
                object->Release();
                // On failure the message falls through to the default procedure, so the tool still
                // gets the system's unnamed object.
                if (result > 0) return result;
            }
            break;
        case WM_NCDESTROY:
            // The subclass is removed before its data is freed, so no later message can reach a
            // deleted name.
            RemoveWindowSubclass(h, namedProc, 0);
            delete name;
            break;
    }
    return DefSubclassProc(h, msg, wp, lp);
}

}  // namespace

// For each control found by name, its name is built from its labels' captions in order and
// attached by subclassing. With two labels the name reads "A, B". A control that is not found, or
// a null label, is skipped.
void nameByLabels(const std::function<HWND(std::string_view)>& control,
                  std::span<const layout::NamedBy> named) {
    for (const layout::NamedBy& n : named) {
        HWND h = control(n.control);
        if (!h) continue;
        std::wstring name;
        for (const char* label : n.labels) {
            if (!label) continue;
            const int length = GetWindowTextLengthW(control(label));
            std::wstring caption(size_t(length) + 1, L'\0');
            // Resized to the count actually copied, which drops the room left for the terminator.
            caption.resize(size_t(GetWindowTextW(control(label), caption.data(), length + 1)));
            // Element-by-element copy from wchar_t to char16_t, both UTF-16 on Windows, so
            // shownCaption receives the same text.
            const std::u16string shown(caption.begin(), caption.end());
            if (!name.empty()) name += L", ";
            name += wide(shownCaption(shown));
        }
        // Each control gets its own heap copy of the name, which namedProc deletes when the window
        // is destroyed.
        SetWindowSubclass(h, namedProc, 0, DWORD_PTR(new std::wstring(std::move(name))));
    }
}

// Built for the control's WM_GETOBJECT request, with flags as that message's wParam. The object
// lives on only through the reference LresultFromObject keeps for the tool.
LRESULT tabRowObject(HWND tabs, WPARAM flags) {
    auto* row = new TabRow(tabs);
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), flags, row);
    row->Release();
    return result;
}

// Tells tools that the open tab changed, using child id open + 1 to match TabRow's numbering. A
// focus event follows only while the control holds keyboard focus, and nothing is sent when no tab
// is open.
void tabRowChanged(HWND tabs) {
    const int open = int(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
    if (open < 0) return;
    NotifyWinEvent(EVENT_OBJECT_SELECTION, tabs, OBJID_CLIENT, open + 1);
    if (GetFocus() == tabs) NotifyWinEvent(EVENT_OBJECT_FOCUS, tabs, OBJID_CLIENT, open + 1);
}

}  // namespace zel::win
