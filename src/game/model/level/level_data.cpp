/*
 * Validates the level, pattern and generator tables as parsed JSON and passes them to the classes
 * that use them. Each check returns the first problem it meets as text, or nothing. The order is
 * patterns, generators, levels, because the last two resolve their names in the patterns. onLoad
 * works on a copy, swaps a refused table for the packaged one, and checks the mixture again before
 * apply replaces the stores. A failure on the way leaves the stores as they were.
 */
#include "game/model/level/level_data.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "game/g.hpp"
#include "game/model/level/level.hpp"
#include "game/model/level/level_generator.hpp"
#include "game/model/level/level_pattern.hpp"
#include "game/model/level/level_store.hpp"
#include "lib/log/log.hpp"
#include "platform/runtime/json_reader.hpp"

namespace game {

namespace {

// Bounds on outside data: far above the shipped files, low enough that a level stays a frame's
// work.
constexpr std::size_t kMaxEntries = 10000;
constexpr double kMaxLength = 1000000;
constexpr double kMaxDifficulty = 10000;
// Bounds both "d" and "y" of an element. A pattern of 10000 entries at this distance sums to 1e9,
// so its total length stays finite.
constexpr double kMaxDistance = 100000;
// A story level is its patterns laid end to end, then the goal: the shipped levels are some 50
// elements long, and each list and pattern alone may hold kMaxEntries, so their product is
// bounded on its own.
constexpr std::size_t kMaxLevelElements = 10000;
// The checks walk generator entries recursively: a chain of generators naming each other is
// refused past this depth (the generator itself stops nesting at 8), so the walk's stack stays
// small however the file is shaped.
constexpr int kMaxGeneratorNesting = 64;

lib::Logger& logger() { return lib::Log::use("LevelData"); }

using Error = std::optional<std::string>;

// The finite test has to come before a range test: NaN is neither below the low bound nor above
// the high one, so it would pass as in range.
bool isFiniteNumber(const lib::Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// A numeric member must be a finite number when present.
Error numberMember(const lib::Json& entry, const char* key, const std::string& where, double lo, double hi) {
    // Both bounds are inclusive, and an absent member passes, because numberMemberOr0 reads it as
    // 0 afterwards.
    auto it = entry.find(key);
    if (it == entry.end()) return std::nullopt;
    if (!isFiniteNumber(*it)) return where + ": \"" + key + "\" is not a number";
    double v = it->get<double>();
    if (v < lo || v > hi) return where + ": \"" + key + "\" is out of range (" + lib::numberToString(v) + ")";
    return std::nullopt;
}

// Reads a member the way the generator's loader does, with a missing number as 0, so the checks
// reason about the same values the run will use.
double numberMemberOr0(const lib::Json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_number() ? it->get<double>() : 0;
}

// Names are looked up once per entry of every generator and level: a hash index, made once
// per check, keeps that constant-time however many names a file holds.
using NameIndex = std::unordered_map<std::string_view, const lib::Json*>;

// The keys are views and the values are pointers into `object`, so it must outlive the index and
// stay unchanged. Anything but an object gives an empty index, and then each lookup reports its
// name as unknown.
NameIndex indexOf(const lib::Json& object) {
    NameIndex index;
    if (!object.is_object()) return index;
    index.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) index.emplace(it.key(), &*it);
    return index;
}

const lib::Json* lookUp(const NameIndex& index, std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// What each element class may be: the classes the level controller places, and the types each
// of them knows (a bonus's type is the power-up it holds, any name).
bool knownElement(const std::string& className, const std::string& type) {
    // An empty list accepts any type of up to 64 bytes, while a list holding only "" requires the
    // type to be absent. So "bonus" takes a free name, but a "coin" with a type is refused, and so
    // is a spacer (class "") with a type.
    static const std::unordered_map<std::string_view, std::vector<std::string_view>> kTypes = {
        {"", {""}},
        {"coin", {""}},
        {"bonus", {}},
        {"obstacle", {"plot", "wheel", "sign"}},
        {"defender", {"", "block", "tackle", "injured", "wall", "goal"}},
        {"stretcher", {""}},
        {"streaker", {""}},
        {"referee", {""}},
    };
    auto it = kTypes.find(className);
    if (it == kTypes.end()) return false;
    if (it->second.empty()) return type.size() <= 64;
    return std::find(it->second.begin(), it->second.end(), type) != it->second.end();
}

// Accepts "0" and "12" but not "", "012" or "-1". Nine digits reach 999999999 at most, which fits
// a 32-bit int, and barring leading zeros gives each number a single spelling.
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
    // Infinity means that no difficulty is high enough, which is what a generator without entries,
    // or with zero weights alone, keeps.
    double positive = std::numeric_limits<double>::infinity();
    double advancing = std::numeric_limits<double>::infinity();
};

// visit must have run on a generator before covers reads its `reach`, and both expect lists whose
// entries are already known to be objects with a text "name". The indexes are held by reference
// and must outlive the graph.
struct GeneratorGraph {
    const NameIndex& generators;
    const NameIndex& patterns;
    std::unordered_map<std::string, Reach> reach;
    // A name that is not in the map yet reads as 0, which stands for not visited.
    std::unordered_map<std::string, int> state;  // 1 visiting, 2 done

