#include "forms/Image.h"

namespace geotest::forms {

void TImage::LoadFromFile(const std::string& formedPath) {
    // Decoded in full before anything changes: a failure leaves the previous picture.
    TBitmap bitmap = LoadBitmapFile(formedPath, Width(), Height());
    picture_ = std::move(bitmap);
    PictureChanged();
}

void TImage::SetPicture(TBitmap picture) {
    picture_ = std::move(picture);
    PictureChanged();
}

}  // namespace geotest::forms
