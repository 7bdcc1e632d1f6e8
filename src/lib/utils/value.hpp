#pragma once
#include <exception>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "lib/utils/json.hpp"

namespace lib {

class Promise;
class Value;
using ValueList = std::vector<Value>;

// An error object: what the game throws or rejects with when a plain error code will not do.
struct Error {
    std::string message;
    std::string name = "Error";
    std::string stack;  // the trace text; empty means "name: message"

    std::string text() const { return name + ": " + message; }
    std::string stackTrace() const { return stack.empty() ? text() : stack; }
};

// A dynamic value, as promises, events and log lines carry them:
//   absent (undefined) | a JSON tree (null, Boolean, number, text, list, plain record) | an object.
// Objects are shared, never copied: a promise, an error, a loaded texture, a group.
class Value {
public:
    Value() = default;  // absent
    Value(Json json) : m_data(std::move(json)) {}
    Value(std::nullptr_t) : m_data(Json(nullptr)) {}
    Value(bool b) : m_data(Json(b)) {}
    Value(int n) : m_data(Json(n)) {}
    Value(unsigned n) : m_data(Json(n)) {}
    Value(std::int64_t n) : m_data(Json(n)) {}
    Value(double n) : m_data(Json(n)) {}
    Value(const char* text) : m_data(Json(text)) {}
    Value(std::string text) : m_data(Json(std::move(text))) {}
    Value(Error error);
    Value(const Promise& promise);

    // Wraps a shared object of any class.
    template <class T>
    static Value object(std::shared_ptr<T> ptr) {
        Value v;
        v.m_data = Object{std::static_pointer_cast<void>(std::move(ptr)), std::type_index(typeid(T))};
        return v;
    }

    bool isUndefined() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isNull() const { return isJson() && json().is_null(); }
    // Neither null nor absent.
    bool isSet() const { return !isUndefined() && !isNull(); }
    // Null, absent, false, 0, NaN or the empty text.
    bool isFalseLike() const;

    bool isJson() const { return std::holds_alternative<Json>(m_data); }
    const Json& json() const;  // null for a value that is not JSON
    Json& json();              // makes the value JSON (null) first when it is not

    bool isString() const { return isJson() && json().is_string(); }
    const std::string& str() const;  // empty for a value that is not a text

    bool isObject() const { return std::holds_alternative<Object>(m_data); }
    template <class T>
    bool is() const {
        auto* o = std::get_if<Object>(&m_data);
        return o && o->type == std::type_index(typeid(T));
    }
    template <class T>
    std::shared_ptr<T> as() const {
        if (!is<T>()) return nullptr;
        return std::static_pointer_cast<T>(std::get<Object>(m_data).ptr);
    }

    // A list of values that may hold objects (results of Promise::all and the like).
    static Value list(ValueList entries);
    // A ValueList object, or a JSON array.
    bool isList() const;
    // The entries of a list (of either kind); empty for anything else.
    ValueList toList() const;

    bool isPromise() const;
    Promise promise() const;  // asserts isPromise()
    bool isError() const { return is<Error>(); }
    const Error& error() const;  // asserts isError()

    // Same JSON tree, or the same object.
    bool operator==(const Value& other) const;

    // The ordinary text conversion: a text unchanged, numbers as JavaScript writes them,
    // "true"/"false", "null", "undefined", a list as its entries joined by ",",
    // a record as "[object Object]", an error as "Name: message".
    std::string toString() const;

private:
    struct Object {
        std::shared_ptr<void> ptr;
        std::type_index type;
        bool operator==(const Object& o) const { return ptr == o.ptr; }
    };
    std::variant<std::monostate, Json, Object> m_data;
};

// What a thrown exception means as a value: a thrown Value as itself, an Error as an error
// object, a std::exception as an Error with its what(), anything else as an Error.
Value exceptionValue(std::exception_ptr error);

}
