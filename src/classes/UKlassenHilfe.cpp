/*
 * Turns the factory's prototypes into a tree of text nodes without changing them. Each prototype
 * gives a class node, whose attributes come first, with held objects expanded recursively,
 * followed by its methods. The factory is passed down because method signatures store class ids,
 * which must be looked up to get names.
 */
#include "classes/UKlassenHilfe.h"

#include "classes/UKlassen.h"
#include "runtime/UObjekt.h"

namespace qor {

namespace {

// A parameter's or result's type: the kind's name, for an object the name of its class (nothing
// for a class the factory does not know).
std::string TypeText(ValueKind kind, std::int32_t classId, const TKlassenFabrik& factory) {
    // The class id counts for objects alone. With an unknown id, a parameter "a" reads "a: " with
    // nothing behind the colon.
    if (kind != ValueKind::Objekt) return std::string(KindName(kind));
    const TObjekt* prototype = factory.FindPrototypeById(classId);
    return prototype ? std::string(prototype->TypeName()) : std::string();
}

// Every attribute goes in front of those already there, so the list ends up reversed.
void AddAttributeNodes(const TObjekt& objekt, THelpNode& parent) {
    std::vector<THelpNode> nodes;
    for (const auto& attribute : objekt.Attributes()) {
        // Skipping here also drops the attributes of an object that a hidden attribute holds.
        if (attribute->Hidden) continue;
        THelpNode node{AttributeNodeText(*attribute), ImageAttribut, {}};
        // The recursion ends at objects that hold no further ones; an object reachable from its
        // own attributes would keep it going forever.
        if (const TObjekt* held = attribute->Object()) AddAttributeNodes(*held, node);
        nodes.insert(nodes.begin(), std::move(node));
    }
    // The finished block goes in front of the parent's existing children: attributes a, b, c
    // appear as c, b, a.
    parent.Children.insert(parent.Children.begin(), std::make_move_iterator(nodes.begin()),
                           std::make_move_iterator(nodes.end()));
}

} // namespace

std::string AttributeNodeText(const TAttribut& attribute) {
    const TObjekt* held = attribute.Object();
    // Names the class of the object held now; without an object, the value's kind is shown.
    const std::string_view type = held ? held->TypeName() : attribute.Value.KindName();
    return attribute.Name + ": " + std::string(type);
}

std::string MethodNodeText(const TMethode& methode, const TKlassenFabrik& factory) {
    std::string text = methode.Name + "(";
    // Only an empty parameter list gets the blank, giving "n( )".
    if (methode.Parameters.empty()) text += ' ';
    for (std::size_t i = 0; i < methode.Parameters.size(); ++i) {
        const TParameter& parameter = methode.Parameters[i];
        if (i > 0) text += ',';
        text += parameter.Name + ": " + TypeText(parameter.Kind, parameter.ClassId, factory);
    }
    text += ')';
    if (methode.Result) text += ':' + TypeText(methode.Result->Kind, methode.Result->ClassId, factory);
    return text;
}

THelpNode ClassNode(const TObjekt& prototype, const TKlassenFabrik& factory) {
    THelpNode node{std::string(prototype.Name()), ImageKlasse, {}};
    AddAttributeNodes(prototype, node);
    for (const auto& methode : prototype.Methods())
        if (!methode->Hidden) node.Children.push_back({MethodNodeText(*methode, factory), ImageMethode, {}});
    return node;
}

std::vector<THelpNode> ClassTreeNodes(const TKlassenFabrik& factory) {
    std::vector<THelpNode> nodes;
    for (const auto& prototype : factory.Prototypes())
        nodes.push_back(ClassNode(*prototype, factory));
    return nodes;
}

} // namespace qor
