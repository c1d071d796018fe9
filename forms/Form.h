#pragma once
// A top-level window. Controls are placed in client coordinates inside a client area of the
// design size (the outer size less the frame and title bar it was designed with); a window
// smaller than its controls scrolls, a larger one leaves them where they are.
// Backend hooks (each of forms/qt and forms/win32 defines them): TForm: its constructor and
// destructor, Show, Hide, Visible, SetCaption, SetBounds, SetBorderIcons, SetColor, SetFont,
// ApplyTabOrder, Snapshot, ShortcutAdded.
// Shared by both, in forms/Form.cpp: Adopt, SetTabOrder, CloseQuery, AddShortcut, RunShortcut.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/Graphics.h"
#include "platform/Bitmap.h"

namespace geotest::forms {

class TControl;
struct NativeForm;

// The frame the windows were designed with: 4 pixels at the sides and bottom, and a caption 30
// pixels high from the top edge. The client area is the outer size less these.
inline constexpr int DesignFrameWidth = 4;
inline constexpr int DesignCaptionHeight = 30;

// A window this much smaller than its design (window managers and scaled displays round by a
// device pixel or two) still shows no scroll bars.
inline constexpr int ScrollSlack = 2;

struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TRect&) const = default;
};

// Where a window designed at design (the frame's place and outer size) goes on a screen whose
// available area is area: where designed when it lies wholly on the area, else moved onto it,
// and made no larger than the area.
TRect PlaceOnArea(const TRect& design, const TRect& area);

class TForm {
  public:
    TForm();
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    void SetCaption(const std::string& caption);
    const std::string& Caption() const { return caption_; }
    // Place of the frame and outer size, frame and title bar included.
    void SetBounds(int left, int top, int outerWidth, int outerHeight);
    // What SetBounds was given last: where the window was designed to stand, and its outer size.
    const TRect& DesignBounds() const { return designBounds_; }
    void SetBorderIcons(std::initializer_list<TBorderIcon> icons);
    void SetColor(TColor color);
    // The font of the window and of controls without a font of their own.
    void SetFont(const TFont& font);

    // Shows the window (where it was designed, or as near as the screen allows) and gives the
    // focus to the first control in tab order.
    void Show();
    void Hide();
    bool Visible() const;

    // The client area at its design size and 96 dpi as it is drawn now, shown or not: what a
    // person sees of the window inside its frame. Pixels 0xFFRRGGBB. Fails (Failure) when the
    // host cannot draw, as with no desktop to draw on, rather than give a blank picture.
    TBitmap Snapshot() const;

    // Controls in tab order; the first gets the focus when the form is shown.
    void SetTabOrder(std::initializer_list<TControl*> controls);
    const std::vector<TControl*>& TabOrder() const { return tabOrder_; }

    virtual void FormCreate() {}

    // Asked when a person closes the window (its close button, Alt+F4): false keeps it open. A
    // failure in it is reported and keeps the window open.
    std::function<bool()> OnCloseQuery;
    // What the backend calls on a close request: whether the window may close.
    bool CloseQuery();

    // A key chord that runs handler, through the application's RunHandler, wherever the focus is
    // in this window: "Ctrl+" and a Latin letter as the key is labelled ("Ctrl+S", whatever the
    // keyboard layout), "Ctrl+PgUp" or "Ctrl+PgDown".
    void AddShortcut(const std::string& chord, std::function<void()> handler);
    const std::vector<std::pair<std::string, std::function<void()>>>& Shortcuts() const {
        return shortcuts_;
    }
    // What the backend calls when the index-th chord added is pressed.
    void RunShortcut(std::size_t index);

    // Called by each control's constructor: the form owns its controls.
    void Adopt(TControl* control);
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
    NativeForm& Native() const { return *native_; }

  private:
    void ApplyTabOrder();                   // the backend's part of SetTabOrder
    void ShortcutAdded(std::size_t index);  // the backend's part of AddShortcut

    std::string caption_;
    TRect designBounds_;
    std::vector<TControl*> tabOrder_;
    std::vector<std::pair<std::string, std::function<void()>>> shortcuts_;
    std::unique_ptr<NativeForm> native_;
    std::vector<std::unique_ptr<TControl>> controls_;  // destroyed before the native window
};

}  // namespace geotest::forms
