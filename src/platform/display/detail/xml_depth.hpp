#pragma once
// A bound on how deeply the elements of an XML description from outside may nest. Real atlas
// and font descriptions are three levels deep; the bound matches the JSON readers' and keeps
// every walk and indented re-save of a document small.
#include <pugixml.hpp>

namespace platform::detail {

inline constexpr int kMaxXmlDepth = 64;

// Whether no element of `root` lies more than `maxDepth` levels below it. Walks without
// recursion, so a document of any depth is measured safely.
inline bool xmlDepthWithin(pugi::xml_node root, int maxDepth = kMaxXmlDepth) {
    int depth = 0;
    pugi::xml_node node = root.first_child();
    if (node) depth = 1;
    while (node) {
        if (depth > maxDepth) return false;
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        while (node && node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (!node || node == root) break;
        node = node.next_sibling();
    }
    return true;
}

}
