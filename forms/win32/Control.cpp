/*
 * Ties a control's life to its window and hands its accessible texts to the system as late as
 * possible. A name or description joins the application's shared waiting list; while the
 * annotation service does not exist, the window is subclassed so that its WM_GETOBJECT flushes the
 * whole list, for every window in it. The destructor takes the window's entries out of that list
 * before the handle dies. A derived constructor must call SetNative and store its window before
 * the other methods are used, since they read the native object unchecked.
 */
#include "forms/Control.h"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/win32/Native.h"

namespace geotest::forms {
namespace {

// A control's WM_GETOBJECT (its window procedure is the system's): the waiting properties are
// given before the system answers the client.
LRESULT CALLBACK AskedForAccessibility(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR) {
    if (message == WM_GETOBJECT) GiveAccessibleProperties();
    // The flush may just have removed this very subclass; the message still has to go on to the
    // system's procedure.
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// What a screen reader says of a window, through the system's accessibility properties: given at
// once when the service is already made, else when a client first asks.
void SetAccessibleProperty(HWND hwnd, const MSAAPROPID& property, const std::string& text) {
    if (Application == nullptr) return;
    NativeApplication& native = Application->Native();
    // Entries are added, not replaced: a name set twice while waiting is given twice in order, so
    // the later text wins.
    native.waitingProperties.push_back({hwnd, property, Cp1251ToWide(text)});
    if (native.accessibility != nullptr) {
        GiveAccessibleProperties();
    } else {
        ::SetWindowSubclass(hwnd, AskedForAccessibility, 1, 0);
    }
}

}  // namespace

void GiveAccessibleProperties() {
    if (Application == nullptr) return;
    NativeApplication& native = Application->Native();
    if (native.waitingProperties.empty()) return;
    if (!native.comStarted) {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        native.comStarted = true;
    }
    if (native.accessibility == nullptr &&
        FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IAccPropServices,
                                  reinterpret_cast<void**>(&native.accessibility)))) {
        // The list and the subclasses stay as they are, so the next WM_GETOBJECT tries again.
        native.accessibility = nullptr;
        return;
    }
    // A window with both a name and a description has two entries but one subclass, so its second
    // removal finds nothing and does no harm.
    for (const auto& [hwnd, property, text] : native.waitingProperties) {
        ::RemoveWindowSubclass(hwnd, AskedForAccessibility, 1);
        native.accessibility->SetHwndPropStr(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                             property, text.c_str());
    }
    native.waitingProperties.clear();
}

TControl::TControl(TForm* owner, int left, int top, int width, int height)
    : owner_(*owner), left_(left), top_(top), width_(width), height_(height) {
    owner->Adopt(this);
}

TControl::~TControl() {
    if (native_ == nullptr) return;
    if (native_->hwnd != nullptr) {
        if (Application != nullptr) {
            auto& waiting = Application->Native().waitingProperties;
            // Left in the list, the entry would later be given for a dead handle, or for another
            // window that had received the same one.
            std::erase_if(waiting, [&](const auto& p) { return p.hwnd == native_->hwnd; });
        }
        ::RemoveWindowSubclass(native_->hwnd, AskedForAccessibility, 1);
        // Detached first, so that messages sent during DestroyWindow no longer lead ControlOf to a
        // half-destroyed object.
        DetachControl(native_->hwnd);
        ::DestroyWindow(native_->hwnd);
    }
    // Deleted only after the window that drew with it is gone.
    if (native_->hfont != nullptr) ::DeleteObject(native_->hfont);
}

void TControl::SetNative(std::unique_ptr<NativeControl> native) {
    native_ = std::move(native);
}

void TControl::SetAccessibleName(const std::string& name) {
    SetAccessibleProperty(native_->hwnd, PROPID_ACC_NAME, name);
}

void TControl::SetEnabled(bool enabled) {
    ::EnableWindow(native_->hwnd, enabled ? TRUE : FALSE);
}

bool TControl::Enabled() const {
    return ::IsWindowEnabled(native_->hwnd) != FALSE;
}

void TControl::Repaint() {
    ::RedrawWindow(native_->hwnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TControl::SetAccessibleDescription(const std::string& description) {
    SetAccessibleProperty(native_->hwnd, PROPID_ACC_DESCRIPTION, description);
}

}  // namespace geotest::forms
