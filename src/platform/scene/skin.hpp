#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform::scene {

// What a skinned mesh's skeleton is made of, shared by every clone of the mesh: the joints'
// names and the matrices that take a vertex from the mesh's space into each joint's space.
// The joints themselves are nodes of the model (each clone has its own); see Mesh::joints().
struct Skin {
    std::vector<std::string> jointNames;
    std::vector<glm::mat4> inverseBindMatrices;  // one per joint

    int jointIndex(std::string_view name) const {
        for (std::size_t i = 0; i < jointNames.size(); ++i)
            if (jointNames[i] == name) return int(i);
        return -1;
    }
};

}
