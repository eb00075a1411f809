// SettingsJson: reads and writes the game-configuration settings assets (content/settings/NAME.json) through
// their Reflect field lists, for the level generator and the content tests. Sprites are kept as bare ids,
// asset references resolve to other files of the same folder. Every key of a JSON object must be a field
// and every field must be present; errors name the file and the JSON path.
#pragma once
#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/Sprite.h"

namespace thwackery::settings_json {

// Converts between JSON files and records, whose Reflect method takes a visitor: a Reader fills
// the fields, a Writer collects them. AssetFolder::Load parses a file and passes its root to
// Reader::ReadRecord; from there the Read overloads descend into vectors and nested records, and a
// referenced asset name leads back into Load on the same folder. The folder owns loaded assets and
// sprite entries, so it must outlive the records that point to them. In the other direction Writer
// builds an ordered JSON tree and Format turns that into text.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The int merely stands in for a visitor: the expression is checked at compile time and never run.
template <class T>
concept Record = requires(T& t, int& v) { t.template Reflect<int>(v); };

// An enumeration without an EnumTraits values table matches no Read overload, so a field of that
// type fails to compile instead of being read as a number.
template <class T>
concept Enum = std::is_enum_v<T> && requires { platform::EnumTraits<T>::values; };

// Loads assets of one settings folder by name and keeps them (and the sprite ids they use) alive.
class AssetFolder {
public:
    explicit AssetFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    template <class T>
    const T& Load(const std::string& name);

    // The name an asset of this folder was loaded under ("" when it was not loaded here).
    std::string NameOf(const void* asset) const {
        // The map is keyed by name, so finding an asset by its address takes a walk over the
        // entries.
        for (const auto& [name, slot] : assets_)
            if (slot.get() == asset) return name;
        return {};
    }

    // Equal ids give the same pointer, and an id not met before gets a new entry with only its id
    // set.
    platform::Sprite SpriteById(const std::string& id) {
        for (const platform::SpriteInfo& info : sprites_)
            if (info.id == id) return &info;
        sprites_.push_back(platform::SpriteInfo{});
        sprites_.back().id = id;
        return &sprites_.back();
    }

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    // The shared_ptr<void> still destroys the asset as the type it was made with, but that type
    // cannot be queried, so a name has to be loaded with the same T each time.
    std::map<std::string, std::shared_ptr<void>> assets_;
    // A deque because push_back leaves existing elements in place; in a growing vector the sprite
    // pointers already handed out would dangle.
    std::deque<platform::SpriteInfo> sprites_;
};

// Fills a record from a JSON object, field by field.
class Reader {
public:
    Reader(AssetFolder& folder, const nlohmann::json& object, std::string where)
        : folder_(folder), object_(object), where_(std::move(where)) {
        // Checked first, so that an array or a number is reported as such and not as a missing
        // field.
        if (!object_.is_object()) Fail(where_, "expected an object");
    }

    template <class T>
    void operator()(const char* key, T& field) {
        const std::string at = where_ + "." + key;
        if (!object_.contains(key)) Fail(at, "missing field");
        seen_.insert(key);
        Read(object_.at(key), field, at);
    }

    // Fails on keys that are not fields of the record.
    void Finish() const {
        for (const auto& item : object_.items())
            if (!seen_.count(item.key())) Fail(where_ + "." + item.key(), "unknown field");
    }

    // Each record, nested ones included, gets its own Reader and so its own set of seen keys.
    // Finish has to come after Reflect: before it the set is empty and the first key would count
    // as unknown.
    template <Record T>
    static void ReadRecord(AssetFolder& folder, const nlohmann::json& j, T& record, const std::string& where) {
        Reader reader(folder, j, where);
        record.Reflect(reader);
        reader.Finish();
    }

private:
    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw Error(where + ": " + what);
    }

