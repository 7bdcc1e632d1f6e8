#pragma once
#include <string>
#include <vector>

#include "lib/utils/json.hpp"

namespace lib {

// Every key of the game's merged configuration, with what it means and the value the
// packaged files ship (assets/config/config.json; records are described there in full).
// Addresses and identifiers of the game's own servers and accounts are deployment settings:
// they ship empty, and a build or a test sets them. None is ever a secret.
struct ConfigKey {
    const char* key;
    const char* type;  // "integer", "number", "text", "ms", "list", "record"
    Json shipped;      // null for the records and lists of records
    const char* meaning;
};

class ConfigKeys {
public:
    // The keys of config.json, in file order.
    static const std::vector<ConfigKey>& file();
    // Keys the game reads from its configuration that no file holds: presets of the start-up
    // and flags the game sets while it runs.
    static const std::vector<ConfigKey>& runtime();
    // The shirts file (skins.json): its one key.
    static const ConfigKey& skins();
    // The entry of a key of either list; null when the game reads no such key.
    static const ConfigKey* find(const std::string& key);
};

}  // namespace lib
