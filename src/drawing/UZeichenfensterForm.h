#pragma once
// The drawing window as the core sees it: a top-level window whose client area is one paint box,
// with a pop-up menu offering the coordinate display in the caption and "Kopieren". The platform
// implements the window itself (TPlatform creates it); the state and rules that do not depend on
// the platform live here.

#include "drawing/UCanvas.h"
#include "drawing/UPaintBox.h"
#include "drawing/UScreenMetrics.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qor {

// What a drawing window reports to the part of the core that draws its picture. All calls come on
// the main thread.
class TZeichenfensterHandler {
public:
    virtual ~TZeichenfensterHandler() = default;
    // Put the picture onto the paint box; called under ObjectsLock and only while painting is enabled.
    virtual void PaintBoxPaint(TPaintBox& paintBox) = 0;
    // The client area, and with it the paint box, has a new size.
    virtual void FormResize() = 0;
    // The window is being closed: its picture is to be kept. It is hidden afterwards, not destroyed.
    virtual void FormClose() = 0;
    // "Kopieren" of the pop-up menu.
    virtual void CopyPicture() = 0;
    // A paint box pixel in the language's coordinates, for the caption.
    virtual TPoint FromScreen(TPoint pixel) const = 0;
    // "Bild speichern ...": the picture as a PNG file, or as the vector picture "Kopieren" makes, as
    // an SVG file. False when there is no picture or the file cannot be written.
    enum class TPictureFile : std::uint8_t { Png, Svg };
    virtual bool SavePicture(const std::filesystem::path& file, TPictureFile kind) {
        (void)file;
        (void)kind;
        return false;
    }
};

class TZeichenfensterForm {
public:
    // Outer size of a new drawing window.
    static constexpr std::int32_t kInitialWidth = 447;
    static constexpr std::int32_t kInitialHeight = 384;

    virtual ~TZeichenfensterForm() = default;
    TZeichenfensterForm() = default;
    TZeichenfensterForm(const TZeichenfensterForm&) = delete;
    TZeichenfensterForm& operator=(const TZeichenfensterForm&) = delete;

    // --- the platform's part ---
    virtual std::int32_t Left() const = 0;
    virtual std::int32_t Top() const = 0;
    virtual std::int32_t Width() const = 0; // outer size, frame and caption included
    virtual std::int32_t Height() const = 0;
    // Moves and sizes the window by its outer edges; a changed client area reaches FormResize.
    virtual void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
    virtual std::string Caption() const = 0; // code page 1252
    virtual void SetCaption(std::string_view caption) = 0;
    virtual bool Visible() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The whole window is painted again, soon (at once where there is no event loop).
    virtual void Invalidate() = 0;
    virtual TPaintBox& PaintBox() = 0;
    // The screens the window lives on.
    virtual TScreenMetrics ScreenMetrics() const = 0;

    // --- shared state and rules ---
    // Cleared by the interpreter under ObjectsLock before it frees the run's objects.
    bool PaintingEnabled = true;
    // The name shown in the caption, code page 1252.
    std::string WindowName;
    std::int32_t MouseX = 0;
    std::int32_t MouseY = 0;

    void SetHandler(TZeichenfensterHandler* handler) { handler_ = handler; }
    TZeichenfensterHandler* Handler() const { return handler_; }

    // The check mark of the pop-up item "Koordinatenanzeige".
    bool CoordinateDisplay() const { return coordinateDisplay_; }

    void SetLeft(std::int32_t left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(std::int32_t top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(std::int32_t width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(std::int32_t height) { SetBounds(Left(), Top(), Width(), height); }

    // Moves each edge that stays on the desktop; an edge that would leave it stays where it is.
    void MoveWindowBy(std::int32_t dx, std::int32_t dy);

    // The caption: the window name, then the mouse position while the coordinate display is on.
    void UpdateCaption();

    // --- entry points the platform calls on its events ---
    // Once, right after the window was made: top-right corner of the work area, fresh state.
    void FormCreate();
    // Paints under ObjectsLock. A fault of the paint (a figure beyond the 32-bit range) passes to the
    // caller with the lock released: the run's refresh reports it, an event handler must catch it.
    void PbPaint();
    void PbMouseMove(std::int32_t x, std::int32_t y);
    void Koordinatenanzeige1Click();
    void KopierenDrucken1Click();
    bool BildSpeichern1Click(const std::filesystem::path& file, TZeichenfensterHandler::TPictureFile kind) {
        return handler_ && handler_->SavePicture(file, kind);
    }
    void FormResize();
    // Closing, by the user or the program: the handler keeps the picture, then the window hides.
    void Close();

private:
    TZeichenfensterHandler* handler_ = nullptr; // not owned
    bool coordinateDisplay_ = true;
};

} // namespace qor
