/*
 * Answers name lookups on a record class's description and works out which properties its writer
 * stores. While make runs, MetaBuilder fills the property list and the name index; finish then
 * turns the text of the ToJSON tags into indices into that list. Later lookups go through find for
 * properties and named for tags. Both hand out pointers into the descriptor's own vectors, so a
 * result is good only while that descriptor lives unchanged.
 */
#include "lib/meta/meta_descriptor.hpp"

#include <cassert>

namespace lib {

namespace {

std::vector<const Annotation*> named(const std::vector<Annotation>& annotations, std::string_view name) {
    std::vector<const Annotation*> found;
    for (const Annotation& a : annotations) {
        if (a.name == name) found.push_back(&a);
    }
    return found;
}

}

const std::string* Annotation::argument(std::string_view key) const {
    for (const auto& [k, v] : arguments) {
        if (k == key) return &v;
    }
    return nullptr;
}

const MetaProperty* MetaDescriptor::find(std::string_view name) const {
    auto it = m_index.find(std::string(name));
    return it == m_index.end() ? nullptr : &m_properties[it->second];
}

// Null covers both an unknown name and a property without a read function. A property declared
// with array() still counts as settable, since its read function exists and does nothing.
const MetaProperty* MetaDescriptor::settable(std::string_view name) const {
    const MetaProperty* p = find(name);
    return p && p->settable() ? p : nullptr;
}

const MetaProperty* MetaDescriptor::gettable(std::string_view name) const {
    const MetaProperty* p = find(name);
    return p && p->gettable() ? p : nullptr;
}

std::vector<const Annotation*> MetaDescriptor::getClassAnnotation(std::string_view name) const {
    return named(m_classAnnotations, name);
}

bool MetaDescriptor::hasClassAnnotation(std::string_view name) const { return !getClassAnnotation(name).empty(); }

std::vector<const Annotation*> MetaDescriptor::getAnnotation(std::string_view property, std::string_view name) const {
    const MetaProperty* p = find(property);
    return p ? named(p->annotations(), name) : std::vector<const Annotation*>{};
}

bool MetaDescriptor::hasAnnotation(std::string_view property, std::string_view name) const {
    return !getAnnotation(property, name).empty();
}

void MetaDescriptor::finish() {
    m_stored.clear();
    for (const Annotation* tag : getClassAnnotation(kToJSON)) {
        const std::string* attributes = tag->argument("attributes");
        if (!attributes) continue;
        std::size_t start = 0;
        // For "name,level" the passes cut 0 to 4 and 5 to 10; start is then 11, past the size of
        // 10, and the loop ends. Empty pieces are skipped, while a blank stays part of its name.
        while (start <= attributes->size()) {
            std::size_t end = attributes->find(',', start);
            if (end == std::string::npos) end = attributes->size();
            const std::string name = attributes->substr(start, end - start);
            start = end + 1;
            if (name.empty()) continue;
            auto it = m_index.find(name);
            // With assertions compiled out, a name that fails this test is left out of the stored
            // list.
            const bool known = it != m_index.end() && m_properties[it->second].gettable();
            assert(known && "each ToJSON attribute names a gettable property");
            if (known) m_stored.push_back(it->second);
        }
    }
}

}
