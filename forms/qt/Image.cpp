#include "forms/Image.h"

#include "forms/qt/Native.h"

namespace geotest::forms {

TImage::TImage(TForm* owner, int left, int top, int width, int height)
    : TControl(owner, left, top, width, height) {
    auto* image = new ImageWidget(ClientOf(owner));
    SetNative(std::make_unique<NativeControl>(NativeControl{image}));
    Place(image, left, top, width, height);
}

void TImage::PictureChanged() {
    auto* widget = static_cast<ImageWidget*>(Native().widget);
    // The image reads the bitmap's own pixels (0xFFRRGGBB, as RGB32 holds them): no copy. The
    // old image goes before the bitmap it reads.
    const TBitmap& picture = Picture();
    widget->picture =
        picture.Width > 0
            ? QImage(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width,
                     picture.Height, picture.Width * 4, QImage::Format_RGB32)
            : QImage();
    widget->shown = picture_;
    widget->update();
}

void TImage::TakeDrops() {
    auto* widget = static_cast<ImageWidget*>(Native().widget);
    widget->image = this;
    widget->setAcceptDrops(true);
}

}  // namespace geotest::forms
