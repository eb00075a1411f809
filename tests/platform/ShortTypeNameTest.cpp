// ShortTypeName reads a type's last name from its type_info name: the one content errors and log lines show.
// Each type's name is also checked against the compiler's own demangler, read the way the messages always
// read it (the part after the last "::").
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/ComponentNames.h"

struct ScopeFreeType {};
struct E {};  // a name the nested form's closing E could be mistaken for
namespace platform {
struct Outer {
    struct Inner {};
    enum class Mode { On };
};
struct Type1234567890 {};
template <class T>
struct Holder {};
namespace {
struct Hidden {};
struct E {};
}  // namespace
namespace {

std::string Demangled(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : t.name();
    std::free(d);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

struct Case {
    const std::type_info& type;
    const char* name;
    bool asDemangled;  // false for a template, whose demangled text goes on with its arguments
};

const std::type_info& FirstLocal() {
    struct Local {};
    return typeid(Local);
}
const std::type_info& SecondLocalOfTheSameName() {
    if (true) {
        struct Local {};
        static_cast<void>(Local{});
    }
    struct Local {};
    return typeid(Local);
}
const std::type_info& LocalEndingInE(int) {
    struct LocalE {};
    return typeid(LocalE);
}

TEST(ShortTypeNameTest, NamesEachKindOfTypeByItsLastName) {
    struct InTheTest {};
    const std::vector<Case> cases = {
        {typeid(ScopeFreeType), "ScopeFreeType", true},
        {typeid(::E), "E", true},
        {typeid(Outer), "Outer", true},
        {typeid(Outer::Inner), "Inner", true},
        {typeid(Outer::Mode), "Mode", true},
        {typeid(Type1234567890), "Type1234567890", true},
        {typeid(Hidden), "Hidden", true},
        {typeid(platform::E), "E", true},
        {typeid(InTheTest), "InTheTest", true},
        {FirstLocal(), "Local", true},
        {SecondLocalOfTheSameName(), "Local", true},
        {LocalEndingInE(0), "LocalE", true},
        {typeid(Holder<int>), "Holder", false},
        {typeid(Holder<Outer::Inner>), "Holder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.name());
        EXPECT_EQ(ShortTypeName(c.type), c.name);
        if (c.asDemangled) {
            EXPECT_EQ(ShortTypeName(c.type), Demangled(c.type));
        }
    }
}

}  // namespace
}  // namespace platform
