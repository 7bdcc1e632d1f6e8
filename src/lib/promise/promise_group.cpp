/*
 * Registers a pair of handlers on each member and settles the group's promise with the group
 * itself once the last outcome is in. withArray() and withObject() pass every member to
 * addMember(), then start() sizes the slots that settle() fills by member index. m_resolver
 * doubles as the sign that the group still waits: settling moves it out and leaves a weak link,
 * from which promise() finds the settled promise or builds an equal one.
 */
#include "lib/promise/promise_group.hpp"

#include <cstdio>
#include <exception>

#include "lib/log/log.hpp"
#include "lib/promise/detail/resolver.hpp"
#include "lib/utils/number_text.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib {

namespace {

std::string indexKey(std::size_t index) { return numberToString(static_cast<double>(index)); }

Logger& groupLog() {
    static Logger& log = Log::use("PromiseGroup");
    return log;
}

}

// The constructor is public for make_shared, but takes the private Key. Shared ownership is
// required, since addMember(), start() and settle() call shared_from_this().
std::shared_ptr<PromiseGroup> PromiseGroup::create() { return std::make_shared<PromiseGroup>(Key{}); }

PromiseGroup::PromiseGroup(Key) : m_resolver(std::make_shared<detail::Resolver>()) {}

Promise PromiseGroup::when() { return when(ValueList{}); }

Promise PromiseGroup::when(const ValueList& promises) {
    auto group = create();
    group->withArray(promises);
    // Asked for after the members are in, so an empty list has already settled here and promise()
    // takes its settled path.
    return group->promise();
}

Promise PromiseGroup::when(const Promise& promise) { return when(ValueList{Value(promise)}); }

Promise PromiseGroup::when(const ValueRecord& promises) {
    auto group = create();
    group->withObject(promises);
    return group->promise();
}

Promise PromiseGroup::when(const Value& value) {
    if (value.isPromise()) return when(value.promise());
    if (value.isList()) return when(value.toList());
    if (auto record = value.as<ValueRecord>()) return when(*record);
    if (value.isJson() && value.json().is_object()) return when(ValueRecord::fromJson(value.json()));
    // Written to the console, not the log: a caller passed what no caller should.
    std::fprintf(stderr, "PromiseGroup.when: invalid arguments\n");
    return create()->promise();
}

PromiseGroup& PromiseGroup::withArray(const ValueList& promises) {
    // start() clears the counts and slots, so a second run would lose outcomes already recorded.
    // withObject() checks the same flag, so a group takes one or the other.
    if (m_started) {
        groupLog().error("withArray: the group has already started");
        return *this;
    }
    for (std::size_t i = 0; i < promises.size(); ++i) addMember(indexKey(i), promises[i]);
    start();
    return *this;
}

PromiseGroup& PromiseGroup::withObject(const ValueRecord& promises) {
    if (m_started) {
        groupLog().error("withObject: the group has already started");
        return *this;
    }
    for (const auto& [key, member] : promises) addMember(key, member);
    start();
    return *this;
}

void PromiseGroup::addMember(const std::string& key, const Value& member) {
    // A plain value goes through Promise::when(), which gives the registered adapters a chance to
    // turn it into a promise.
    Promise promise = member.isPromise() ? member.promise() : Promise::when(member);
    // Taken before the push, so it is this member's place in m_promises, m_keys and the slots
    // start() makes.
    std::size_t index = m_promises.size();
    m_promises.push_back(promise);
    m_keys.push_back(key);
    // Member handlers run from the queue, so they always find the group started.
    auto self = shared_from_this();
    promise.thenHandlers(
        [self, index](const Value& value) {
            self->settle(index, true, value);
            return Value();
        },
        [self, index](const Value& reason) {
            self->settle(index, false, reason);
            return Value();
        });
}

