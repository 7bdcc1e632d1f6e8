#include "game/model/level/level_data.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "game/g.hpp"
#include "game/model/level/level.hpp"
#include "game/model/level/level_generator.hpp"
#include "game/model/level/level_pattern.hpp"
#include "game/model/level/level_store.hpp"
#include "lib/log/log.hpp"

namespace game {


namespace {

// Bounds on outside data: far above the shipped files, low enough that a level stays a frame's
// work.
constexpr std::size_t kMaxEntries = 10000;
constexpr double kMaxLength = 1000000;
constexpr double kMaxDifficulty = 10000;
constexpr double kMaxDistance = 100000;

lib::Logger& logger() { return lib::Log::use("LevelData"); }

using Error = std::optional<std::string>;

bool isFiniteNumber(const lib::Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// A numeric member must be a finite number when present.
Error numberMember(const lib::Json& entry, const char* key, const std::string& where, double lo, double hi) {
    auto it = entry.find(key);
    if (it == entry.end()) return std::nullopt;
    if (!isFiniteNumber(*it)) return where + ": \"" + key + "\" is not a number";
    double v = it->get<double>();
    if (v < lo || v > hi) return where + ": \"" + key + "\" is out of range (" + lib::numberToString(v) + ")";
    return std::nullopt;
}

double numberMemberOr0(const lib::Json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_number() ? it->get<double>() : 0;
}

bool isLevelId(const std::string& key) {
    if (key.empty() || key.size() > 9) return false;
    for (char ch : key) {
        if (ch < '0' || ch > '9') return false;
    }
    return key == "0" || key[0] != '0';
}

// Per generator, from its entries of positive weight: `positive`, the difficulty above which
// some weight is positive, and `advancing`, the one above which something that moves the run
// forward can be picked. Entry e counts above min(e) - 1.
struct Reach {
    double positive = std::numeric_limits<double>::infinity();
    double advancing = std::numeric_limits<double>::infinity();
};

struct GeneratorGraph {
    const lib::Json& generators;
    const lib::Json& patterns;
    std::map<std::string, Reach> reach;
    std::map<std::string, int> state;  // 1 visiting, 2 done

    double patternLength(const std::string& name) const {
        double total = 0;
        auto it = patterns.find(name);
        if (it == patterns.end() || !it->is_array()) return 0;
        for (const lib::Json& item : *it) {
            if (item.is_object()) total += numberMemberOr0(item, "d");
        }
        return total;
    }

    // Depth-first over generator entries; an entry naming a generator that is being visited
    // closes a cycle.
    Error visit(const std::string& name) {
        state[name] = 1;
        Reach r;
        for (const lib::Json& entry : generators[name]) {
            const std::string sub = entry["name"].get<std::string>();
            const double weight = numberMemberOr0(entry, "weight");
            const double from = numberMemberOr0(entry, "min") - 1;
            if (generators.contains(sub)) {
                if (state[sub] == 1) return "generator \"" + name + "\" reaches itself through \"" + sub + "\"";
                if (state[sub] == 0) {
                    if (Error e = visit(sub)) return e;
                }
                if (weight > 0) {
                    r.positive = std::min(r.positive, from);
                    r.advancing = std::min(r.advancing, std::max(from, reach[sub].advancing));
                }
            } else if (weight > 0) {
                r.positive = std::min(r.positive, from);
                if (patternLength(sub) > 0) r.advancing = std::min(r.advancing, from);
            }
        }
        reach[name] = r;
        state[name] = 2;
        return std::nullopt;
    }

    // Every generator that `name` can pick is asked at difficulties above `from` (and from 0):
    // it must have a positive weight at all of them.
    Error covers(const std::string& name, double from, std::map<std::string, bool>& seen) {
        const Reach& r = reach[name];
        bool ok = from >= 0 ? r.positive <= from : r.positive < 0;
        if (!ok) {
            return "generator \"" + name + "\" has no positive weight at some difficulty it is used at";
        }
        if (seen[name]) return std::nullopt;
        seen[name] = true;
        for (const lib::Json& entry : generators[name]) {
            const std::string sub = entry["name"].get<std::string>();
            if (!generators.contains(sub) || numberMemberOr0(entry, "weight") <= 0) continue;
            double subFrom = std::max(from, numberMemberOr0(entry, "min") - 1);
            if (Error e = covers(sub, subFrom, seen)) return e;
        }
        return std::nullopt;
    }
};

std::optional<lib::Json> readJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logger().error("cannot read the packaged file ", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    lib::Json json = lib::Json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        logger().error("the packaged file ", path, " is not JSON");
        return std::nullopt;
    }
    return json;
}

}  // namespace

std::optional<std::string> LevelData::checkPatterns(const lib::Json& patterns) {
    if (!patterns.is_object()) return std::string("not an object of patterns");
    if (patterns.size() > kMaxEntries) return std::string("too many patterns");
    for (const auto& [name, list] : patterns.items()) {
        const std::string where = "pattern \"" + name + "\"";
        if (name.empty()) return std::string("a pattern has an empty name");
        if (!list.is_array()) return where + " is not a list";
        if (list.size() > kMaxEntries) return where + " has too many entries";
        double length = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const lib::Json& item = list[i];
            const std::string at = where + " entry " + std::to_string(i);
            if (item.is_array()) {
                for (const lib::Json& flag : item) {
                    if (!flag.is_string()) return at + ": a flag is not a name";
                }
                continue;
            }
            if (!item.is_object()) return at + " is neither an element nor a flag list";
            for (const char* key : {"c", "t"}) {
                auto it = item.find(key);
                if (it != item.end() && !it->is_string()) return at + ": \"" + key + "\" is not a text";
            }
            if (Error e = numberMember(item, "l", at, -10, 10)) return e;
            if (Error e = numberMember(item, "y", at, -kMaxDistance, kMaxDistance)) return e;
            if (Error e = numberMember(item, "d", at, -kMaxDistance, kMaxDistance)) return e;
            length += numberMemberOr0(item, "d");
        }
        if (length < 0) return where + " goes backwards (length " + lib::numberToString(length) + ")";
    }
    if (!patterns.contains("goal")) return std::string("there is no \"goal\" pattern to end a story level");
    return std::nullopt;
}