    void Read(const nlohmann::json& j, bool& out, const std::string& at) {
        if (!j.is_boolean()) Fail(at, "expected true or false");
        out = j.get<bool>();
    }
    void Read(const nlohmann::json& j, int32_t& out, const std::string& at) {
        // A number written with a fraction, such as 5.0, is refused here, while the float overload
        // below also takes a plain 5.
        if (!j.is_number_integer()) Fail(at, "expected an integer");
        const auto value = j.get<int64_t>();
        // The comparison is made in 64 bits, so 3000000000 is reported instead of being narrowed
        // to another value.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            Fail(at, "integer out of the 32-bit range");
        out = static_cast<int32_t>(value);
    }
    void Read(const nlohmann::json& j, float& out, const std::string& at) {
        if (!j.is_number()) Fail(at, "expected a number");
        out = static_cast<float>(j.get<double>());
    }
    void Read(const nlohmann::json& j, std::string& out, const std::string& at) {
        if (!j.is_string()) Fail(at, "expected a string");
        out = j.get<std::string>();
    }
    void Read(const nlohmann::json& j, platform::Vec2& out, const std::string& at) {
        // The size is tested before the elements, because indexing a const array past its end is
        // undefined.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) Fail(at, "expected [x, y]");
        out = {static_cast<float>(j[0].get<double>()), static_cast<float>(j[1].get<double>())};
    }
    void Read(const nlohmann::json& j, platform::Sprite& out, const std::string& at) {
        if (!j.is_string()) Fail(at, "expected a sprite id");
        out = folder_.SpriteById(j.get<std::string>());
    }
    template <Enum E>
    void Read(const nlohmann::json& j, E& out, const std::string& at) {
        // Names must match exactly, including case. A value that is not a string, or a name not in
        // the table, falls through to the failure below.
        if (j.is_string())
            for (const auto& [value, name] : platform::EnumTraits<E>::values)
                if (name == j.get<std::string>()) {
                    out = value;
                    return;
                }
        Fail(at, "expected an enumeration name, got " + j.dump());
    }
    template <class T>
    void Read(const nlohmann::json& j, std::vector<T>& out, const std::string& at) {
        if (!j.is_array()) Fail(at, "expected an array");
        // Clearing before resizing gives fresh elements, so nothing of the vector's former
        // contents remains.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) Read(j[i], out[i], at + "[" + std::to_string(i) + "]");
    }
    template <Record T>
    void Read(const nlohmann::json& j, T& out, const std::string& at) {
        ReadRecord(folder_, j, out, at);
    }
    template <Record T>
    void Read(const nlohmann::json& j, const T*& out, const std::string& at) {
        if (!j.is_string()) Fail(at, "expected an asset name");
        try {
            out = &folder_.Load<T>(j.get<std::string>());
        } catch (const Error& e) {
            // Puts the path of the referring field in front of the inner message, so a failure
            // deep in a chain of assets reads from the outer file to the inner one.
            Fail(at, e.what());
        }
    }

    AssetFolder& folder_;
    const nlohmann::json& object_;
    std::string where_;
    std::set<std::string> seen_;
};

template <class T>
const T& AssetFolder::Load(const std::string& name) {
    // A repeated load returns the same object, so records naming the same asset share one address,
    // which NameOf relies on.
    if (auto found = assets_.find(name); found != assets_.end()) return *static_cast<const T*>(found->second.get());
    const std::filesystem::path file = folder_ / (name + ".json");
    std::ifstream in(file);
    if (!in) throw Error(file.string() + ": cannot open");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // Parser exceptions become Error, the only type the asset reference overload catches to
        // add its path.
        throw Error(file.string() + ": " + e.what());
    }
    auto asset = std::make_shared<T>();
    Reader::ReadRecord(*this, j, *asset, file.string() + ": $");
    // Stored only once fully read, so a failed load leaves no half-filled asset behind. An asset
    // still being read is not found by name, so references must not form a cycle.
    assets_[name] = asset;
    return *asset;
}

// Turns a record into JSON with its fields in declared order. `nameOf` gives the name of a referenced asset.
class Writer {
public:
    using NameOf = std::function<std::string(const void*)>;

    explicit Writer(NameOf nameOf) : nameOf_(std::move(nameOf)) {}

    template <Record T>
    nlohmann::ordered_json Write(T& record) {
        // Reflect can reach a nested record, which calls Write again on this same Writer. Setting
        // the outer object aside and restoring it afterwards keeps the inner fields from replacing
        // the outer ones.
        nlohmann::ordered_json saved = std::move(current_);
        current_ = nlohmann::ordered_json::object();
        record.Reflect(*this);
        nlohmann::ordered_json result = std::move(current_);
        current_ = std::move(saved);
        return result;
    }

