/*
 * Turns the control's pixels into a QImage that its ImageWidget paints, and lets that widget pass
 * dropped files back to the control once TakeDrops is called.
 */
#include "forms/Image.h"

#include <cstring>

#include "forms/qt/Native.h"

namespace geotest::forms {

TImage::TImage(TForm* owner, int left, int top, int width, int height)
    : TControl(owner, left, top, width, height) {
    auto* image = new ImageWidget(ClientOf(owner));
    SetNative(std::make_unique<NativeControl>(NativeControl{image}));
    Place(image, left, top, width, height);
}

void TImage::PictureChanged() {
    QImage image;
    if (picture_.Width > 0) {
        image = QImage(picture_.Width, picture_.Height, QImage::Format_RGB32);
        for (int y = 0; y < picture_.Height; ++y) {
            // Pixels holds the rows one after another, four bytes a pixel: at width 4, row 2
            // starts at element 8 and takes 16 bytes.
            std::memcpy(image.scanLine(y),
                        picture_.Pixels.data() + static_cast<std::size_t>(y) * picture_.Width,
                        static_cast<std::size_t>(picture_.Width) * 4);
        }
    }
    auto* widget = static_cast<ImageWidget*>(Native().widget);
    widget->picture = std::move(image);
    widget->update();
}

void TImage::TakeDrops() {
    auto* widget = static_cast<ImageWidget*>(Native().widget);
    widget->image = this;
    widget->setAcceptDrops(true);
}

}  // namespace geotest::forms
