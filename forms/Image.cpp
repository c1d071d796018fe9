/*
 * Keeps the picture of an image area as a shared read-only bitmap and passes dropped paths to the
 * handler; both SetPicture overloads end in PictureChanged, where the backend redraws.
 */
#include "forms/Image.h"

#include "forms/Application.h"

namespace geotest::forms {

void TImage::LoadFromFile(const std::string& formedPath) {
    // Decoded in full before anything changes: a failure leaves the previous picture.
    TBitmap bitmap = LoadBitmapFile(formedPath, Width(), Height());
    SetPicture(std::move(bitmap));
}

void TImage::AcceptFiles(std::function<void(const std::string& path)> handler) {
    onDrop_ = std::move(handler);
    TakeDrops();
}

void TImage::FileDropped(const std::string& path) {
    // A drop that comes before AcceptFiles, or while no application object exists, is ignored.
    if (onDrop_ && Application != nullptr) Application->RunHandler([&] { onDrop_(path); });
}

void TImage::SetPicture(TBitmap picture) {
    SetPicture(std::make_shared<const TBitmap>(std::move(picture)));
}

void TImage::SetPicture(std::shared_ptr<const TBitmap> picture) {
    picture_ = std::move(picture);
    PictureChanged();
}

const TBitmap& TImage::Picture() const {
    // Static, so the reference stays valid when there is no picture.
    static const TBitmap none{};
    return picture_ != nullptr ? *picture_ : none;
}

}  // namespace geotest::forms
