/*
 * Implements a variant that is absent, a JSON tree or a shared object tagged with its exact type.
 * Errors, promises and lists of values all take the object form, so copying such a value shares
 * what it points to. Readers test the form first and fall back to a shared null or empty text, and
 * the text conversion walks JSON and object lists with the same rules for commas and empty
 * entries. Exceptions are turned into these values by rethrowing and catching them.
 */
#include "lib/utils/value.hpp"

#include <cassert>
#include <cmath>

#include "lib/promise/promise.hpp"
#include "lib/utils/number_text.hpp"

namespace lib {

namespace {

// A static object, since json() hands out a reference that must outlive the call.
const Json& nullJson() {
    static const Json kNull = nullptr;
    return kNull;
}

const std::string& emptyText() {
    static const std::string kEmpty;
    return kEmpty;
}

std::string jsonText(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer: return std::to_string(j.get<std::int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(j.get<std::uint64_t>());
        case Json::value_t::number_float: return numberToString(j.get<double>());
        case Json::value_t::string: return j.get<std::string>();
        // Nested lists flatten into the same commas, and a null entry keeps its place:
        // [1,null,[2,3]] gives "1,,2,3".
        case Json::value_t::array: {
            std::string out;
            bool first = true;
            for (const auto& e : j) {
                if (!first) out += ",";
                first = false;
                if (!e.is_null()) out += jsonText(e);  // JavaScript writes null entries as nothing
            }
            return out;
        }
        default: return "[object Object]";
    }
}

}

Value::Value(Error error) : Value(object(std::make_shared<Error>(std::move(error)))) {}

// Each call makes a new shared object, so two values built from one promise compare unequal, while
// copies of one value compare equal.
Value::Value(const Promise& promise) : Value(object(std::make_shared<Promise>(promise))) {}

bool Value::isFalseLike() const {
    if (!isJson()) return isUndefined();
    const Json& j = json();
    switch (j.type()) {
        case Json::value_t::null: return true;
        case Json::value_t::boolean: return !j.get<bool>();
        case Json::value_t::number_integer: return j.get<std::int64_t>() == 0;
        case Json::value_t::number_unsigned: return j.get<std::uint64_t>() == 0;
        case Json::value_t::number_float: {
            double d = j.get<double>();
            return d == 0 || std::isnan(d);
        }
        case Json::value_t::string: return j.get_ref<const std::string&>().empty();
        // Lists and records count as true even when empty.
        default: return false;
    }
}

const Json& Value::json() const {
    if (auto* j = std::get_if<Json>(&m_data)) return *j;
    return nullJson();
}

Json& Value::json() {
    // This drops whatever was held before, an object included; use the const overload just to
    // look.
    if (!isJson()) m_data = Json(nullptr);
    return std::get<Json>(m_data);
}

const std::string& Value::str() const {
    if (!isString()) return emptyText();
    return json().get_ref<const std::string&>();
}

Value Value::list(ValueList entries) { return object(std::make_shared<ValueList>(std::move(entries))); }

bool Value::isList() const { return is<ValueList>() || (isJson() && json().is_array()); }

ValueList Value::toList() const {
    if (auto l = as<ValueList>()) return *l;
    ValueList out;
    if (isJson() && json().is_array())
        for (const auto& e : json()) out.emplace_back(e);
    return out;
}

bool Value::isPromise() const { return is<Promise>(); }

Promise Value::promise() const {
    // The caller must check isPromise() first, as the cast below gives null for any other content.
    assert(isPromise() && "Value::promise() on a value that holds no promise");
    return *as<Promise>();
}

const Error& Value::error() const {
    assert(isError() && "Value::error() on a value that holds no error");
    // The reference points into the shared error, so it lasts only while some value still holds
    // that error.
    return *as<Error>();
}

// The forms are compared before their contents, so absent differs from null, and a ValueList
// object differs from a JSON array with equal entries.
bool Value::operator==(const Value& other) const { return m_data == other.m_data; }

std::string Value::toString() const {
    if (isUndefined()) return "undefined";
    if (isJson()) return jsonText(json());
    if (isError()) return error().text();
    if (isPromise()) return "[object Promise]";
    if (auto l = as<ValueList>()) {
        std::string out;
        for (std::size_t i = 0; i < l->size(); ++i) {
            if (i) out += ",";
            if ((*l)[i].isSet()) out += (*l)[i].toString();
        }
        return out;
    }
    return "[object Object]";
}

// The pointer must hold an exception, because rethrowing a null one is undefined. Error does not
// derive from std::exception, so it needs its own handler to keep its name and stack.
Value exceptionValue(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Value& v) {
        return v;
    } catch (const Error& e) {
        return Value(e);
    } catch (const std::exception& e) {
        return Value(Error{e.what()});
    } catch (...) {
        return Value(Error{"unknown exception"});
    }
}

}
