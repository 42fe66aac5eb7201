#pragma once
// The class help: every built-in class with its attributes and methods as plain nodes, made from the
// class factory's prototypes so that the help always matches the class library. The desktop
// program's help tree and "qor klassen" both show these nodes.

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

class TAttribut;
class TKlassenFabrik;
class TMethode;
class TObjekt;

// Images of the nodes: entries of the program's image list.
enum THelpImage : int { ImageKlasse = 0, ImageAttribut = 1, ImageMethode = 2 };

struct THelpNode {
    std::string Text; // code page 1252
    int Image = ImageKlasse;
    std::vector<THelpNode> Children;
};

// "name: Integer", or the held object's class name for an object-valued attribute.
std::string AttributeNodeText(const TAttribut& attribute);
// "zeichne( )", "n( ):Integer", "n(a: Integer,b: Real)"; object types by the factory's class names.
std::string MethodNodeText(const TMethode& methode, const TKlassenFabrik& factory);

// A class's node: its attributes (not hidden) in reverse list order, each with the attributes of
// an object it holds below it, likewise reversed; then its methods (not hidden) in list order.
THelpNode ClassNode(const TObjekt& prototype, const TKlassenFabrik& factory);
// One node per prototype, in the factory's order.
std::vector<THelpNode> ClassTreeNodes(const TKlassenFabrik& factory);

} // namespace qor
