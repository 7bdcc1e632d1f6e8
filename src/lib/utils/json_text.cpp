/*
 * Appends a value's text to one string in a single recursive walk, with no spaces between tokens.
 * Objects, arrays and floats are laid out here so that each nested float passes through
 * numberToString; the library's dump() would write 2.0 as "2.0". Integers, texts, booleans and
 * null go to dump().
 */
#include "lib/utils/json_text.hpp"

#include <cmath>

#include "lib/utils/number_text.hpp"

namespace lib {

namespace {

void write(const Json& v, std::string& out) {
    switch (v.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : v.items()) {
                if (!first) out += ',';
                first = false;
                // Wrapping the key in a Json gives it the quotes and escapes of any text; dump()
                // throws on invalid UTF-8.
                out += Json(key).dump();
                out += ':';
                write(member, out);
            }
            out += '}';
            return;
        }
        case Json::value_t::array: {
            out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) out += ',';
                write(v[i], out);
            }
            out += ']';
            return;
        }
        case Json::value_t::number_float: {
            double d = v.get<double>();
            // numberToString would give "NaN" or "Infinity" here, which JSON does not allow.
            out += std::isfinite(d) ? numberToString(d) : "null";
            return;
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::string:
        case Json::value_t::boolean:
        case Json::value_t::null: out += v.dump(); return;
        default:
            // Binary values and the parser's discarded marker have no JSON text.
            out += "null";
            return;
    }
}

}

std::string jsonText(const Json& value) {
    std::string out;
    write(value, out);
    return out;
}

}
