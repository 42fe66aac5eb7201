#include "classes/UGruppe.h"

#include "base/UNumericFault.h"
#include "base/URounding.h"
#include "classes/UKlassen.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace qor {

namespace {

// Lines (class ids that are multiples of this) keep their colour in "farbe" besides the outline.
constexpr std::int32_t kLineIdFactor = 23;
// A group's box starts from these and widens around its members.
constexpr double kBoxStart = 10000;

void Widen(TEdges& box, const TEdges& around) {
    box.Left = std::min(box.Left, around.Left);
    box.Right = std::max(box.Right, around.Right);
    box.Top = std::max(box.Top, around.Top);
    box.Bottom = std::min(box.Bottom, around.Bottom);
}

using TDepths = std::unordered_map<const TGruppe*, std::int32_t>;

const TGruppe* AsGroup(const TObjekt* object) {
    return dynamic_cast<const TGruppe*>(object);
}

// 0 for a figure that is no group. Shared member groups are counted once (the members form no
// cycle, but one figure may be swallowed by many groups).
std::int32_t DepthOf(const TFigur& figure, TDepths& known) {
    const TGruppe* group = AsGroup(&figure);
    if (!group) return 0;
    if (const auto it = known.find(group); it != known.end()) return it->second;
    std::int32_t deepest = 0;
    for (const TFigur* member : group->Members())
        deepest = std::max(deepest, DepthOf(*member, known));
    return known[group] = deepest + 1;
}

// Groups above are those that swallowed this one and the group that owns it as a copy.
std::int32_t HeightOf(const TGruppe& group, TDepths& known) {
    if (const auto it = known.find(&group); it != known.end()) return it->second;
    std::int32_t highest = 0;
    const auto widen = [&](const TGruppe* outer) {
        if (outer) highest = std::max(highest, 1 + HeightOf(*outer, known));
    };
    for (const TFigureKeeper* keeper : group.Keepers())
        widen(dynamic_cast<const TGruppe*>(keeper));
    widen(AsGroup(group.Owner()));
    return known[&group] = highest;
}

bool Reaches(const TFigur& from, const TFigur& target, std::unordered_set<const TGruppe*>& seen) {
    if (&from == &target) return true;
    const TGruppe* group = AsGroup(&from);
    if (!group || !seen.insert(group).second) return false;
    return std::ranges::any_of(group->Members(),
                               [&](const TFigur* member) { return Reaches(*member, target, seen); });
}

std::unique_ptr<TFigur> CopyOf(const TFigur& figure, TObjekt* owner) {
    std::unique_ptr<TObjekt> copy = figure.Clone("", owner);
    auto* asFigure = dynamic_cast<TFigur*>(copy.get());
    if (!asFigure) return nullptr;
    copy.release();
    return std::unique_ptr<TFigur>(asFigure);
}

// Copies of turtles in a group do not show their arrow head.
void HideTurtleHead(TFigur& copy) {
    if (copy.ClassId() != kIdTurtle) return;
    if (TAttribut* head = copy.FindAttribute("turtleSichtbar")) head->Value.SetBoolean(false);
}

// The member's own entry for an attribute the group has from TFigur or TGefuellteFigur. Base-class
// attributes come first in every figure and in the same order, so it sits at the group's index (a
// line's "linienart" is its renamed "randart").
TAttribut* MatchingAttribute(const TObjekt& group, const TAttribut& own, const TObjekt& member) {
    const auto& ours = group.Attributes();
    const auto at = std::ranges::find(ours, &own, [](const auto& attribute) { return attribute.get(); });
    const auto index = static_cast<std::size_t>(at - ours.begin());
    const auto& theirs = member.Attributes();
    if (index >= theirs.size() || theirs[index]->Value.Kind() != own.Value.Kind()) return nullptr;
    return theirs[index].get();
}

// A colour is taken over into the member's own colour object, any other value copied.
void TakeOver(TFigur& member, TAttribut& theirs, const TAttribut& own, bool tell) {
    if (own.Value.Kind() == ValueKind::Objekt) {
        TObjekt* colour = theirs.Object();
        if (!colour || !own.Object()) return;
        colour->Assign(*own.Object());
    } else {
        theirs.Value.CopyFrom(own.Value);
    }
    if (tell) member.AttributeChanged(&theirs);
}

} // namespace

