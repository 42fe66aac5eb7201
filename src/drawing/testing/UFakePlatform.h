#pragma once
// A platform for tests of the core: bitmaps and windows over recording canvases, a screen of any
// size, and a clipboard that keeps what was put on it. Install it with InstallPlatform or use it
// directly.

#include "drawing/UPlatform.h"
#include "drawing/UVirtualZeichenfensterForm.h"
#include "drawing/testing/URecordingCanvas.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qor::testing {

class TFakeBitmap : public TBitmap {
public:
    TFakeBitmap(std::int32_t width, std::int32_t height) : canvas_(width, height) {}

    std::int32_t Width() const override { return canvas_.PixelWidth(); }
    std::int32_t Height() const override { return canvas_.PixelHeight(); }
    void SetSize(std::int32_t width, std::int32_t height) override { canvas_.ResizePixels(width, height); }
    TRecordingCanvas& Canvas() override { return canvas_; }
    TColor Pixel(std::int32_t x, std::int32_t y) const override { return canvas_.PixelAt(x, y); }
    // Records the file name; nothing is written.
    bool SaveToPngFile(const std::filesystem::path& file) const override;

    mutable std::vector<std::filesystem::path> SavedFiles;

private:
    TRecordingCanvas canvas_;
};

class TFakeZeichenfensterForm;

class TFakePaintBox : public TPaintBox {
public:
    explicit TFakePaintBox(TFakeZeichenfensterForm& form) : form_(form), picture_(0, 0) {}

    std::int32_t Width() const override { return picture_.Width(); }
    std::int32_t Height() const override { return picture_.Height(); }
    TRecordingCanvas& Canvas() override { return picture_.Canvas(); }
    void Repaint() override;

    TFakeBitmap& Picture() { return picture_; }
    int RepaintCount = 0;

private:
    TFakeZeichenfensterForm& form_;
    TFakeBitmap picture_;
};

class TFakePlatform;

// Outer size equals client size, like the headless window.
class TFakeZeichenfensterForm : public TVirtualZeichenfensterForm {
public:
    explicit TFakeZeichenfensterForm(TFakePlatform& platform);
    ~TFakeZeichenfensterForm() override;

    // Paints at once, like the headless window.
    void Invalidate() override;
    TFakePaintBox& PaintBox() override { return paintBox_; }
    TScreenMetrics ScreenMetrics() const override;

    int InvalidateCount = 0;

protected:
    void ResizePaintBox(std::int32_t width, std::int32_t height) override {
        paintBox_.Picture().SetSize(width, height);
    }

private:
    TFakePlatform& platform_;
    TFakePaintBox paintBox_;
};

class TFakePictureRecorder : public TPictureRecorder {
public:
    TFakePictureRecorder(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
    TRecordingCanvas& Canvas() override { return canvas_; }
    // MIME type "text/x-canvas-calls"; the data is the call log, one Describe line each.
    TVectorPicture Finish() override;

private:
    TRecordingCanvas canvas_;
    std::int32_t width_;
    std::int32_t height_;
};

class TFakePlatform : public TPlatform {
public:
    TFakePlatform() = default;

    std::unique_ptr<TBitmap> CreateBitmap(std::int32_t width, std::int32_t height) override;
    std::unique_ptr<TPictureRecorder> CreatePictureRecorder(std::int32_t width, std::int32_t height) override;
    TScreenMetrics ScreenMetrics() const override { return Metrics; }
    TRecordingCanvas& MeasureCanvas() override { return measureCanvas_; }
    void SetClipboardPicture(const TVectorPicture& picture) override { Clipboard.push_back(picture); }

    // The screens the windows see; one 1920 × 1080 screen by default.
    TScreenMetrics Metrics = SingleScreen(1920, 1080);
    // Every picture put on the clipboard, oldest first.
    std::vector<TVectorPicture> Clipboard;
    // The windows alive now, in the order of creation (not owned).
    std::vector<TFakeZeichenfensterForm*> Forms;

protected:
    std::unique_ptr<TZeichenfensterForm> NewZeichenfensterForm() override;

private:
    friend class TFakeZeichenfensterForm;
    TRecordingCanvas measureCanvas_;
};

} // namespace qor::testing
