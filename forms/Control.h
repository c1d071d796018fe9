#pragma once
// What every control has: its owner form, its place on the form's client area in design
// pixels, and what a screen reader says of it. The form owns its controls.
// Backend hooks (each of forms/qt and forms/win32 defines them): TControl: its constructor and
// destructor, SetNative, SetAccessibleName, SetAccessibleDescription,
// SetEnabled, Enabled, Repaint.

#include <memory>
#include <string>

namespace geotest::forms {

class TForm;
struct NativeControl;

class TControl {
  public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    TForm& Owner() const { return owner_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void SetAccessibleName(const std::string& name);
    void SetAccessibleDescription(const std::string& description);

    // A disabled control is shown greyed and takes no clicks, keys or focus.
    void SetEnabled(bool enabled);
    bool Enabled() const;

    // Drawn now rather than when the program next waits for events: what a handler shows
    // before a longer step is seen during it, not after.
    void Repaint();

    NativeControl& Native() const { return *native_; }

  protected:
    TControl(TForm* owner, int left, int top, int width, int height);
    // Set by each control's constructor, which makes the native control.
    void SetNative(std::unique_ptr<NativeControl> native);

  private:
    TForm& owner_;
    int left_, top_, width_, height_;
    std::unique_ptr<NativeControl> native_;
};

}  // namespace geotest::forms
