/*
 * Assembles shadow shape chunks in memory: the shape record always becomes the first child, and
 * the sections follow in the caller's order, tags unchecked.
 */
#include "tools/tarnfixtures/ShapeBuilder.h"

namespace tarnfix {

Chunk hshp(const Bytes& shape, const std::vector<Chunk>& sections) {
    Chunk svsh;
    svsh.tag = "SVSH";
    svsh.own = shape;
    Chunk c;
    c.tag = "HSHP";
    c.children.push_back(svsh);
    c.children.insert(c.children.end(), sections.begin(), sections.end());
    return c;
}

Chunk shapeSection(const char* tag, const Bytes& data) {
    Chunk c;
    c.tag = tag;
    c.own = data;
    return c;
}

}  // namespace tarnfix
