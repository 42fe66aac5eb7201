/*
 * Ties the attributes and methods of a language object to a drawing window. The constructor opens
 * the window and registers the attributes; later a written attribute arrives in AttributeChanged,
 * which pushes it to the form, and a method call arrives in CallMethod, which pops its arguments
 * from the stack. Everything the user sees hangs on form_, which is null when no window was opened
 * and again after CloseWindow.
 */
#include "classes/UFenster.h"

#include "base/UCp1252.h"
#include "classes/UKlassen.h"
#include "drawing/UPlatform.h"

namespace qor {

namespace {
constexpr std::int32_t kInitialGridSpacing = 10;
} // namespace

TFenster::TFenster(std::string_view name, bool asBasePart, TObjekt* owner) : TObjekt(name, owner) {
    if (name != "FENSTER" && PlatformInstalled()) {
        form_ = std::make_unique<TFZeichnen>(Platform());
        form_->WindowObject = this;
        form_->Surface().GridVisible = true;
        form_->Surface().GridSpacing = kInitialGridSpacing;
        form_->Show();
    }
    SetClassId(kIdFenster);
    SetTypeName("FENSTER");
    RegisterMethod("verschiebe", kVerschiebe)
        .AddParameter("x-Verschiebung", ValueKind::Integer, 0)
        .AddParameter("y-Verschiebung", ValueKind::Integer, 0);
    RegisterMethod("zeichne", kZeichne).AddParameter("Figur", ValueKind::Objekt, kIdFigur);
    RegisterMethod("gitterein", kGitterein);
    RegisterMethod("gitteraus", kGitteraus);

    strichabstand_ = &RegisterAttribute("strichabstand", ValueKind::Integer);
    strichabstand_->Value.SetInteger(kInitialGridSpacing);
    name_ = &RegisterAttribute("name", ValueKind::String);
    name_->Value.SetString("Fenster");
    links_ = &RegisterAttribute("links", ValueKind::Integer);
    oben_ = &RegisterAttribute("oben", ValueKind::Integer);
    breite_ = &RegisterAttribute("breite", ValueKind::Integer);
    hoehe_ = &RegisterAttribute("höhe"_cp, ValueKind::Integer);
    auto background = CreateFarbe("", this, 0, 0, 0);
    // The raw pointer is taken before the move, which empties the unique_ptr; the colour object
    // itself stays at the same address.
    hintergrundfarbe_ = background.get();
    hintergrundfarbeAttribut_ = &RegisterObjectAttribute("hintergrundfarbe", kIdFarbe, std::move(background));
    auto grid = CreateFarbe("", this, 0, 0, 0);
    gitterfarbe_ = grid.get();
    gitterfarbeAttribut_ = &RegisterObjectAttribute("gitterfarbe", kIdFarbe, std::move(grid));
    // With a window open, colours and placement are read from the form, so the attributes start
    // with what it shows.
    if (form_) {
        hintergrundfarbe_->SetFromColourValue(static_cast<std::int32_t>(form_->Surface().Background));
        gitterfarbe_->SetFromColourValue(static_cast<std::int32_t>(form_->Surface().GridColour));
        const TZeichenfensterForm& form = form_->Form();
        links_->Value.SetInteger(form.Left());
        oben_->Value.SetInteger(form.Top());
        breite_->Value.SetInteger(form.Width());
        hoehe_->Value.SetInteger(form.Height());
    }
    MakeSetters(asBasePart);
}

TFenster::~TFenster() = default;

void TFenster::AttributeChanged(TAttribut* attribute) {
    // Past this point form_ is set, which ApplyColours and ApplyPosition rely on without testing
    // it again.
    if (!form_ || !attribute) return;
    if (attribute == name_) {
        form_->SetWindowName(name_->Value.AsString());
        form_->UpdateCaption();
    } else if (attribute == strichabstand_) {
        form_->Surface().GridSpacing = strichabstand_->Value.AsInteger();
    } else if (attribute == hintergrundfarbeAttribut_ || attribute == gitterfarbeAttribut_) {
        ApplyColours();
    } else {
        ApplyPosition(attribute);
    }
}

void TFenster::ApplyColours() {
    form_->Surface().Background = static_cast<TColor>(hintergrundfarbe_->ColourValue());
    form_->Surface().GridColour = static_cast<TColor>(gitterfarbe_->ColourValue());
    form_->Invalidate();
}

// The clamped values go back into all four attributes, but just the written one reaches the
// window. "links" and "oben" may lag behind it: after a shift by 50 from 100 the window stands at
// 150 while "links" still reads 100, and a write to "breite" must not pull it back.
void TFenster::ApplyPosition(const TAttribut* written) {
    TZeichenfensterForm& form = form_->Form();
    const TWindowBounds bounds = ClampToScreen({links_->Value.AsInteger(), oben_->Value.AsInteger(),
                                                breite_->Value.AsInteger(), hoehe_->Value.AsInteger()},
                                               form.ScreenMetrics());
    struct TEdge {
        TAttribut* TFenster::*Attribute;
        std::int32_t TWindowBounds::*Value;
        void (TZeichenfensterForm::*Apply)(std::int32_t);
    };
    static constexpr TEdge kEdges[] = {
        {&TFenster::links_, &TWindowBounds::Left, &TZeichenfensterForm::SetLeft},
        {&TFenster::oben_, &TWindowBounds::Top, &TZeichenfensterForm::SetTop},
        {&TFenster::breite_, &TWindowBounds::Width, &TZeichenfensterForm::SetWidth},
        {&TFenster::hoehe_, &TWindowBounds::Height, &TZeichenfensterForm::SetHeight},
    };
    for (const TEdge& edge : kEdges) {
        TAttribut* attribute = this->*edge.Attribute;
        StoreInteger(*attribute, bounds.*edge.Value);
        if (attribute == written) (form.*edge.Apply)(bounds.*edge.Value);
    }
}

void TFenster::CallMethod(std::int32_t number, TStack& stack) {
    switch (number) {
    case kVerschiebe: {
        // Arguments come off the stack last first. dy needs its own statement, because C++ leaves
        // open the order in which two pops inside one call would run.
        const std::int32_t dy = stack.PopInteger();
        MoveWindowBy(stack.PopInteger(), dy);
        break;
    }
    // The object is popped even without a window, so the stack stays balanced.
    case kZeichne: AddToWindow(stack.PopObject()); break;
    case kGitterein:
    case kGitteraus:
        // Shows at the next repaint, after the statement.
        if (form_) form_->Surface().GridVisible = number == kGitterein;
        break;
    default: break;
    }
}

void TFenster::Draw(TDrawCanvas&) {}

std::unique_ptr<TObjekt> TFenster::Clone(std::string_view name, TObjekt* owner) const {
    auto copy = std::make_unique<TFenster>(name, false, owner);
    CopyValue(*copy->name_, *name_);
    // The grid switch has no attribute behind it, so it is copied from surface to surface. The
    // copy has no form when it is named "FENSTER" or no platform is installed.
    if (form_ && copy->form_) copy->form_->Surface().GridVisible = form_->Surface().GridVisible;
    CopyValue(*copy->strichabstand_, *strichabstand_);
    return copy;
}

void TFenster::AddToWindow(TObjekt* figure) {
    if (!form_) return;
    // A null, an undrawable object or one that is no TSurfaceFigure adds nothing and falls through
    // to the repaint.
    if (figure && figure->Drawable())
        if (auto* drawn = dynamic_cast<TSurfaceFigure*>(figure)) form_->Surface().AddFigure(*drawn);
    form_->Repaint();
}

void TFenster::MoveWindowBy(std::int32_t dx, std::int32_t dy) {
    if (form_) form_->Form().MoveWindowBy(dx, dy);
}

void TFenster::Repaint() {
    if (form_) form_->Repaint();
}

void TFenster::PaintNow() {
    if (form_) form_->PaintNow();
}

void TFenster::CloseWindow() {
    if (!form_) return;
    // Close needs the form that reset destroys, so it comes first. A second call returns above.
    form_->Close();
    form_.reset();
}

} // namespace qor
