#pragma once
// The group ("GRUPPE"): figures that move, stretch, turn and mirror together and take common
// outline and fill settings. A figure enters either as a copy the group owns ("kopiere") or as
// itself ("schlucke"). The group's box surrounds its members; it draws its members and nothing of
// its own. Members are any figures, groups included, seen only through TFigur.
//
// A group never becomes its own member, directly or through other groups, and groups nest at most
// kMaxNesting deep: a call that would break either changes nothing. A copy of the group itself, or
// of a group holding it, may join: it is another group. So handing an operation on to
// the members always ends, and within a small depth. A swallowed figure that is destroyed (a local
// of a user method) leaves every group that swallowed it.

#include "classes/UFigur.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace qor {

class TGruppe : public TGefuellteFigur, public TFigureKeeper {
public:
    static constexpr std::int32_t kKopiere = 2;
    static constexpr std::int32_t kSpiegleX = 20;
    static constexpr std::int32_t kSpiegleY = 21;
    static constexpr std::int32_t kSchlucke = 22;

    // A group of plain figures is 1 deep, a group holding such a group 2, and so on.
    static constexpr std::int32_t kMaxNesting = 100;

    TGruppe(std::string_view name, bool asBasePart, TObjekt* owner);
    // Frees the copies; swallowed figures stay and forget the group.
    ~TGruppe() override;

    // Outline and fill settings go on to the members; a written edge moves the whole group there,
    // a written width or height stretches it.
    void AttributeChanged(TAttribut* attribute) override;
    void CallMethod(std::int32_t number, TStack& stack) override;
    // The members, in order; the group itself has no frame and no fill.
    void Draw(TDrawCanvas& surface) override;
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override;
    // The settings and a copy of each of the source's members instead of the own ones.
    void Assign(const TObjekt& source) override;

    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void StretchAbout(double factor, double cx, double cy) override;
    void MirrorX(double x) override;
    void MirrorY(double y) override;
    void RotateAbout(double cx, double cy, double angle) override;

    // A swallowed figure ends: it is no member any more.
    void FigureDestroyed(const TSurfaceFigure& figure) override;

    // Appends the figure itself (swallow) or a copy the group owns, and widens the box around it.
    // False, and nothing changed, when the group would swallow itself (or a group holding it) or
    // nest too deep.
    bool AddMember(TFigur& figure, bool swallow);
    // The box around the members' boxes; a group without members keeps its box.
    void BoxFromMembers();

    std::span<TFigur* const> Members() const { return members_; }
    // Figure is a member here or in a member group, at any depth.
    bool Contains(const TFigur& figure) const;
    // 1 + the depth of the deepest member group.
    std::int32_t NestingDepth() const;
    // The box before the attribute write that is being handled.
    const TEdges& PreviousBox() const { return previousBox_; }

private:
    // How many groups hold this one, along the longest chain above it.
    std::int32_t NestingAbove() const;
    bool RoomFor(std::int32_t depthBelow) const { return NestingAbove() + depthBelow <= kMaxNesting; }
    // The box from the members, then the operation on the own box and on every member.
    template <class Own, class Each> void Together(const Own& own, const Each& each);
    void ReleaseMembers();
    void HandOn(const TAttribut* attribute);
    // A written edge moves the group so that the edge lands on the written value.
    void MoveToWrittenEdge(const TAttribut* attribute);
    // A written width or height: its own value of 0 or less, else the group scaled to it.
    void StretchToWrittenSize(TAttribut* size, double extent, std::int32_t current);

    std::vector<TFigur*> members_;                // copies and swallowed figures, in order
    std::vector<std::unique_ptr<TFigur>> copies_; // the members the group made and owns
    TEdges previousBox_;
};

} // namespace qor