    template <class T>
    void operator()(const char* key, T& field) {
        // The right side of an assignment is evaluated first, so a nested Write has already
        // restored current_ when the key is looked up.
        current_[key] = Value(field);
    }

    // The shortest decimal text that reads back as the same float, so 1.6f is written 1.6.
    static double Shortest(float x) {
        char text[32];
        // Formatting as a float gives "1.6", which is then parsed as a double. Widening 1.6f
        // directly would give about 1.6000000238 and print all those digits.
        const auto end = std::to_chars(text, text + sizeof text, x).ptr;
        double value = 0;
        std::from_chars(text, end, value);
        return value;
    }

private:
    nlohmann::ordered_json Value(bool x) { return x; }
    nlohmann::ordered_json Value(int32_t x) { return x; }
    nlohmann::ordered_json Value(float x) { return Shortest(x); }
    nlohmann::ordered_json Value(const std::string& x) { return x; }
    nlohmann::ordered_json Value(platform::Vec2 x) { return nlohmann::ordered_json::array({Shortest(x.x), Shortest(x.y)}); }
    // An unset sprite is written as JSON null.
    nlohmann::ordered_json Value(platform::Sprite x) { return x ? nlohmann::ordered_json(x->id) : nlohmann::ordered_json(); }
    template <Enum E>
    nlohmann::ordered_json Value(E x) {
        return std::string(platform::EnumName(x));
    }
    template <class T>
    nlohmann::ordered_json Value(std::vector<T>& xs) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (T& x : xs) array.push_back(Value(x));
        return array;
    }
    template <Record T>
    nlohmann::ordered_json Value(T& x) {
        return Write(x);
    }
    // Writes the asset's name, not its contents. Without this overload the pointer would convert
    // to bool and be written as true.
    template <Record T>
    nlohmann::ordered_json Value(const T* x) {
        return nameOf_(x);
    }

    NameOf nameOf_;
    nlohmann::ordered_json current_;
};

// JSON text in the house style of content/settings: containers of plain values on one line, the others
// broken over lines with two-space indentation; floats in their shortest form (1.6, 100.0).
inline std::string Format(const nlohmann::ordered_json& j, int indent = 0) {
    // Decides whether a child lets its parent stay on one line. A pair such as [1.0, 2.0] does; an
    // array of three numbers breaks its parent over lines, though it stays on one line itself.
    auto plain = [](const nlohmann::ordered_json& x) {
        if (x.is_array() && x.size() <= 2)
            return std::all_of(x.begin(), x.end(), [](const nlohmann::ordered_json& y) { return y.is_primitive(); });
        return x.is_primitive();
    };
    auto scalar = [](const nlohmann::ordered_json& x) -> std::string {
        if (x.is_number_float()) {
            char text[32];
            const auto end = std::to_chars(text, text + sizeof text, x.get<double>()).ptr;
            std::string number(text, end);
            // 100 becomes 100.0, while 1e+20 already reads as a float and is left alone.
            if (number.find_first_of(".e") == std::string::npos) number += ".0";  // stays a float: 2.0
            return number;
        }
        return x.dump();
    };
    if (j.is_primitive()) return scalar(j);
    // True for an empty container too, which comes out as {} or [] because the loop adds nothing
    // and no closing space follows.
    const bool inlined = std::all_of(j.begin(), j.end(), plain);
    const std::string pad(static_cast<size_t>(indent) + 2, ' ');
    const std::string open = inlined && j.is_object() ? " " : "";  // { "a": 1 } but [1, 2]
    std::string out = j.is_object() ? "{" : "[";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Opening gap for the first element, separator for later ones: two plain fields give {
        // "a": 1, "b": 2 }, otherwise each starts a new line at the child indentation.
        out += first ? (inlined ? open : "\n" + pad) : (inlined ? ", " : ",\n" + pad);
        first = false;
        // The key goes through dump to be quoted and escaped like any JSON string.
        if (j.is_object()) out += nlohmann::ordered_json(it.key()).dump() + ": ";
        out += Format(*it, indent + 2);
    }
    // The closing bracket returns to the container's own indentation, two spaces less than its
    // children.
    if (!first) out += inlined ? open : "\n" + std::string(static_cast<size_t>(indent), ' ');
    out += j.is_object() ? "}" : "]";
    return out;
}

}  // namespace thwackery::settings_json
