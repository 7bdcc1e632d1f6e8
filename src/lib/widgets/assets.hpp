#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "lib/promise/promise.hpp"
#include "lib/widgets/asset_source.hpp"
#include "platform/runtime/bitmap_codec.hpp"

namespace platform {
class FontRegistry;
class Texture;
class TextureAtlas;
}

namespace lib {

class Logger;

// The cache of what screens draw and play: textures, atlases, images, sounds (and bitmap
// fonts, registered with the stage's fonts rather than kept). Each key (prefix + name) is
// loaded once; a load under way is shared by every later request (the same promise); a
// failed load leaves nothing behind, so the next request tries again. What it hands out is
// shared (shared_ptr): unloading only drops the cache's reference, so a widget still
// showing a texture of an unloaded atlas keeps valid pixels until it lets go.
//   loadX(name) ─ loaded? resolved : pending? that promise : read → decode → store → fulfil
class Assets {
public:
    Assets(std::shared_ptr<AssetSource> folder, std::shared_ptr<platform::FontRegistry> fonts,
           const std::string& dirImages = "", const std::string& dirSounds = "sounds",
           std::shared_ptr<SoundLoader> soundLoader = nullptr);
    virtual ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // Loads already under way finish through the folder they started with.
    const std::shared_ptr<AssetSource>& folder() const { return m_folder; }
    void setFolder(std::shared_ptr<AssetSource> folder) { m_folder = std::move(folder); }

    Promise loadTexture(const std::string& name, double scale = 1);
    bool isLoadingTexture(const std::string& name) const;
    std::shared_ptr<platform::Texture> getTexture(const std::string& name) const;
    void unloadTexture(const std::string& name);

    Promise loadAtlas(const std::string& name, double scale = 1);
    Promise loadAtlasImage(const std::string& name, double scale = 1, const std::string& extension = "png");
    std::shared_ptr<platform::TextureAtlas> getAtlas(const std::string& name) const;
    // The region type + ".png" of a loaded atlas; null with a warning when either is missing.
    std::shared_ptr<platform::Texture> getAltasTexture(const std::string& atlas, const std::string& type) const;
    // The same region for a screen's picture or skin: a missing one (or a missing atlas) gives
    // a loud magenta square instead, so a lost picture shows on screen rather than leaving an
    // invisible button; each missing name is logged once.
    std::shared_ptr<platform::Texture> atlasTextureOrPlaceholder(const std::string& atlas,
                                                                 const std::string& type) const;
    static constexpr std::uint32_t kPlaceholderColor = 0xFFFF00FF;
    static constexpr int kPlaceholderSide = 48;
    void unloadAtlas(const std::string& name);

    Promise loadImage(const std::string& fileName);
    std::shared_ptr<platform::Bitmap> getImage(const std::string& fileName) const;
    void unloadImage(const std::string& fileName);

    Promise loadSound(const std::string& name);
    std::shared_ptr<Sound> getSound(const std::string& name) const;

    // Loads "fonts/" + font + ".atf" and ".xml" and registers the font; fulfils with its name.
    Promise loadFont(const std::string& font, double scale = 1);
    // Fulfils with the XML text.
    Promise loadFontXML(const std::string& font);
    virtual void registerFont(std::shared_ptr<platform::Texture> texture, const std::string& xml,
                              const std::string& name);

    // The values the load promises carry.
    static std::shared_ptr<platform::Texture> textureOf(const Value& v);
    static std::shared_ptr<platform::TextureAtlas> atlasOf(const Value& v);
    static std::shared_ptr<platform::Bitmap> imageOf(const Value& v);
    static std::shared_ptr<Sound> soundOf(const Value& v);

    // The folder the atlases are read from ("" or ending in "/").
    std::string dirAtlases;

protected:
    Logger& log() const;
    std::string imageKey(const std::string& name) const { return m_dirImages + name; }
    // Where an atlas's picture and description are read; the atlas keeps its plain name.
    std::string atlasFile(const std::string& name) const { return dirAtlases + imageKey(name); }
    // The texture map by full key, for textures made elsewhere (friends' pictures).
    std::shared_ptr<platform::Texture> findTexture(const std::string& key) const;
    void storeTexture(const std::string& key, std::shared_ptr<platform::Texture> texture);

private:
    Promise loadAtlasFrom(const std::string& name, const std::string& imageFile, bool compressed);
    // Shares one pending promise per key of a map; `start` begins the load and settles `d`.
    template <class Map>
    Promise loadOnce(const std::string& op, const std::string& key, const Map& loaded,
                     std::map<std::string, Deferred>& pending, bool logPending,
                     const std::function<void(Deferred)>& start);

    std::shared_ptr<AssetSource> m_folder;
    std::shared_ptr<platform::FontRegistry> m_fonts;
    std::shared_ptr<SoundLoader> m_soundLoader;
    std::string m_dirImages;
    std::string m_dirSounds;
    std::map<std::string, std::shared_ptr<platform::TextureAtlas>> m_atlases;
    std::map<std::string, Deferred> m_atlasDeferreds;
    std::map<std::string, std::shared_ptr<platform::Bitmap>> m_images;
    std::map<std::string, Deferred> m_imagesDeferreds;
    std::map<std::string, std::shared_ptr<platform::Texture>> m_textures;
    std::map<std::string, Deferred> m_textureDeferreds;
    std::map<std::string, std::shared_ptr<Sound>> m_sounds;
    std::map<std::string, Deferred> m_soundDeferreds;
    // The shared placeholder picture and the names already reported missing.
    mutable std::shared_ptr<platform::Texture> m_placeholder;
    mutable std::set<std::string> m_reportedMissing;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