    static std::string tooDeep(const std::string& name) {
        return "generator \"" + name + "\" is nested deeper than " + std::to_string(kMaxGeneratorNesting) +
               " generators";
    }

    // Sums the "d" values as checkPatterns does. The shapes are tested again because
    // checkGenerators takes `patterns` without checking them itself.
    double patternLength(const std::string& name) const {
        double total = 0;
        const lib::Json* list = lookUp(patterns, name);
        if (!list || !list->is_array()) return 0;
        for (const lib::Json& item : *list) {
            if (item.is_object()) total += numberMemberOr0(item, "d");
        }
        return total;
    }

    // Depth-first over generator entries; an entry naming a generator that is being visited
    // closes a cycle.
    Error visit(const std::string& name, int depth = 0) {
        if (depth > kMaxGeneratorNesting) return tooDeep(name);
        // Marked before the entries are walked, so that a descendant that names this generator
        // again finds it still open and reports the cycle.
        state[name] = 1;
        Reach r;
        for (const lib::Json& entry : *lookUp(generators, name)) {
            const std::string sub = entry["name"].get<std::string>();
            const double weight = numberMemberOr0(entry, "weight");
            // Matches LevelGeneratorItem, whose weight is 0 at min - 1 and positive just above it:
            // with "min" 3 the entry counts above 2.
            const double from = numberMemberOr0(entry, "min") - 1;
            // A generator wins over a pattern of the same name, as it does when a level is
            // generated. Entries of zero weight are followed too, so a cycle is refused even where
            // it could not be picked.
            if (lookUp(generators, sub)) {
                if (state[sub] == 1) return "generator \"" + name + "\" reaches itself through \"" + sub + "\"";
                if (state[sub] == 0) {
                    if (Error e = visit(sub, depth + 1)) return e;
                }
                if (weight > 0) {
                    r.positive = std::min(r.positive, from);
                    // Both conditions must hold: the entry can be picked, and the sub-generator
                    // can advance. An entry with "min" 4 counts above 3; if its sub-generator
                    // advances only above 6, the result is 6. The outer minimum keeps the best
                    // entry.
                    r.advancing = std::min(r.advancing, std::max(from, reach[sub].advancing));
                }
            } else if (weight > 0) {
                r.positive = std::min(r.positive, from);
                // A pattern of length 0 can be picked but adds nothing to the length produced, so
                // it counts as positive weight and not as advancing.
                if (patternLength(sub) > 0) r.advancing = std::min(r.advancing, from);
            }
        }
        reach[name] = r;
        state[name] = 2;
        return std::nullopt;
    }

