/*
 * Reads asset files into byte buffers and decodes sound bytes into playable clips. A read checks
 * the relative name, resolves the path under the root and loads the whole file before returning,
 * so its promise is already settled. Failures come back as texts, through a rejection or the
 * variant's string side.
 */
#include "lib/widgets/asset_source.hpp"

#include <fstream>
#include <iterator>

#include "platform/display/texture.hpp"

namespace lib {

namespace {
bool isSafeName(const std::string& path) {
    // Two dots in a row are refused anywhere, so "a..b" fails as well as "../a".
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return false;
    for (char c : path) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
                  c == '-' || c == '/';
        if (!ok) return false;
    }
    return true;
}
}

Promise DirectoryAssetSource::readBytes(const std::string& path) {
    if (!isSafeName(path)) return Promise::rejectedWith(Value("invalid asset name: " + path));
    std::string file = platform::resolveTexturePath(m_root + "/" + path);
    std::ifstream in(file, std::ios::binary);
    if (!in) return Promise::rejectedWith(Value(path + " is missing"));
    // The extra parentheses keep this from being parsed as a function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return Promise::rejectedWith(Value("content_null"));
    return Promise::resolvedWith(bytesValue(std::move(bytes)));
}

SoundLoader::SoundLoader(std::shared_ptr<platform::Audio> audio)
    : m_format(std::make_shared<AssetFormatSound>(std::move(audio))) {}

SoundLoader::~SoundLoader() = default;

std::variant<std::shared_ptr<Sound>, std::string> SoundLoader::decode(const std::string& name,
                                                                      std::shared_ptr<Bytes> bytes) {
    (void)name;
    if (!bytes || bytes->empty()) return std::string("content_null");
    auto decoded = m_format->process(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // The content's type decides success; without a Sound, the format's error text is returned.
    if (!decoded.content.is<Sound>()) return decoded.error;
    return decoded.content.as<Sound>();
}

}
