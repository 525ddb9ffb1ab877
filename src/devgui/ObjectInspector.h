#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "devgui/GUILayer.h"

namespace oudiro::DevGUI {

// An object the inspector can show: its address and its run-time type, which must have described
// itself to the inspectable-type registry (Inspectable::Describe).
struct InspectedObject {
    void* address = nullptr;
    std::type_index type = typeid(void);

    template <class T>
    static InspectedObject Of(T* object) {
        if (!object) return {};
        if constexpr (std::is_polymorphic_v<T>)
            return {dynamic_cast<void*>(object), typeid(*object)};
        else
            return {object, typeid(T)};
    }
};

// A field's value as the inspector reads and writes it; none is a null object.
using InspectValue =
    std::variant<std::monostate, std::int32_t, std::string, float, double, bool, InspectedObject>;

enum class MemberAccess { Public, Protected, Private };

// One instance field of a described type.
struct FieldData {
    std::string typeName;  // the declared type's short name
    std::string name;
    MemberAccess access = MemberAccess::Public;
    std::function<InspectValue(void*)> get;
    std::function<void(void*, const InspectValue&)> set;

    InspectValue GetValue(void* obj) const { return get(obj); }
    void SetValue(void* obj, const InspectValue& value) const {
        if (set) set(obj, value);
    }
};

// One instance method of a described type.
struct MethodData {
    std::string name;
    bool isPublic = true;
    int numberOfParameters = 0;
    std::function<void(void*)> invoke;  // only for methods without parameters

    void Invoke(void* methodReceiver) const {
        if (invoke && numberOfParameters == 0) invoke(methodReceiver);
    }
};

// The description of one type: its own instance fields (any access) and the inherited ones not
// private to a base, and its own instance methods.
struct TypeData {
    std::string typeName;
    std::vector<FieldData> fieldData;
    std::vector<MethodData> methodData;
    bool isPrimitive = false;
};

// Without run-time reflection, a type describes what the inspector may see of it, once, at
// start-up. Static members are never described.
//
//   Inspectable::Describe<Seat>("Seat").Base<SeatBase>()
//       .Field("timeLeft", &Seat::timeLeft)
//       .Field("secret", &Seat::secret, MemberAccess::Private)
//       .Method("Reset", &Seat::Reset)
//       .MethodWithParameters("Show", 1);
class Inspectable {
public:
    struct Description {
        std::string name;
        std::type_index type = typeid(void);
        std::type_index base = typeid(void);
        std::function<void*(void*)> toBase;
        std::vector<FieldData> fields;
        std::vector<MethodData> methods;
    };

    template <class T>
    class Builder {
    public:
        explicit Builder(Description& d) : d(d) {}
        template <class B>
        Builder& Base() {
            static_assert(std::is_base_of_v<B, T>);
            d.base = typeid(B);
            d.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
            return *this;
        }
        template <class V>
        Builder& Field(std::string name, V T::*member, MemberAccess access = MemberAccess::Public) {
            FieldData f;
            f.name = std::move(name);
            f.typeName = ShortNameOf<V>();
            f.access = access;
            f.get = [member](void* o) { return ToValue(static_cast<T*>(o)->*member); };
            f.set = [member](void* o, const InspectValue& v) { FromValue(static_cast<T*>(o)->*member, v); };
            d.fields.push_back(std::move(f));
            return *this;
        }
        Builder& Method(std::string name, void (T::*method)(), bool isPublic = true) {
            d.methods.push_back(
                {std::move(name), isPublic, 0, [method](void* o) { (static_cast<T*>(o)->*method)(); }});
            return *this;
        }
        // A method the inspector lists but cannot call: it takes parameters.
        Builder& MethodWithParameters(std::string name, int parameters, bool isPublic = true) {
            d.methods.push_back({std::move(name), isPublic, parameters, {}});
            return *this;
        }

    private:
        Description& d;
    };

    template <class T>
    static Builder<T> Describe(std::string name) {
        Description& d = Registry()[typeid(T)];
        d = Description{};
        d.name = std::move(name);
        d.type = typeid(T);
        return Builder<T>(d);
    }
    static const Description* Find(std::type_index type);
    // The registered short name, or the last part of the type's own name.
    static std::string ShortName(std::type_index type);

    template <class V>
    static std::string ShortNameOf() {
        if constexpr (std::is_same_v<V, std::int32_t>)
            return "Int32";
        else if constexpr (std::is_same_v<V, std::string>)
            return "String";
        else if constexpr (std::is_same_v<V, float>)
            return "Single";
        else if constexpr (std::is_same_v<V, double>)
            return "Double";
        else if constexpr (std::is_same_v<V, bool>)
            return "Boolean";
        else if constexpr (std::is_pointer_v<V>)
            return ShortName(typeid(std::remove_pointer_t<V>));
        else
            return ShortName(typeid(V));
    }

private:
    template <class V>
    static InspectValue ToValue(const V& v) {
        if constexpr (std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::string> ||
                      std::is_same_v<V, float> || std::is_same_v<V, double> || std::is_same_v<V, bool>)
            return v;
        else if constexpr (std::is_pointer_v<V>)
            return v ? InspectValue(InspectedObject::Of(v)) : InspectValue();
        else
            return InspectedObject::Of(const_cast<V*>(&v));
    }
    template <class V>
    static void FromValue(V& field, const InspectValue& v) {
        if constexpr (std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::string> ||
                      std::is_same_v<V, float> || std::is_same_v<V, double> || std::is_same_v<V, bool>) {
            if (const V* x = std::get_if<V>(&v)) field = *x;
        }
    }
    static std::unordered_map<std::type_index, Description>& Registry();
};

// Type descriptions, made on first request and kept for the run.
class TypeCache {
public:
    static const TypeData& GetTypeData(std::type_index type);
};

// The run-time type of each inspected object, stored on first request and kept for the run.
class ObjectTypeCache {
public:
    static const TypeData& GetCachedTypeData(const InspectedObject& obj);
    static std::type_index GetCachedType(const InspectedObject& obj);

private:
    static std::unordered_map<const void*, std::type_index>& Map();
};

// Lists an object's fields with editable values (whole numbers and texts) and its parameterless
// methods as buttons, in the current GUI pass.
class ObjectGUI {
public:
    static void DrawGUI(IGUILayer& gui, const InspectedObject& obj);
};

}  // namespace oudiro::DevGUI