std::optional<std::string> LevelData::checkGenerators(const lib::Json& generators, const lib::Json& patterns) {
    if (!generators.is_object()) return std::string("not an object of generators");
    if (generators.size() > kMaxEntries) return std::string("too many generators");
    if (!generators.contains("main")) return std::string("there is no \"main\" generator");
    for (const auto& [name, list] : generators.items()) {
        const std::string where = "generator \"" + name + "\"";
        if (!list.is_array()) return where + " is not a list";
        if (list.size() > kMaxEntries) return where + " has too many entries";
        for (std::size_t i = 0; i < list.size(); ++i) {
            const lib::Json& entry = list[i];
            const std::string at = where + " entry " + std::to_string(i);
            if (!entry.is_object()) return at + " is not an object";
            auto n = entry.find("name");
            if (n == entry.end() || !n->is_string()) return at + " has no name";
            const std::string sub = n->get<std::string>();
            if (sub == name) return where + " names itself";
            if (!generators.contains(sub) && !(patterns.is_object() && patterns.contains(sub))) {
                return at + " names \"" + sub + "\", neither a generator nor a pattern";
            }
            if (Error e = numberMember(entry, "weight", at, 0, 1e9)) return e;
            if (Error e = numberMember(entry, "min", at, -kMaxDifficulty, kMaxDifficulty)) return e;
            if (Error e = numberMember(entry, "max", at, -kMaxDifficulty, kMaxDifficulty)) return e;
        }
    }
    GeneratorGraph graph{generators, patterns, {}, {}};
    for (const auto& [name, list] : generators.items()) {
        if (graph.state[name] == 0) {
            if (Error e = graph.visit(name)) return e;
        }
    }
    std::map<std::string, bool> seen;
    if (Error e = graph.covers("main", -1, seen)) return e;
    if (graph.reach["main"].advancing >= 0) {
        return std::string("generator \"main\" cannot move the run forward at some difficulty");
    }
    return std::nullopt;
}