TGruppe::TGruppe(std::string_view name, bool asBasePart, TObjekt* owner)
    : TGefuellteFigur(name, true, owner) {
    SetClassId(kIdGruppe);
    SetTypeName("GRUPPE");
    SetDrawable(true);
    RegisterMethod("kopiere", kKopiere).AddParameter("figur", ValueKind::Objekt, kIdFigur);
    RegisterMethod("schlucke", kSchlucke).AddParameter("figur", ValueKind::Objekt, kIdFigur);
    RegisterMethod("spiegleX", kSpiegleX);
    RegisterMethod("spiegleY", kSpiegleY);
    previousBox_ = Edges();
    MakeSetters(asBasePart);
}

TGruppe::~TGruppe() {
    ReleaseMembers();
}

void TGruppe::ReleaseMembers() {
    // Only the copies have this group as owner; the swallowed figures live on without it.
    for (TFigur* member : members_)
        if (member->Owner() != this) member->RemoveKeeper(*this);
    members_.clear();
    copies_.clear();
}

void TGruppe::FigureDestroyed(const TSurfaceFigure& figure) {
    std::erase_if(members_, [&](const TFigur* member) { return member == &figure; });
}

std::int32_t TGruppe::NestingDepth() const {
    TDepths known;
    return DepthOf(*this, known);
}

std::int32_t TGruppe::NestingAbove() const {
    TDepths known;
    return HeightOf(*this, known);
}

bool TGruppe::Contains(const TFigur& figure) const {
    std::unordered_set<const TGruppe*> seen{this};
    return std::ranges::any_of(members_,
                               [&](const TFigur* member) { return Reaches(*member, figure, seen); });
}

bool TGruppe::AddMember(TFigur& figure, bool swallow) {
    // A copy is made before it joins, so it never holds this group: only swallowing can close a loop.
    std::unordered_set<const TGruppe*> seen;
    if (swallow && Reaches(figure, *this, seen)) return false;
    TDepths known;
    if (!RoomFor(1 + DepthOf(figure, known))) return false;

    TFigur* member = &figure;
    if (swallow) {
        figure.AddKeeper(*this);
    } else {
        std::unique_ptr<TFigur> copy = CopyOf(figure, this);
        if (!copy) return false;
        HideTurtleHead(*copy);
        member = copy.get();
        copies_.push_back(std::move(copy));
    }
    members_.push_back(member);

    TEdges box = Edges();
    if (members_.size() == 1)
        box = member->Edges();
    else
        Widen(box, member->Edges());
    SetEdges(box);
    Normalize();
    previousBox_ = Edges();
    return true;
}

void TGruppe::BoxFromMembers() {
    if (members_.empty()) return;
    TEdges box{kBoxStart, -kBoxStart, -kBoxStart, kBoxStart};
    for (const TFigur* member : members_)
        Widen(box, member->Edges());
    SetEdges(box);
    Normalize();
}

void TGruppe::HandOn(const TAttribut* attribute) {
    struct TRule {
        const TAttribut* Own;
        bool FilledOnly;
        bool Tell; // the member's AttributeChanged runs for its attribute
    };
    const TRule rules[] = {{fuellfarbeAttribut_, true, true},
                           {fuellart_, true, true},
                           {randart_, false, true},
                           {randfarbeAttribut_, false, true},
                           {sichtbar_, false, false}};
    const auto rule = std::ranges::find(rules, attribute, &TRule::Own);
    if (rule == std::end(rules)) return;
    for (TFigur* member : members_) {
        if (rule->FilledOnly && !member->IsKindOf(kIdGefuellteFigur)) continue;
        if (TAttribut* theirs = MatchingAttribute(*this, *attribute, *member))
            TakeOver(*member, *theirs, *attribute, rule->Tell);
        if (attribute == randfarbeAttribut_ && member->IsKindOf(kLineIdFactor))
            if (TAttribut* lineColour = member->FindAttribute("farbe"))
                TakeOver(*member, *lineColour, *attribute, true);
    }
}

void TGruppe::MoveToWrittenEdge(const TAttribut* attribute) {
    struct TEdgeWrite {
        const TAttribut* Attribute;
        double TEdges::*Edge;
        bool Horizontal;
    };
    const TEdgeWrite writes[] = {{links_, &TEdges::Left, true},
                                 {rechts_, &TEdges::Right, true},
                                 {oben_, &TEdges::Top, false},
                                 {unten_, &TEdges::Bottom, false}};
    const auto write = std::ranges::find(writes, attribute, &TEdgeWrite::Attribute);
    if (write == std::end(writes)) return;
    const std::int32_t shift = RoundToInt32(attribute->Value.AsInteger() - previousBox_.*(write->Edge));
    if (write->Horizontal)
        MoveBy(shift, 0);
    else
        MoveBy(0, shift);
}

