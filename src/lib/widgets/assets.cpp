/*
 * Turns files read through an AssetSource into textures, atlases, bitmaps, sounds and registered
 * fonts. The cached kinds share one path: a load method builds a key, loadOnce answers from the
 * finished or the pending map or else starts a read, and the callbacks decode the bytes, drop the
 * pending entry, store the result and settle the Deferred. That order matters, because handlers of
 * the promise may look in the cache or ask again at once. Fonts take a separate route without a
 * cache. Callbacks may outlive the object, so they test a weak_ptr to m_alive before touching a
 * member.
 */
#include "lib/widgets/assets.hpp"

#include <span>

#include "lib/log/log.hpp"
#include "lib/promise/promise_group.hpp"
#include "lib/promise/value_record.hpp"
#include "platform/display/bitmap_font.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/texture_atlas.hpp"
#include "platform/display/texture_root.hpp"
#include "platform/runtime/picture_decoder.hpp"

namespace lib {

namespace {
// The slash is added here, so directories are given without one: "sounds" becomes "sounds/", while
// "" stays "" and keys get no leading slash.
std::string prefix(const std::string& dir) { return dir.empty() ? std::string() : dir + "/"; }

using DecodedTexture = std::variant<std::shared_ptr<platform::Texture>, std::string>;

// Decodes off the loop thread; `done` runs on the loop with the texture (mipmapped) or why not.
void decodeTexture(const std::shared_ptr<Bytes>& bytes, std::function<void(DecodedTexture)> done) {
    // Null and empty bytes are answered at once, so `done` can run before decodeTexture returns.
    // Callers must have their pending state in place before calling.
    if (!bytes || bytes->empty()) {
        done(std::string("content_null"));
        return;
    }
    // The pixels the GL backend uploads are made on the worker too.
    auto prepare = [](const platform::Bitmap& bitmap) -> std::shared_ptr<void> {
        // The lambda captures nothing, so the work done on the worker depends on the bitmap alone
        // and touches no Assets state.
        return std::make_shared<platform::UploadPixels>(platform::premultipliedUpload(bitmap, true));
    };
    platform::PictureDecoder::current().decodePrepared(
        bytes, platform::kPackagedPicture, prepare,
        [done = std::move(done)](platform::BitmapResult bitmap, std::shared_ptr<void> prepared) {
            if (auto* error = std::get_if<std::string>(&bitmap)) {
                done(*error);
                return;
            }
            auto texture = platform::Texture::fromBitmap(std::move(std::get<platform::Bitmap>(bitmap)), true);
            // The prepared pixels travel as shared_ptr<void>, and this cast is unchecked: its type
            // must stay the one that `prepare` makes.
            texture->root().setPreparedUpload(std::static_pointer_cast<platform::UploadPixels>(prepared));
            done(std::move(texture));
        });
}

std::string textOf(const Value& v) {
    // Absent bytes become an empty string, so a caller can't tell a missing text from an empty
    // one.
    auto bytes = AssetSource::bytesOf(v);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The member of a fulfilled pair of files.
Value member(const Value& groupValue, const std::string& key) {
    // A value that holds no PromiseGroup gives an empty Value instead of a null dereference.
    auto group = groupValue.as<PromiseGroup>();
    return group ? group->result(key) : Value();
}
}

// Without a sound loader a default one is made, so m_soundLoader can be used unchecked. With the
// default directories, the name "click" gives the image key "click" and the sound key
// "sounds/click".
Assets::Assets(std::shared_ptr<AssetSource> folder, std::shared_ptr<platform::FontRegistry> fonts,
               const std::string& dirImages, const std::string& dirSounds, std::shared_ptr<SoundLoader> soundLoader)
    : m_folder(std::move(folder)),
      m_fonts(std::move(fonts)),
      m_soundLoader(soundLoader ? std::move(soundLoader) : std::make_shared<SoundLoader>()),
      m_dirImages(prefix(dirImages)),
      m_dirSounds(prefix(dirSounds)) {}

// Load callbacks hold m_alive weakly and test expired(), so what stops them is the release of the
// pointer just after this body. A callback that kept a shared_ptr copy would defeat the test.
Assets::~Assets() { *m_alive = false; }

Logger& Assets::log() const { return Log::use("Assets"); }

std::shared_ptr<platform::Texture> Assets::textureOf(const Value& v) { return v.as<platform::Texture>(); }
std::shared_ptr<platform::TextureAtlas> Assets::atlasOf(const Value& v) { return v.as<platform::TextureAtlas>(); }
std::shared_ptr<platform::Bitmap> Assets::imageOf(const Value& v) { return v.as<platform::Bitmap>(); }
std::shared_ptr<Sound> Assets::soundOf(const Value& v) { return v.as<Sound>(); }

// Looks in the finished map, then in the pending one, and calls `start` only when both miss.
// `start` must erase the key from `pending` on success and on failure alike; an entry left behind
// would hand its old promise to later requests.
template <class Map>
Promise Assets::loadOnce(const std::string& op, const std::string& key, const Map& loaded,
                         std::map<std::string, Deferred>& pending, bool logPending,
                         const std::function<void(Deferred)>& start) {
    if (auto it = loaded.find(key); it != loaded.end()) {
        log().debug(op, key, "already loaded");
        return Promise::resolvedWith(Value::object(it->second));
    }
    if (auto it = pending.find(key); it != pending.end()) {
        // Atlas loads pass false here and join a pending load silently.
        if (logPending) log().debug(op, key, "already loading");
        return it->second.promise();
    }
    Deferred d;
    // Registered before `start` runs, because a load that settles immediately erases its key
    // inside `start`; adding the entry afterwards would leave it there for good. The local `d`
    // still serves the return below once the map's copy is gone.
    pending.emplace(key, d);
    // The timer's label is op, a space and the key, for example "loadTexture: img/hero". The
    // timeEnd calls in the callbacks have to build exactly the same text.
    log().time(op + " " + key);
    start(d);
    return d.promise();
}

// Takes the full key, prefix included, and misses silently, whereas getTexture adds the prefix and
// warns.
std::shared_ptr<platform::Texture> Assets::findTexture(const std::string& key) const {
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second;
}

void Assets::storeTexture(const std::string& key, std::shared_ptr<platform::Texture> texture) {
    // Replaces an entry under the same key. A later loadTexture for that key then resolves with
    // this texture and reads nothing, but a load already under way overwrites it when it finishes.
    m_textures[key] = std::move(texture);
}

// ---- textures ----
Promise Assets::loadTexture(const std::string& name, double scale) {
    // With the image directory "img", the name "hero" gives the key "img/hero" and the file
    // "img/hero.atf"; the extension is not part of the key.
    std::string key = imageKey(name);
    log().info("loadTexture:", key, scale);
    std::weak_ptr<bool> alive = m_alive;
    // The callbacks copy key, alive and d, since they run after this call has returned; only
    // `this` is borrowed, which is why each one checks `alive` first.
    return loadOnce("loadTexture:", key, m_textures, m_textureDeferreds, true, [=, this](Deferred d) {
        m_folder->readBytes(key + ".atf")
            .then(
                [=, this](const Value& v) {
                    if (alive.expired()) return;
                    decodeTexture(AssetSource::bytesOf(v), [=, this](DecodedTexture decoded) {
                        // Checked a second time because the object may have been destroyed between
                        // the read and the end of the decoding.
                        if (alive.expired()) return;
                        // Erased before the promise settles, so a handler that retries after a
                        // failure starts a new load instead of receiving the rejected promise.
                        m_textureDeferreds.erase(key);
                        if (auto* error = std::get_if<std::string>(&decoded)) {
                            log().error("loadTexture:", key, *error);
                            d.reject(Value(*error));
                            return;
                        }
                        auto texture = std::get<std::shared_ptr<platform::Texture>>(decoded);
                        // Stored before resolving, so getTexture already finds it when the
                        // handlers run.
                        m_textures[key] = texture;
                        log().timeEnd("loadTexture: " + key);
                        d.resolve(Value::object(texture));
                    });
                },
                [=, this](const Value& reason) {
                    if (alive.expired()) return;
                    log().error("loadTexture:", key, "failed", reason);
                    log().timeEnd("loadTexture: " + key);
                    m_textureDeferreds.erase(key);
                    d.reject(reason);
                });
    });
}

// True only between the start of a load and its end; a texture already in the cache gives false.
bool Assets::isLoadingTexture(const std::string& name) const { return m_textureDeferreds.count(imageKey(name)) > 0; }

std::shared_ptr<platform::Texture> Assets::getTexture(const std::string& name) const {
    auto it = m_textures.find(imageKey(name));
    if (it != m_textures.end()) return it->second;
    log().warn("getTexture:", imageKey(name), "null");
    return nullptr;
}

void Assets::unloadTexture(const std::string& name) {
    std::string key = imageKey(name);
    // Only a finished texture can be dropped. A load still under way is not cancelled and stores
    // its texture when it completes.
    if (m_textures.erase(key) == 0) log().warn("unloadTexture: No texture " + key);
}

// ---- atlases ----
Promise Assets::loadAtlas(const std::string& name, double scale) {
    log().info("loadAtlas:", imageKey(name), scale);
    // With dirAtlases "hd/" and image directory "img", the atlas "ui" is read from "hd/img/ui.atf"
    // and "hd/img/ui.xml" but cached as "img/ui".
    return loadAtlasFrom(name, atlasFile(name) + ".atf", true);
}

Promise Assets::loadAtlasImage(const std::string& name, double scale, const std::string& extension) {
    log().info("loadAtlasImage:", imageKey(name), scale);
    // Shares its cache and pending map with loadAtlas, so if the name is already loaded or
    // loading, that atlas is returned whatever extension is asked for here.
    return loadAtlasFrom(name, atlasFile(name) + "." + extension, false);
}

Promise Assets::loadAtlasFrom(const std::string& name, const std::string& imageFile, bool compressed) {
    std::string key = imageKey(name);
    // `compressed` only chooses the label for logs and timers; the picture's format follows from
    // imageFile.
    std::string op = compressed ? "loadAtlas:" : "loadAtlasImage:";
    std::weak_ptr<bool> alive = m_alive;
    return loadOnce(op, key, m_atlases, m_atlasDeferreds, false, [=, this](Deferred d) {
        std::string xmlFile = atlasFile(name) + ".xml";
        // Both reads start at once, and each file is filed under its own path, which is also the
        // key used to take it out of the group below.
        ValueRecord files{{imageFile, Value(m_folder->readBytes(imageFile))},
                          {xmlFile, Value(m_folder->readBytes(xmlFile))}};
        PromiseGroup::when(files).then(
            [=, this](const Value& group) {
                if (alive.expired()) return;
                // Copied out now because the decoding callback runs later and captures the text,
                // not the group.
                const std::string xml = textOf(member(group, xmlFile));
                decodeTexture(AssetSource::bytesOf(member(group, imageFile)), [=, this](DecodedTexture decoded) {
                    if (alive.expired()) return;
                    m_atlasDeferreds.erase(key);
                    if (auto* error = std::get_if<std::string>(&decoded)) {
                        log().error(op, key, *error);
                        d.reject(Value(*error));
                        return;
                    }
                    auto atlas =
                        platform::TextureAtlas::fromXml(std::get<std::shared_ptr<platform::Texture>>(decoded), xml);
                    // A second way to fail: the picture decoded but the description did not give
                    // an atlas. The pending entry is already gone, so a retry is possible here
                    // too.
                    if (auto* error = std::get_if<std::string>(&atlas)) {
                        log().error(op, key, *error);
                        d.reject(Value(*error));
                        return;
                    }
                    auto loaded = std::get<std::shared_ptr<platform::TextureAtlas>>(atlas);
                    m_atlases[key] = loaded;
                    log().timeEnd(op + " " + key);
                    d.resolve(Value::object(loaded));
                });
            },
            [=, this](const Value& group) {
                if (alive.expired()) return;
                log().error(op, key, "failed", group);
                log().timeEnd(op + " " + key);
                m_atlasDeferreds.erase(key);
                // The whole group is passed on as the reason, whereas decoding failures reject
                // with a string.
                d.reject(group);
            });
    });
}

std::shared_ptr<platform::TextureAtlas> Assets::getAtlas(const std::string& name) const {
    // The key leaves out dirAtlases, so after that folder changes an atlas loaded earlier is still
    // found; it must be unloaded before the new folder's copy can be read.
    auto it = m_atlases.find(imageKey(name));
    return it == m_atlases.end() ? nullptr : it->second;
}

std::shared_ptr<platform::Texture> Assets::getAltasTexture(const std::string& atlas, const std::string& type) const {
    auto loaded = getAtlas(atlas);
    // Region names carry ".png" whatever file type the atlas picture had: type "button" looks up
    // "button.png".
    std::shared_ptr<platform::Texture> texture = loaded ? loaded->texture(type + ".png") : nullptr;
    if (!texture) log().warn("getAltasTexture:", atlas, type, "null");
    return texture;
}

std::shared_ptr<platform::Texture> Assets::atlasTextureOrPlaceholder(const std::string& atlas,
                                                                     const std::string& type) const {
    auto loaded = getAtlas(atlas);
    if (auto texture = loaded ? loaded->texture(type + ".png") : nullptr) return texture;
    // insert reports true only the first time, so a screen that asks for the same missing picture
    // repeatedly logs one warning. Unloading an atlas does not reset this.
    if (m_reportedMissing.insert(atlas + "/" + type).second) {
        log().warn("atlasTextureOrPlaceholder:", atlas, type, "missing, a placeholder is shown");
    }
    // Made on the first miss and then shared by every missing picture, so callers must not alter
    // it for one widget.
    if (!m_placeholder)
        m_placeholder = platform::Texture::fromColor(kPlaceholderSide, kPlaceholderSide, kPlaceholderColor);
    return m_placeholder;
}

void Assets::unloadAtlas(const std::string& name) {
    std::string key = imageKey(name);
    // As with textures, a load under way is not cancelled and will put the atlas into the cache
    // afterwards.
    if (m_atlases.erase(key) == 0) log().warn("unloadAtlas: No atlas " + key);
}

// ---- images ----
Promise Assets::loadImage(const std::string& fileName) {
    // Nothing is appended to the name here, so fileName must include its extension.
    std::string key = imageKey(fileName);
    log().info("loadImage:", key);
    std::weak_ptr<bool> alive = m_alive;
    return loadOnce("loadImage:", key, m_images, m_imagesDeferreds, true, [=, this](Deferred d) {
        m_folder->readBytes(key).then(
            [=, this](const Value& v) {
                if (alive.expired()) return;
                // One continuation for missing bytes and for the decoder's answer, so both clear
                // the pending entry and settle the promise in the same way.
                auto loaded = [=, this](platform::BitmapResult bitmap) {
                    if (alive.expired()) return;
                    m_imagesDeferreds.erase(key);
                    if (auto* error = std::get_if<std::string>(&bitmap)) {
                        log().error("loadImage:", key, *error);
                        d.reject(Value(*error));
                        return;
                    }
                    auto image = std::make_shared<platform::Bitmap>(std::move(std::get<platform::Bitmap>(bitmap)));
                    m_images[key] = image;
                    log().timeEnd("loadImage: " + key);
                    d.resolve(Value::object(image));
                };
                auto bytes = AssetSource::bytesOf(v);
                // Only null is caught here; empty bytes go on to the decoder, unlike in
                // decodeTexture.
                if (!bytes) {
                    loaded(platform::BitmapResult(std::string("content_null")));
                    return;
                }
                platform::PictureDecoder::current().decode(bytes, platform::kPackagedPicture, std::move(loaded));
            },
            [=, this](const Value& reason) {
                if (alive.expired()) return;
                log().error("loadImage:", key, "failed", reason);
                log().timeEnd("loadImage: " + key);
                m_imagesDeferreds.erase(key);
                d.reject(reason);
            });
    });
}

std::shared_ptr<platform::Bitmap> Assets::getImage(const std::string& fileName) const {
    auto it = m_images.find(imageKey(fileName));
    if (it != m_images.end()) return it->second;
    log().warn("getImage:", imageKey(fileName), "null");
    return nullptr;
}

void Assets::unloadImage(const std::string& fileName) {
    std::string key = imageKey(fileName);
    if (m_images.erase(key) == 0) log().warn("unloadImage: No image " + key);
}

// ---- sounds ----
Promise Assets::loadSound(const std::string& name) {
    std::string key = m_dirSounds + name;
    log().info("loadSound:", key);
    std::weak_ptr<bool> alive = m_alive;
    return loadOnce("loadSound:", key, m_sounds, m_soundDeferreds, true, [=, this](Deferred d) {
        m_folder->readBytes(key + ".mp3")
            .then(
                [=, this](const Value& v) {
                    if (alive.expired()) return;
                    m_soundDeferreds.erase(key);
                    // Decoding returns its result directly, so no second `alive` check is needed
                    // between here and the store.
                    auto decoded = m_soundLoader->decode(key, AssetSource::bytesOf(v));
                    if (auto* error = std::get_if<std::string>(&decoded)) {
                        log().error("loadSound:", key, *error);
                        d.reject(Value(*error));
                        return;
                    }
                    auto sound = std::get<std::shared_ptr<Sound>>(decoded);
                    m_sounds[key] = sound;
                    log().timeEnd("loadSound: " + key);
                    d.resolve(Value::object(sound));
                },
                [=, this](const Value& reason) {
                    if (alive.expired()) return;
                    log().error("loadSound:", key, "failed", reason);
                    log().timeEnd("loadSound: " + key);
                    m_soundDeferreds.erase(key);
                    d.reject(reason);
                });
    });
}

std::shared_ptr<Sound> Assets::getSound(const std::string& name) const {
    // A miss returns null without a warning, unlike getTexture and getImage.
    auto it = m_sounds.find(m_dirSounds + name);
    return it == m_sounds.end() ? nullptr : it->second;
}

// ---- fonts ----
Promise Assets::loadFont(const std::string& font, double scale) {
    // Fonts skip loadOnce: each call reads both files again and registers the font anew, and
    // simultaneous calls share no promise.
    std::string atf = m_dirImages + "fonts/" + font + ".atf";
    std::string xml = m_dirImages + "fonts/" + font + ".xml";
    log().info("loadFont:", atf, xml, scale);
    log().time("loadFont: " + font);
    std::weak_ptr<bool> alive = m_alive;
    ValueRecord files{{atf, Value(m_folder->readBytes(atf))}, {xml, Value(m_folder->readBytes(xml))}};
    return PromiseGroup::when(files).then(
        [=, this](const Value& group) -> Value {
            // Unlike the cached loads, this one still fulfils with the name when the Assets object
            // is gone, so the chain does not stay pending.
            if (alive.expired()) return Value(font);
            Deferred registered;
            const std::string fontXml = textOf(member(group, xml));
            decodeTexture(AssetSource::bytesOf(member(group, atf)), [=, this](DecodedTexture decoded) mutable {
                if (alive.expired()) {
                    registered.resolve(Value(font));
                    return;
                }
                if (auto* error = std::get_if<std::string>(&decoded)) {
                    log().error("loadFont:", font, *error);
                    registered.reject(Value(*error));
                    return;
                }
                registerFont(std::get<std::shared_ptr<platform::Texture>>(decoded), fontXml, font);
                log().timeEnd("loadFont: " + font);
                registered.resolve(Value(font));
            });
            // Returning the inner promise makes the outer one wait for decoding and registration,
            // not just for the two reads.
            return Value(registered.promise());
        },
        [=, this](const Value& group) -> Value {
            if (!alive.expired()) {
                log().error("loadFont:", font, "failed", group);
                log().timeEnd("loadFont: " + font);
            }
            // Rejects again on purpose: returning a plain value from a failure handler would turn
            // the failed load into a fulfilled one.
            return Promise::rejectedWith(group);
        });
}

Promise Assets::loadFontXML(const std::string& font) {
    // The handler uses no member, so it needs no `alive` check. A file without bytes fulfils with
    // "".
    return m_folder->readBytes(m_dirImages + "fonts/" + font + ".xml").then([](const Value& v) {
        return Value(textOf(v));
    });
}

void Assets::registerFont(std::shared_ptr<platform::Texture> texture, const std::string& xml, const std::string& name) {
    auto built = platform::BitmapFont::fromXml(std::move(texture), xml);
    if (auto* error = std::get_if<std::string>(&built)) {
        log().error("registerFont:", name, *error);
        return;
    }
    auto font = std::get<std::shared_ptr<platform::BitmapFont>>(built);
    // Trilinear filtering blends between mip levels, which the textures from decodeTexture have; a
    // texture passed in from elsewhere should have them too.
    font->setSmoothing(platform::TextureSmoothing::Trilinear);
    // Without a registry the font is built, and its errors logged, but it is not kept.
    if (m_fonts) m_fonts->add(name, font);
}

}
