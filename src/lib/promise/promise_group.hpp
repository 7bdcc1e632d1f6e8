#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lib/promise/promise.hpp"
#include "lib/promise/value_record.hpp"

namespace lib {

// Waits for several promises at once and settles with itself, so its handlers read every
// member's outcome by key or index whatever happened: fulfilled with the group when every
// member fulfilled, rejected with the group when at least one rejected, never before the
// last member settled. The boot, the asset loaders and the configuration download wait
// with it.
//
// Owned by shared_ptr (create()); while it waits, its members' handlers keep it alive. A
// member that is not a promise counts as an already fulfilled one.
class PromiseGroup : public std::enable_shared_from_this<PromiseGroup> {
    struct Key {};

public:
    // Called with (members settled so far, member count) after each member settles.
    using ProgressCallback = std::function<void(unsigned settled, unsigned total)>;

    // A group of the arguments, started at once; each returns the group's promise.
    static Promise when();                             // empty: fulfilled from the queue
    static Promise when(const ValueList& promises);    // keyed "0", "1", ...
    static Promise when(const Promise& promise);       // a group of one, keyed "0"
    static Promise when(const ValueRecord& promises);  // keyed by the record's keys
    // Decided at run time: a list, a promise, a record (Json or ValueRecord). Anything else
    // writes "PromiseGroup.when: invalid arguments" to stderr and the promise never settles.
    static Promise when(const Value& value);
    template <class A, class B, class... Rest>
    static Promise when(A&& first, B&& second, Rest&&... rest) {
        return when(ValueList{Value(std::forward<A>(first)), Value(std::forward<B>(second)),
                              Value(std::forward<Rest>(rest))...});
    }

    // A group not yet started.
    static std::shared_ptr<PromiseGroup> create();
    explicit PromiseGroup(Key);

    // Take the members, register on each, then start. A group starts once; a second call is
    // logged and ignored.
    PromiseGroup& withArray(const ValueList& promises);
    PromiseGroup& withObject(const ValueRecord& promises);

    Promise promise() const;
    // One slot per member: its value (errors: its reason) once settled, null once it settled
    // the other way, absent before.
    const ValueList& values() const { return m_values; }
    const ValueList& errors() const { return m_errors; }
    // Each settled member's value or reason by its key, in member order.
    const ValueRecord& results() const { return m_results; }
    const Value& result(const std::string& key) const { return m_results.get(key); }
    const Value& result(std::size_t index) const;
    // Replaced by callers that hand the group on with their own record (parsed files).
    void setResults(ValueRecord results) {
        m_results = std::move(results);
        m_resultsReplaced = true;
    }

    PromiseGroup& progress(ProgressCallback onProgress);

    std::size_t size() const { return m_promises.size(); }

private:
    void addMember(const std::string& key, const Value& member);
    void start();
    void settle(std::size_t index, bool fulfilled, const Value& outcome);

    std::vector<Promise> m_promises;
    std::vector<std::string> m_keys;
    // The group's promise. Held here only while the group waits: once settled, the promise's
    // value holds the group, and a strong link back would keep both alive for good.
    std::shared_ptr<detail::Resolver> m_resolver;
    mutable std::weak_ptr<detail::Resolver> m_settledResolver;
    unsigned m_successful = 0;
    unsigned m_failed = 0;
    ValueList m_values;
    ValueList m_errors;
    ValueRecord m_results;
    std::vector<bool> m_settled;
    std::size_t m_settledPrefix = 0;  // members 0 .. prefix-1 have all settled
    bool m_resultsReplaced = false;   // keys may then be present already
    ProgressCallback m_onProgress;
    bool m_started = false;
};

}