std::optional<std::string> LevelData::checkLevels(const lib::Json& levels, const lib::Json& patterns) {
    if (!levels.is_object()) return std::string("not an object of levels");
    if (levels.size() > kMaxEntries) return std::string("too many levels");
    for (const auto& [key, row] : levels.items()) {
        if (!isLevelId(key)) continue;  // rows under other keys are never read
        const std::string where = "level \"" + key + "\"";
        const lib::Json* list = nullptr;
        if (row.is_array()) {
            list = &row;
        } else if (row.is_object()) {
            auto it = row.find("patterns");
            if (it != row.end()) {
                if (!it->is_array()) return where + ": \"patterns\" is not a list";
                list = &*it;
            }
        } else {
            return where + " is neither a list nor an object";
        }
        if (row.is_object()) {
            if (Error e = numberMember(row, "difficulty", where, 0, kMaxDifficulty)) return e;
            if (!list) {
                if (Error e = numberMember(row, "seed", where, -2147483648.0, 2147483647.0)) return e;
                if (Error e = numberMember(row, "length", where, 0, kMaxLength)) return e;
                if (row.contains("seed") && std::trunc(row["seed"].get<double>()) != row["seed"].get<double>()) {
                    return where + ": \"seed\" is not a whole number";
                }
            }
        }
        if (!list) continue;
        if (list->size() > kMaxEntries) return where + " has too many patterns";
        for (std::size_t i = 0; i < list->size(); ++i) {
            const lib::Json& entry = (*list)[i];
            const std::string at = where + " entry " + std::to_string(i);
            if (!entry.is_object()) return at + " is not an object";
            auto n = entry.find("n");
            if (n == entry.end() || !n->is_string()) return at + " has no pattern name";
            if (!patterns.is_object() || !patterns.contains(n->get<std::string>())) {
                return at + " names the unknown pattern \"" + n->get<std::string>() + "\"";
            }
            if (Error e = numberMember(entry, "l", at, -10, 10)) return e;
        }
    }
    return std::nullopt;
}

bool LevelData::onLoad(const Files& files) {
    Files use = files;
    bool accepted = true;
    std::optional<Files> packaged;
    auto fallback = [&](const char* file, const std::string& why, lib::Json Files::*member) {
        logger().error("refused data/", file, ": ", why, "; using the packaged copy");
        accepted = false;
        if (!packaged) packaged = readPackaged();
        if (packaged) use.*member = (*packaged).*member;
    };
    if (Error e = checkPatterns(use.patterns)) fallback("patterns.json", *e, &Files::patterns);
    if (Error e = checkGenerators(use.generators, use.patterns)) fallback("generators.json", *e, &Files::generators);
    if (Error e = checkLevels(use.levels, use.patterns)) fallback("levels.json", *e, &Files::levels);
    if (!accepted) {
        // A refused file's packaged copy may not fit the files that were kept.
        if (checkPatterns(use.patterns) || checkGenerators(use.generators, use.patterns) ||
            checkLevels(use.levels, use.patterns)) {
            logger().error("the level files do not fit together; using every packaged copy");
            loadPackaged();
            return false;
        }
    }
    apply(use);
    return accepted;
}

std::optional<LevelData::Files> LevelData::readPackaged() {
    const std::string dir = G::levels->packagedFolder + "/data/";
    std::optional<lib::Json> levels = readJson(dir + "levels.json");
    std::optional<lib::Json> patterns = readJson(dir + "patterns.json");
    std::optional<lib::Json> generators = readJson(dir + "generators.json");
    if (!levels || !patterns || !generators) return std::nullopt;
    return Files{std::move(*levels), std::move(*patterns), std::move(*generators)};
}

bool LevelData::loadPackaged() {
    std::optional<Files> files = readPackaged();
    if (!files) return false;
    if (Error e = checkPatterns(files->patterns)) {
        logger().error("the packaged patterns.json is refused: ", *e);
        return false;
    }
    if (Error e = checkGenerators(files->generators, files->patterns)) {
        logger().error("the packaged generators.json is refused: ", *e);
        return false;
    }
    if (Error e = checkLevels(files->levels, files->patterns)) {
        logger().error("the packaged levels.json is refused: ", *e);
        return false;
    }
    apply(*files);
    return true;
}

void LevelData::apply(const Files& files) {
    LevelPattern::onLoad(files.patterns);
    LevelGenerator::onLoad(files.generators);
    Level::onLoad(files.levels);
}

}  // namespace game
