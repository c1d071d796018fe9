#include "forms/Image.h"

#include "forms/Application.h"

namespace geotest::forms {

void TImage::LoadFromFile(const std::string& formedPath) {
    // Decoded in full before anything changes: a failure leaves the previous picture.
    TBitmap bitmap = LoadBitmapFile(formedPath, Width(), Height());
    picture_ = std::move(bitmap);
    PictureChanged();
}

void TImage::AcceptFiles(std::function<void(const std::string& path)> handler) {
    onDrop_ = std::move(handler);
    TakeDrops();
}

void TImage::FileDropped(const std::string& path) {
    if (onDrop_ && Application != nullptr) Application->RunHandler([&] { onDrop_(path); });
}

void TImage::SetPicture(TBitmap picture) {
    picture_ = std::move(picture);
    PictureChanged();
}

}  // namespace geotest::forms
