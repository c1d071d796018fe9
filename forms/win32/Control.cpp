#include "forms/Control.h"

#include <windows.h>

#include <oleacc.h>

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/win32/Native.h"

namespace geotest::forms {
namespace {

// What a screen reader says of a window, through the system's accessibility properties.
void SetAccessibleProperty(HWND hwnd, const MSAAPROPID& property, const std::string& text) {
    // Made once for the application: each making is a registry lookup and a class factory.
    IAccPropServices** kept =
        Application != nullptr ? &Application->Native().accessibility : nullptr;
    IAccPropServices* services = kept != nullptr ? *kept : nullptr;
    if (services == nullptr &&
        FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        return;
    }
    const std::wstring wide = Cp1251ToWide(text);
    services->SetHwndPropStr(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                             wide.c_str());
    if (kept != nullptr)
        *kept = services;
    else
        services->Release();
}

}  // namespace

TControl::TControl(TForm* owner, int left, int top, int width, int height)
    : owner_(*owner), left_(left), top_(top), width_(width), height_(height) {
    owner->Adopt(this);
}

TControl::~TControl() {
    if (native_ == nullptr) return;
    if (native_->hwnd != nullptr) {
        DetachControl(native_->hwnd);
        ::DestroyWindow(native_->hwnd);
    }
    if (native_->hfont != nullptr) ::DeleteObject(native_->hfont);
}

void TControl::SetNative(std::unique_ptr<NativeControl> native) {
    native_ = std::move(native);
}

void TControl::SetAccessibleName(const std::string& name) {
    SetAccessibleProperty(native_->hwnd, PROPID_ACC_NAME, name);
}

void TControl::SetAccessibleDescription(const std::string& description) {
    SetAccessibleProperty(native_->hwnd, PROPID_ACC_DESCRIPTION, description);
}

}  // namespace geotest::forms