    // Every generator that `name` can pick is asked at difficulties above `from` (and from 0):
    // it must have a positive weight at all of them.
    Error covers(const std::string& name, double from, std::unordered_map<std::string, bool>& seen, int depth = 0) {
        if (depth > kMaxGeneratorNesting) return tooDeep(name);
        const Reach& r = reach[name];
        // A negative `from` includes difficulty 0 itself, so the comparison must be strict. An
        // entry with "min" 1 counts above 0 and still weighs nothing at 0: that is enough for
        // `from` 0, but not for -1.
        bool ok = from >= 0 ? r.positive <= from : r.positive < 0;
        if (!ok) {
            return "generator \"" + name + "\" has no positive weight at some difficulty it is used at";
        }
        if (seen[name]) return std::nullopt;
        seen[name] = true;
        for (const lib::Json& entry : *lookUp(generators, name)) {
            const std::string sub = entry["name"].get<std::string>();
            if (!lookUp(generators, sub) || numberMemberOr0(entry, "weight") <= 0) continue;
            // The sub-generator is asked only where this entry can be picked: with `from` -1 and
            // "min" 5 it is asked above 4.
            double subFrom = std::max(from, numberMemberOr0(entry, "min") - 1);
            if (Error e = covers(sub, subFrom, seen, depth + 1)) return e;
        }
        return std::nullopt;
    }
};

// A file that cannot be opened and one that the reader refuses both end as nothing, with the
// reason logged here, so callers need only test the result. The limits apply to the text once the
// whole file has been read.
std::optional<lib::Json> readJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logger().error("cannot read the packaged file ", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    platform::JsonRead read = platform::JsonReader::read(text.str(), LevelData::kJsonLimits);
    if (!read.ok()) {
        logger().error("the packaged file ", path, " is refused: ", read.error);
        return std::nullopt;
    }
    return std::move(read.value);
}

}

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
            // A flag list takes up an entry but adds no length, and an empty one passes.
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
            // An absent "c" or "t" becomes an empty text, so an entry with neither is accepted as
            // a spacer.
            const std::string className = item.contains("c") ? item["c"].get<std::string>() : std::string();
            const std::string type = item.contains("t") ? item["t"].get<std::string>() : std::string();
            if (!knownElement(className, type)) {
                return at + ": no element \"" + className + "\" of type \"" + type + "\"";
            }
            // The lane inside a pattern may be fractional and reach beyond the three lanes, unlike
            // the lane on which checkLevels lets a pattern be placed.
            if (Error e = numberMember(item, "l", at, -10, 10)) return e;
            if (Error e = numberMember(item, "y", at, -kMaxDistance, kMaxDistance)) return e;
            if (Error e = numberMember(item, "d", at, -kMaxDistance, kMaxDistance)) return e;
            length += numberMemberOr0(item, "d");
        }
        // A single "d" may be negative, and only the sum counts: 200 then -50 gives 150 and
        // passes. A total of 0 passes as well; checkGenerators deals with patterns that do not
        // advance.
        if (length < 0) return where + " goes backwards (length " + lib::numberToString(length) + ")";
    }
    if (!patterns.contains("goal")) return std::string("there is no \"goal\" pattern to end a story level");
    return std::nullopt;
}

std::optional<std::string> LevelData::checkGenerators(const lib::Json& generators, const lib::Json& patterns) {
    if (!generators.is_object()) return std::string("not an object of generators");
    if (generators.size() > kMaxEntries) return std::string("too many generators");
    const NameIndex generatorIndex = indexOf(generators);
    const NameIndex patternIndex = indexOf(patterns);
    if (!lookUp(generatorIndex, "main")) return std::string("there is no \"main\" generator");
    // This pass settles the shape and the names of all entries first, because the graph walk
    // afterwards reads them without testing.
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
            // Refused even when a pattern shares the name, although generation would fall through
            // to that pattern.
            if (sub == name) return where + " names itself";
            if (!lookUp(generatorIndex, sub) && !lookUp(patternIndex, sub)) {
                return at + " names \"" + sub + "\", neither a generator nor a pattern";
            }
            // Weights may not be negative: they are summed to scale the random draw, and a
            // negative one would shrink that sum and upset the subtraction that finds the pick.
            if (Error e = numberMember(entry, "weight", at, 0, 1e9)) return e;
            if (Error e = numberMember(entry, "min", at, -kMaxDifficulty, kMaxDifficulty)) return e;
            // "max" may lie below "min" or be missing; LevelGeneratorItem then gives full weight
            // from "min" on.
            if (Error e = numberMember(entry, "max", at, -kMaxDifficulty, kMaxDifficulty)) return e;
        }
    }
    GeneratorGraph graph{generatorIndex, patternIndex, {}, {}};
    // Starts from each generator not yet done, not just from "main", so cycles are found in parts
    // that "main" never reaches.
    for (const auto& [name, list] : generators.items()) {
        if (graph.state[name] == 0) {
            if (Error e = graph.visit(name)) return e;
        }
    }
    std::unordered_map<std::string, bool> seen;
    // A start of -1 stands for all difficulties from 0 up.
    if (Error e = graph.covers("main", -1, seen)) return e;
    // The threshold must lie below 0 to include difficulty 0. If the only advancing entry has
    // "min" 1, the threshold is 0 and the file is refused; with "min" 0 it is -1 and passes.
    if (graph.reach["main"].advancing >= 0) {
        return std::string("generator \"main\" cannot move the run forward at some difficulty");
    }
    return std::nullopt;
}

