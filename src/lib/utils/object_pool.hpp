#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "lib/log/log.hpp"

namespace lib {

// Free objects of one kind, kept for reuse: the world model's element recycler and the list
// widgets' item views. The free list is a stack (last given back, first handed out), so
// getting and giving are constant-time. The pool owns only the free objects; whoever holds
// one from getObject() owns it until giveObject(). Resetting an object is the caller's job.
template <class T>
class ObjectPool {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    // Objects are made by `constr`, or with T's default constructor when none is given.
    // Pre-fills `size` objects.
    explicit ObjectPool(Factory constr = {}, std::uint32_t size = 0) : m_constr(std::move(constr)) {
        m_objects.reserve(size);
        for (std::uint32_t i = 0; i < size; ++i) m_objects.push_back(make());
    }

    // The object given back last, or a new one.
    std::unique_ptr<T> getObject() {
        if (m_objects.empty()) return make();
        auto o = std::move(m_objects.back());
        m_objects.pop_back();
        return o;
    }

    void giveObject(std::unique_ptr<T> o) {
        if (!o) {
            Log::use("ObjectPool").warn("giveObject: null object ignored");
            return;
        }
        m_objects.push_back(std::move(o));
    }

    // The number of free objects.
    std::size_t length() const { return m_objects.size(); }

private:
    std::unique_ptr<T> make() {
        std::unique_ptr<T> o;
        if (m_constr) {
            o = m_constr();
        } else if constexpr (std::is_default_constructible_v<T>) {
            o = std::make_unique<T>();
        }
        if (!o) {
            Log::use("ObjectPool").error("No constructor for object pool");
            throw std::logic_error("No constructor for object pool");
        }
        return o;
    }

    std::vector<std::unique_ptr<T>> m_objects;
    Factory m_constr;
};

}
