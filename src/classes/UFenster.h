#pragma once
// The language's handle on a drawing window ("FENSTER"). Creating one opens a drawing window on the
// installed platform; its attributes place and name the window and style its grid, its methods
// move it, switch the grid and add figures to it. Not a figure itself.

#include "classes/UFarbe.h"
#include "drawing/UZeichenfenster.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace qor {

class TFenster : public TObjekt {
public:
    static constexpr std::int32_t kVerschiebe = 1;
    static constexpr std::int32_t kZeichne = 2;
    static constexpr std::int32_t kGitterein = 80;
    static constexpr std::int32_t kGitteraus = 81;

    // Opens a drawing window unless name is exactly "FENSTER" (the factory's prototype) or no
    // platform is installed; without one the object keeps its attributes and does nothing else.
    TFenster(std::string_view name, bool asBasePart, TObjekt* owner);
    ~TFenster() override;

    void AttributeChanged(TAttribut* attribute) override;
    void CallMethod(std::int32_t number, TStack& stack) override;
    void Draw(TDrawCanvas& surface) override;
    // A new window (a drawing window of its own) with this one's name, grid switch and spacing;
    // the new window's caption and surface keep their start values. Assign copies nothing.
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;

    // Adds a drawable figure to the surface; repaints the window in every case.
    void AddToWindow(TObjekt* figure);
    // Moves each edge of the window that stays on the desktop; "links" and "oben" stay as they are.
    void MoveWindowBy(std::int32_t dx, std::int32_t dy);
    // The run's refresh after a statement: the window paints now (or refreshes, painting on demand).
    void Repaint();
    // The window paints now in any case.
    void PaintNow();
    // The end of a run: closes the window, which keeps its picture, and releases it.
    void CloseWindow();

    // The drawing window, none for the prototype and after CloseWindow.
    TFZeichnen* Form() const { return form_.get(); }

private:
    void ApplyColours();
    void ApplyPosition(const TAttribut* written);

    std::unique_ptr<TFZeichnen> form_;
    TAttribut* strichabstand_;
    TAttribut* name_;
    TAttribut* links_;
    TAttribut* oben_;
    TAttribut* breite_;
    TAttribut* hoehe_;
    TFarbe* hintergrundfarbe_;
    TFarbe* gitterfarbe_;
    TAttribut* hintergrundfarbeAttribut_;
    TAttribut* gitterfarbeAttribut_;
};

} // namespace qor
