#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lib/utils/json.hpp"

namespace lib {

class MetaDescriptor;
template <class C>
class MetaBuilder;

namespace detail {
struct JsonReadContext;
struct JsonWriteContext;
}

// A record class of the game (account, profile, power-up, episode...): something the typed
// JSON reader and writer can fill and store. Each class describes itself once, in its .cpp,
// with MetaDescriptor::make (see meta_builder.hpp); meta() hands that description out for the
// record's own class, so a nested record is written as what it is.
class Record {
public:
    virtual ~Record() = default;
    virtual const MetaDescriptor& meta() const = 0;
};

// Saves each record class the meta() override: the class only declares
//   static const lib::MetaDescriptor& metaDescriptor();
template <class T>
class RecordOf : public Record {
public:
    const MetaDescriptor& meta() const override { return T::metaDescriptor(); }
};

// Makes the nested records and array elements of a read in place of their default
// construction: (class name, the tree being read) -> a new record of that class.
using RecordProvider = std::function<std::shared_ptr<Record>(const std::string& type, const Json& tree)>;

// A tag on a class or a property, with its named text arguments: ToJSON(attributes="a,b").
struct Annotation {
    std::string name;
    std::vector<std::pair<std::string, std::string>> arguments;

    // The argument's text, or null when the tag has no such argument.
    const std::string* argument(std::string_view key) const;
};

// The declared types the reader tells apart.
enum class Kind {
    Boolean,
    Int32,
    UInt32,
    Double,
    Text,         // may be null
    PlainObject,  // a lib::Json tree
    Array,        // a lib::Json array with no element type: written, never read
    TypedVector,  // std::vector of one element type; read only with a FromJSONArray tag
    Record,       // std::shared_ptr to a record class
};

// One public field or computed property of a record class.
class MetaProperty {
public:
    const std::string& name() const { return m_name; }
    Kind kind() const { return m_kind; }
    // For a typed vector, the kind of its elements.
    Kind elementKind() const { return m_elementKind; }
    // The basic type's name ("bool", "int32", "uint32", "double", "string"), the class name of
    // a record, or for a typed vector its element type.
    std::string typeName() const { return m_typeName ? m_typeName() : std::string(); }
    bool settable() const { return static_cast<bool>(m_read); }
    bool gettable() const { return static_cast<bool>(m_write); }
    const std::vector<Annotation>& annotations() const { return m_annotations; }

    // Used by JSONUtils: the property's value as a tree, and the store of a tree into it.
    Json write(const Record& record, detail::JsonWriteContext& ctx) const { return m_write(record, ctx); }
    void read(Record& record, const Json& value, detail::JsonReadContext& ctx) const { m_read(record, value, ctx); }

private:
    template <class C>
    friend class MetaBuilder;

    std::string m_name;
    Kind m_kind = Kind::PlainObject;
    Kind m_elementKind = Kind::PlainObject;
    // A function so that a record class may hold records of its own class: the name is only
    // asked for once every description is built.
    std::function<std::string()> m_typeName;
    std::function<Json(const Record&, detail::JsonWriteContext&)> m_write;
    std::function<void(Record&, const Json&, detail::JsonReadContext&)> m_read;
    std::vector<Annotation> m_annotations;
};

// The description of one record class: its properties with their declared types, and the
// tags on the class and on its properties. Built once per class, on first use, and kept for
// the process's life; every lookup below is answered from it.
class MetaDescriptor {
public:
    // The cached description of a record class.
    template <class T>
    static const MetaDescriptor& of() {
        return T::metaDescriptor();
    }
    // Builds a description: `describe(builder)` declares the properties and tags in order.
    // Defined in meta_builder.hpp, which only the record classes' .cpp files include.
    template <class C, class Describe>
    static MetaDescriptor make(std::string className, Describe describe);

    const std::string& className() const { return m_className; }
    // Every property, in declaration order.
    const std::vector<MetaProperty>& properties() const { return m_properties; }
    // The property of that name when it can be set (or read), else null.
    const MetaProperty* settable(std::string_view name) const;
    const MetaProperty* gettable(std::string_view name) const;

    // The class's tags of that name; empty when there is none.
    std::vector<const Annotation*> getClassAnnotation(std::string_view name) const;
    bool hasClassAnnotation(std::string_view name) const;
    // The tags of that name on the property of that name; empty when there is none.
    std::vector<const Annotation*> getAnnotation(std::string_view property, std::string_view name) const;
    bool hasAnnotation(std::string_view property, std::string_view name) const;

    // Indices into properties() of those named by the class's ToJSON tag, in its order:
    // what the writer stores.
    const std::vector<std::size_t>& storedAttributes() const { return m_stored; }

    // What the ToJSON tag is called, and how array properties name their element type.
    static constexpr std::string_view kToJSON = "ToJSON";
    static constexpr std::string_view kFromJSONArray = "FromJSONArray";

private:
    template <class C>
    friend class MetaBuilder;

    const MetaProperty* find(std::string_view name) const;
    // Resolves the ToJSON list once every property is declared.
    void finish();

    std::string m_className;
    std::vector<MetaProperty> m_properties;
    std::unordered_map<std::string, std::size_t> m_index;
    std::vector<Annotation> m_classAnnotations;
    std::vector<std::size_t> m_stored;
};

}