std::optional<std::string> LevelData::checkLevels(const lib::Json& levels, const lib::Json& patterns) {
    if (!levels.is_object()) return std::string("not an object of levels");
    if (levels.size() > kMaxEntries) return std::string("too many levels");
    const NameIndex patternIndex = indexOf(patterns);
    // Entries of a pattern (elements and flag lists) bound the elements it places.
    auto entriesOf = [&patternIndex](std::string_view name) -> std::size_t {
        const lib::Json* pattern = lookUp(patternIndex, name);
        return pattern && pattern->is_array() ? pattern->size() : 0;
    };
    const std::size_t goalEntries = entriesOf("goal");
    std::size_t count = 0;
    for (const auto& [key, row] : levels.items()) {
        if (!isLevelId(key)) continue;  // rows under other keys are never read
        ++count;
        const std::string where = "level \"" + key + "\"";
        // A row is either the list itself or an object that may hold one under "patterns". It
        // stays null for a row without a list, which is then described by "seed" and "length".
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
            // With an explicit list, "seed" and "length" are left unchecked. The seed must be a
            // whole number in the signed 32-bit range, and its range check comes first so that the
            // truncation below reads a real number.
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
        // Starts at the goal's size because the goal follows the listed patterns. With a goal of
        // 20 entries and patterns of 300, 33 patterns make 9920 and pass, and the 34th makes 10220
        // and is refused.
        std::size_t elements = goalEntries;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const lib::Json& entry = (*list)[i];
            const std::string at = where + " entry " + std::to_string(i);
            if (!entry.is_object()) return at + " is not an object";
            auto n = entry.find("n");
            if (n == entry.end() || !n->is_string()) return at + " has no pattern name";
            if (!lookUp(patternIndex, n->get_ref<const std::string&>())) {
                return at + " names the unknown pattern \"" + n->get<std::string>() + "\"";
            }
            elements += entriesOf(n->get_ref<const std::string&>());
            if (elements > kMaxLevelElements) {
                return where + " places more than " + std::to_string(kMaxLevelElements) + " elements";
            }
            // A pattern is placed on one of the three lanes.
            if (Error e = numberMember(entry, "l", at, -1, 1)) return e;
            // Together with the range -1 to 1, the whole-number test leaves just -1, 0 and 1; 0.5
            // is refused.
            if (auto l = entry.find("l"); l != entry.end() && std::trunc(l->get<double>()) != l->get<double>()) {
                return at + ": \"l\" is not a lane (" + lib::numberToString(l->get<double>()) + ")";
            }
        }
    }
    // Only rows with a level number are counted, so a table holding nothing but other keys is
    // refused too.
    if (count == 0) return std::string("there are no levels");
    return std::nullopt;
}

bool LevelData::onLoad(const Files& files) {
    Files use = files;
    bool accepted = true;
    std::optional<Files> packaged;
    // Replaces one table, chosen by the member pointer. The packaged files are read on the first
    // refusal and reused for later ones. If they cannot be read, the refused table stays in `use`,
    // and the second round of checks stops it.
    auto fallback = [&](const char* file, const std::string& why, lib::Json Files::*member) {
        logger().error("refused data/", file, ": ", why, "; using the packaged copy");
        accepted = false;
        if (!packaged) packaged = readPackaged();
        if (packaged) use.*member = (*packaged).*member;
    };
    // The order matters: the generators and levels are checked against the patterns that will
    // really be used, which may already be the packaged ones.
    if (Error e = checkPatterns(use.patterns)) fallback("patterns.json", *e, &Files::patterns);
    if (Error e = checkGenerators(use.generators, use.patterns)) fallback("generators.json", *e, &Files::generators);
    if (Error e = checkLevels(use.levels, use.patterns)) fallback("levels.json", *e, &Files::levels);
    if (!accepted) {
        // A refused file's packaged copy may not fit the files that were kept.
        if (checkPatterns(use.patterns) || checkGenerators(use.generators, use.patterns) ||
            checkLevels(use.levels, use.patterns)) {
            // Reached, for example, when the packaged levels name a pattern that the kept patterns
            // lack. If loadPackaged fails as well, nothing is applied.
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
    // Tested after all three reads, so each unreadable file gets its own log line. The result is
    // all or nothing, since a partial set could not be checked.
    if (!levels || !patterns || !generators) return std::nullopt;
    // The values follow the member order of Files; all three have the same type, so a swap would
    // still compile.
    return Files{std::move(*levels), std::move(*patterns), std::move(*generators)};
}

// Packaged files go through the same checks as the others, and all three must pass before any
// store is touched.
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

// Checks nothing itself, so callers must have checked the three tables against each other first.
void LevelData::apply(const Files& files) {
    LevelPattern::onLoad(files.patterns);
    LevelGenerator::onLoad(files.generators);
    Level::onLoad(files.levels);
}

}
