#pragma once
#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

// Objects that live exactly as long as an owner of the runtime (the event loop, the stage) and
// belong to code of the layers above it, which the owner does not know: one object per type,
// made on first use and destroyed with the owner, in reverse order of making. This is how the
// promise queue, the storage settings or the secure-click dispatcher avoid being file-level
// statics: they hang off the loop or stage they serve, and a test that installs its own loop
// or stage starts from fresh ones.
class Attachments {
public:
    Attachments() = default;
    Attachments(const Attachments&) = delete;
    Attachments& operator=(const Attachments&) = delete;
    ~Attachments() {
        // One at a time, newest first; an object asked for while others go is made afresh
        // and goes too.
        while (!m_order.empty()) {
            auto [type, object] = std::move(m_order.back());
            m_order.pop_back();
            m_byType.erase(type);
            object.reset();
        }
    }

    // The owner's T, made (value-initialised) the first time it is asked for.
    template <class T>
    T& get() {
        auto it = m_byType.find(std::type_index(typeid(T)));
        if (it != m_byType.end()) return *static_cast<T*>(it->second);
        auto object = std::make_shared<T>();
        T* raw = object.get();
        m_order.emplace_back(std::type_index(typeid(T)), std::move(object));
        m_byType.emplace(std::type_index(typeid(T)), raw);
        return *raw;
    }

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_order;
    std::map<std::type_index, void*> m_byType;
};

}
