#pragma once
#include "lib/loading/asset_format.hpp"

namespace lib {

// A 3D model file (".glb") turned into the engine's node tree: the content is a
// std::shared_ptr<platform::scene::SceneNode>, fully built (nodes, materials, textures), or
// the loader's reason. The 3D asset manager registers it on every folder of the asset chain,
// so a newer model from the download cache or the server decodes like a packaged one.
class AssetFormatModel3D : public AssetFormat {
public:
    static constexpr const char* kExtension = "glb";
    Decoded process(std::string_view bytes) const override;
};

}