void TGruppe::StretchToWrittenSize(TAttribut* size, double extent, std::int32_t current) {
    const std::int32_t wanted = size->Value.AsInteger();
    if (wanted <= 0)
        StoreInteger(*size, current);
    else
        Stretch(CheckedRealDiv(wanted, extent));
}

void TGruppe::AttributeChanged(TAttribut* attribute) {
    TGefuellteFigur::AttributeChanged(attribute);
    HandOn(attribute);
    MoveToWrittenEdge(attribute);
    const TEdges& box = Edges();
    if (attribute == breite_)
        StretchToWrittenSize(breite_, box.Right - box.Left, SaturatedInt32(std::int64_t{Rechts()} - Links()));
    else if (attribute == hoehe_)
        StretchToWrittenSize(hoehe_, box.Top - box.Bottom, SaturatedInt32(std::int64_t{Oben()} - Unten()));
    previousBox_ = Edges();
}

void TGruppe::CallMethod(std::int32_t number, TStack& stack) {
    TGefuellteFigur::CallMethod(number, stack);
    switch (number) {
    case kKopiere:
    case kSchlucke:
        if (auto* figure = dynamic_cast<TFigur*>(stack.PopObject())) AddMember(*figure, number == kSchlucke);
        break;
    // Through the middle of the box, so the group flips in place.
    case kSpiegleX: MirrorX(RoundHalfEven((static_cast<double>(Links()) + Rechts()) / 2)); break;
    case kSpiegleY: MirrorY(RoundHalfEven((static_cast<double>(Oben()) + Unten()) / 2)); break;
    default: break;
    }
}

void TGruppe::Draw(TDrawCanvas& surface) {
    TGefuellteFigur::Draw(surface);
    if (!Sichtbar()) return;
    for (TFigur* member : members_)
        member->Draw(surface);
}

std::unique_ptr<TObjekt> TGruppe::Clone(std::string_view name, TObjekt* owner) const {
    return CloneObject(*this, name, owner);
}

void TGruppe::Assign(const TObjekt& source) {
    TGefuellteFigur::Assign(source);
    previousBox_ = Edges();
    const auto* group = dynamic_cast<const TGruppe*>(&source);
    // The copies would make the groups above this one nest too deep: the members stay.
    if (!group || !RoomFor(group->NestingDepth())) return;
    // Copied before the own members go: the source may be this group or hold it.
    std::vector<std::unique_ptr<TFigur>> copies;
    copies.reserve(group->members_.size());
    for (const TFigur* member : group->members_)
        if (auto copy = CopyOf(*member, this)) copies.push_back(std::move(copy));
    ReleaseMembers();
    for (auto& copy : copies) {
        members_.push_back(copy.get());
        copies_.push_back(std::move(copy));
    }
}

template <class Own, class Each> void TGruppe::Together(const Own& own, const Each& each) {
    BoxFromMembers();
    own();
    for (TFigur* member : members_)
        each(*member);
    Normalize();
    previousBox_ = Edges();
}

void TGruppe::MoveBy(std::int32_t dx, std::int32_t dy) {
    Together([&] { TGefuellteFigur::MoveBy(dx, dy); }, [&](TFigur& member) { member.MoveBy(dx, dy); });
}

void TGruppe::StretchAbout(double factor, double cx, double cy) {
    Together([&] { TGefuellteFigur::StretchAbout(factor, cx, cy); },
             [&](TFigur& member) { member.StretchAbout(factor, cx, cy); });
}

void TGruppe::MirrorX(double x) {
    Together([&] { TGefuellteFigur::MirrorX(x); }, [&](TFigur& member) { member.MirrorX(x); });
}

void TGruppe::MirrorY(double y) {
    Together([&] { TGefuellteFigur::MirrorY(y); }, [&](TFigur& member) { member.MirrorY(y); });
}

void TGruppe::RotateAbout(double cx, double cy, double angle) {
    for (TFigur* member : members_)
        member->RotateAbout(cx, cy, angle);
    BoxFromMembers();
    previousBox_ = Edges();
}

} // namespace qor