void PromiseGroup::start() {
    m_started = true;
    m_successful = 0;
    m_failed = 0;
    m_values.assign(m_promises.size(), Value());
    m_errors.assign(m_promises.size(), Value());
    m_settled.assign(m_promises.size(), false);
    m_settledPrefix = 0;
    m_results = ValueRecord();
    // With no members settle() never runs, so the empty group has to be fulfilled here.
    if (m_promises.empty()) {
        std::shared_ptr<detail::Resolver> resolver = std::move(m_resolver);
        m_settledResolver = resolver;
        resolver->resolve(Value::object(shared_from_this()));
    }
}

void PromiseGroup::settle(std::size_t index, bool fulfilled, const Value& outcome) {
    // Only a member's first outcome counts; a repeat would push the counts past the total.
    if (index >= m_settled.size() || m_settled[index]) return;
    if (fulfilled) {
        ++m_successful;
        m_values[index] = outcome;
        m_errors[index] = Value(nullptr);
    } else {
        ++m_failed;
        m_values[index] = Value(nullptr);
        m_errors[index] = outcome;
    }
    // Results stay in member order whatever order the members settle in. Members mostly
    // settle in order, and then the place is the index itself.
    std::size_t position = index;
    // Otherwise the place is the number of settled members before this one. With four members
    // settling 3, 1, 0, 2, the places are 0, 0, 0, 2: member 0 moves the prefix to 2 because 1 is
    // already in, so member 2 needs no count.
    if (index != m_settledPrefix) {
        position = 0;
        for (std::size_t j = 0; j < index; ++j) position += m_settled[j] ? 1 : 0;
    }
    m_settled[index] = true;
    while (m_settledPrefix < m_settled.size() && m_settled[m_settledPrefix]) ++m_settledPrefix;
    // A record given through setResults() may hold this key, and insert() then replaces its value
    // instead of adding the key twice.
    if (m_resultsReplaced) {
        m_results.insert(position, m_keys[index], outcome);
    } else {
        m_results.insertNew(position, m_keys[index], outcome);
    }

    auto total = static_cast<unsigned>(m_promises.size());
    // Called after the outcome is stored but before the group settles, so the callback can read
    // it, and the last call reports total of total.
    if (m_onProgress) {
        try {
            m_onProgress(m_successful + m_failed, total);
        } catch (...) {
            // A faulty progress display must not keep the group from settling.
            platform::EventLoop::current().reportUncaught(std::current_exception());
        }
    }
    // A failure alone does not end the wait: with three members and one rejection, 1 is not 3.
    if (m_successful + m_failed != total || !m_resolver) return;
    // The local keeps the resolver alive through the call below, while promise() already goes by
    // the weak link.
    std::shared_ptr<detail::Resolver> resolver = std::move(m_resolver);
    m_settledResolver = resolver;
    Value self = Value::object(shared_from_this());
    if (m_failed == 0) {
        resolver->resolve(std::move(self));
    } else {
        resolver->reject(std::move(self));
    }
}

Promise PromiseGroup::promise() const {
    if (m_resolver) return Promise(m_resolver);
    if (auto settled = m_settledResolver.lock()) return Promise(settled);
    // Nobody kept the settled promise: a new one, settled the same way, stands for it.
    auto resolver = std::make_shared<detail::Resolver>();
    // Remembered even from this const method, so later calls share the promise for as long as
    // somebody holds it.
    m_settledResolver = resolver;
    Value self = Value::object(std::const_pointer_cast<PromiseGroup>(shared_from_this()));
    if (m_failed == 0) {
        resolver->resolve(std::move(self));
    } else {
        resolver->reject(std::move(self));
    }
    return Promise(resolver);
}

const Value& PromiseGroup::result(std::size_t index) const {
    static const Value kAbsent;
    // Goes by key because m_results holds settled members only: if member 2 settles first, it sits
    // at place 0.
    return index < m_keys.size() ? m_results.get(m_keys[index]) : kAbsent;
}

// Replaces an earlier callback. Members already settled are not reported again, and an empty group
// never calls it.
PromiseGroup& PromiseGroup::progress(ProgressCallback onProgress) {
    m_onProgress = std::move(onProgress);
    return *this;
}

}
