// field_codec.h — how scene data (JSON) becomes a component field: numbers, text, vectors, references.
#pragma once
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

// Turns an object path of a scene file into the object; fills `error` when there is none.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual Object* resolve(const std::string& path, std::string& error) const = 0;
};

// Each specialisation reads JSON into a value and returns what is wrong, or "".
template <class V, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<int32_t> {
    static std::string read(const nlohmann::json& j, int32_t& v, const RefResolver&) {
        if (!j.is_number_integer()) return "expected a whole number";
        // Unsigned first: 2^64-1 read as int64 would pass for -1.
        if ((j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) ||
            (!j.is_number_unsigned() && (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX)))
            return "expected a whole number that fits in 32 bits";
        v = static_cast<int32_t>(j.get<int64_t>());
        return {};
    }
};

template <>
struct FieldCodec<float> {
    static std::string read(const nlohmann::json& j, float& v, const RefResolver&) {
        if (!j.is_number()) return "expected a number";
        if (!std::isfinite(j.get<float>())) return "expected a finite number";
        v = j.get<float>();
        return {};
    }
};

template <>
struct FieldCodec<bool> {
    static std::string read(const nlohmann::json& j, bool& v, const RefResolver&) {
        if (!j.is_boolean()) return "expected true or false";
        v = j.get<bool>();
        return {};
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string read(const nlohmann::json& j, std::string& v, const RefResolver&) {
        if (!j.is_string()) return "expected a string";
        v = j.get<std::string>();
        return {};
    }
};

template <int N>
inline std::string readFloats(const nlohmann::json& j, float* out, int minCount) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N)
        return "expected an array of " + std::to_string(N) + " numbers";
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "expected an array of " + std::to_string(N) + " numbers";
        if (!std::isfinite(j[i].get<float>())) return "expected an array of " + std::to_string(N) + " finite numbers";
        out[i] = j[i].get<float>();
    }
    return {};
}

template <>
struct FieldCodec<glm::vec2> {
    static std::string read(const nlohmann::json& j, glm::vec2& v, const RefResolver&) {
        return readFloats<2>(j, &v.x, 2);
    }
};

template <>
struct FieldCodec<glm::vec3> {
    static std::string read(const nlohmann::json& j, glm::vec3& v, const RefResolver&) {
        return readFloats<3>(j, &v.x, 3);
    }
};

// Colours and rects: four numbers (a colour may leave out alpha).
template <>
struct FieldCodec<glm::vec4> {
    static std::string read(const nlohmann::json& j, glm::vec4& v, const RefResolver&) {
        v.w = 1.0f;
        return readFloats<4>(j, &v.x, 3);
    }
};

template <>
struct FieldCodec<Ref<Object>> {
    static std::string read(const nlohmann::json& j, Ref<Object>& v, const RefResolver& r) {
        if (j.is_null()) {
            v.reset();
            return {};
        }
        if (!j.is_string()) return "expected an object path";
        std::string error;
        Object* o = r.resolve(j.get<std::string>(), error);
        if (!o) return error;
        v.reset(o);
        return {};
    }
};

// A reference to a component: the path of its object; the first component of that type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static std::string read(const nlohmann::json& j, Ref<T>& v, const RefResolver& r) {
        Ref<Object> o;
        if (std::string e = FieldCodec<Ref<Object>>::read(j, o, r); !e.empty()) return e;
        if (!o) {
            v.reset();
            return {};
        }
        T* c = o->template getComponent<T>();
        if (!c) return "object " + o->path() + " has no component of the referenced type";
        v.reset(c);
        return {};
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static std::string read(const nlohmann::json& j, std::vector<E>& v, const RefResolver& r) {
        if (!j.is_array()) return "expected an array";
        std::vector<E> out(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (std::string e = FieldCodec<E>::read(j[i], out[i], r); !e.empty())
                return "element " + std::to_string(i) + ": " + e;
        v = std::move(out);
        return {};
    }
};

// For struct codecs: reads j[key] into `out` when the key is there (else `out` keeps its
// value); a fault comes back as "key: what is wrong".
template <class V>
std::string readMember(const nlohmann::json& j, const char* key, V& out, const RefResolver& r) {
    if (!j.contains(key)) return {};
    std::string e = FieldCodec<V>::read(j[key], out, r);
    return e.empty() ? e : std::string(key) + ": " + e;
}
