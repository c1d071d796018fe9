#pragma once
// A picture area: the bitmap is drawn at its own size from the top-left corner, clipped to the
// area, neither stretched nor centred.
// Backend hooks (each of forms/qt and forms/win32 defines them): TImage: its constructor,
// PictureChanged, TakeDrops.
// Shared by both, in forms/Image.cpp: LoadFromFile, SetPicture.

#include <functional>
#include <memory>
#include <string>

#include "forms/Control.h"
#include "platform/Bitmap.h"

namespace geotest::forms {

class TImage : public TControl {
  public:
    TImage(TForm* owner, int left, int top, int width, int height);
    // Decodes the part of the file the area can show; the picture changes only on success.
    void LoadFromFile(const std::string& formedPath);
    // Shows a picture made in memory (the tools' overview sheet).
    void SetPicture(TBitmap picture);
    // Shows a picture kept elsewhere, without a copy (null: none); it must not change meanwhile.
    void SetPicture(std::shared_ptr<const TBitmap> picture);
    // What the area shows: the decoded top-left part, empty (width 0) at first.
    const TBitmap& Picture() const;

    // From now on the area takes a file dropped on it (from a file manager or the desktop):
    // handler gets its path (UTF-8), the first one's when several come at once.
    void AcceptFiles(std::function<void(const std::string& path)> handler);
    // A file dropped: the backends call it; the handler runs as an event handler.
    void FileDropped(const std::string& path);

  private:
    void PictureChanged();  // the backend redraws
    void TakeDrops();       // the backend lets drops reach the area
    std::function<void(const std::string&)> onDrop_;
    std::shared_ptr<const TBitmap> picture_;
};

}  // namespace geotest::forms
