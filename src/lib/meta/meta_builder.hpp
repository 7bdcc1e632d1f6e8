#pragma once
// Declaring a record class's description. Only the record classes' .cpp files include this:
//
//   const lib::MetaDescriptor& Powerup::metaDescriptor() {
//       static const lib::MetaDescriptor meta =
//           lib::MetaDescriptor::make<Powerup>("zelmo.model.Powerup", [](lib::MetaBuilder<Powerup>& m) {
//               m.toJSON("name,level");             // the stored attributes, in order
//               m.field("name", &Powerup::name);
//               m.field("level", &Powerup::level);
//           });
//       return meta;
//   }
//
// Declared types follow the C++ member type: bool, std::int32_t, std::uint32_t, double,
// std::optional<std::string> (text that may be null), lib::Json (a plain object),
// std::vector<E> (a typed vector: read only with .fromJSONArray(type)) and std::shared_ptr<R>
// (a nested record). array() declares a lib::Json array with no element type, which is written
// but never read. property<T>() declares a computed property through a getter and/or setter.
#include <cassert>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "lib/meta/detail/json_codec.hpp"
#include "lib/meta/meta_descriptor.hpp"

namespace lib {

template <class C>
class MetaBuilder {
public:
    using Arguments = std::vector<std::pair<std::string, std::string>>;

    // How a property is reached on a record: a member pointer, or a getter and a setter.
    template <class T>
    struct Accessor {
        T C::*member = nullptr;
        std::function<T(const C&)> get;
        std::function<void(C&, T)> set;

        bool canGet() const { return member || get; }
        bool canSet() const { return member || set; }
        // Runs `change` on the current value, then stores it back through the setter.
        template <class F>
        void update(C& record, F&& change) const {
            if (member) {
                change(record.*member);
                return;
            }
            T value = get ? get(record) : T{};
            change(value);
            set(record, std::move(value));
        }
        template <class F>
        Json view(const C& record, F&& write) const {
            return member ? write(record.*member) : write(get(record));
        }
    };

    // The property just declared, to tag it.
    template <class T>
    class Declared {
    public:
        // The FromJSONArray tag: the vector is read from JSON, its elements of `type` (the basic
        // type's name, or the record class name handed to the provider).
        Declared& fromJSONArray(std::string type) requires(detail::Codec<T>::kind == Kind::TypedVector) {
            if constexpr (detail::Codec<T>::elementKind != Kind::Record) {
                assert(type == detail::Codec<T>::typeName() && "FromJSONArray names the vector's element type");
            }
            MetaProperty& p = m_builder.m_target.m_properties[m_index];
            p.m_annotations.push_back({std::string(MetaDescriptor::kFromJSONArray), {{"type", type}}});
            p.m_typeName = [type] { return type; };
            if (m_access.canSet()) {
                p.m_read = [access = m_access, type, name = p.m_name](Record& r, const Json& value,
                                                                      detail::JsonReadContext& ctx) {
                    // A value that is no list at all (a number, a text) leaves the vector alone.
                    if (!value.is_array() && !value.is_object() && !value.is_null()) return;
                    ctx.where = name;
                    access.update(static_cast<C&>(r),
                                  [&](T& target) { detail::Codec<T>::readArray(target, value, ctx, type); });
                };
            }
            return *this;
        }

        Declared& tag(std::string name, Arguments arguments = {}) {
            m_builder.m_target.m_properties[m_index].m_annotations.push_back({std::move(name), std::move(arguments)});
            return *this;
        }

    private:
        friend class MetaBuilder;
        Declared(MetaBuilder& builder, std::size_t index, Accessor<T> access)
            : m_builder(builder), m_index(index), m_access(std::move(access)) {}

        MetaBuilder& m_builder;
        std::size_t m_index;
        Accessor<T> m_access;
    };

    explicit MetaBuilder(MetaDescriptor& target) : m_target(target) {}

    // The ToJSON tag: the stored attributes, names separated by "," without blanks.
    MetaBuilder& toJSON(std::string attributes) {
        return tag(std::string(MetaDescriptor::kToJSON), {{"attributes", std::move(attributes)}});
    }

    MetaBuilder& tag(std::string name, Arguments arguments = {}) {
        m_target.m_classAnnotations.push_back({std::move(name), std::move(arguments)});
        return *this;
    }

    template <class T>
    Declared<T> field(std::string name, T C::*member) {
        Accessor<T> access;
        access.member = member;
        return declare<T>(std::move(name), std::move(access));
    }

    // A lib::Json list without an element type (queued actions and the like).
    Declared<Json> array(std::string name, Json C::*member) {
        Declared<Json> declared = field(std::move(name), member);
        MetaProperty& p = m_target.m_properties[declared.m_index];
        p.m_kind = Kind::Array;
        p.m_typeName = [] { return std::string("Array"); };
        p.m_read = [](Record&, const Json&, detail::JsonReadContext&) {};
        return declared;
    }

    template <class T>
    Declared<T> property(std::string name, std::function<T(const C&)> get, std::function<void(C&, T)> set = {}) {
        Accessor<T> access;
        access.get = std::move(get);
        access.set = std::move(set);
        return declare<T>(std::move(name), std::move(access));
    }

private:
    template <class T>
    Declared<T> declare(std::string name, Accessor<T> access) {
        static_assert(std::is_base_of_v<Record, C>, "a described class derives from lib::Record");
        using Codec = detail::Codec<T>;
        assert(m_target.m_index.count(name) == 0 && "each property is declared once");

        MetaProperty p;
        p.m_name = name;
        p.m_kind = Codec::kind;
        if constexpr (Codec::kind == Kind::TypedVector) p.m_elementKind = Codec::elementKind;
        p.m_typeName = [] { return Codec::typeName(); };
        if (access.canGet()) {
            p.m_write = [access](const Record& r, detail::JsonWriteContext& ctx) {
                return access.view(static_cast<const C&>(r), [&](const T& value) { return Codec::write(value, ctx); });
            };
        }
        if (access.canSet()) {
            if constexpr (Codec::kind == Kind::TypedVector) {
                // Without a FromJSONArray tag a vector is never read.
                p.m_read = [](Record&, const Json&, detail::JsonReadContext&) {};
            } else {
                p.m_read = [access, name](Record& r, const Json& value, detail::JsonReadContext& ctx) {
                    ctx.where = name;
                    access.update(static_cast<C&>(r), [&](T& target) { Codec::read(target, value, ctx); });
                };
            }
        }
        const std::size_t index = m_target.m_properties.size();
        m_target.m_index.emplace(name, index);
        m_target.m_properties.push_back(std::move(p));
        return Declared<T>(*this, index, std::move(access));
    }

    MetaDescriptor& m_target;
};

template <class C, class Describe>
MetaDescriptor MetaDescriptor::make(std::string className, Describe describe) {
    MetaDescriptor descriptor;
    descriptor.m_className = std::move(className);
    MetaBuilder<C> builder(descriptor);
    describe(builder);
    descriptor.finish();
    return descriptor;
}

}
