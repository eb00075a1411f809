// Result and Status: what a call that can fail gives back, its value or the message saying what failed and
// where. Both are [[nodiscard]], so a caller that drops one is warned (an error under -Werror), and reading
// the value of a failure, or the error of a success, stops the program with a message instead of going on
// with something made up. A caller that truly has nothing to do with a failure says so: `.Ignore()`, with a
// comment why.
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace platform {

// Prints "thwackery: <what>" on standard error and aborts: a result read the wrong way round.
[[noreturn]] void ResultMisused(const std::string& what);

// The failure of any Result or Status: `return Failure("cannot open " + file);`.
struct Failure {
    std::string message;
    explicit Failure(std::string m) : message(std::move(m)) {}
};

// Success, or the message of a failure.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Failure failure) : error_(std::move(failure.message)) {}  // NOLINT: converts, as a return does
    static Status Ok() { return {}; }

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    // The message of a failure; asked of a success, stops the program.
    const std::string& error() const {
        if (!error_) ResultMisused("error() asked of a call that did not fail");
        return *error_;
    }
    // The caller does not need to know whether it worked; say why beside it.
    void Ignore() const {}

private:
    std::optional<std::string> error_;
};

// A value, or the message of a failure.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}           // NOLINT: converts, as a return does
    Result(Failure failure) : error_(std::move(failure.message)) {}  // NOLINT

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // The value of a success; asked of a failure, stops the program with the failure's message.
    T& value() & { return Checked(); }
    const T& value() const& { return Checked(); }
    T&& value() && { return std::move(Checked()); }
    T* operator->() { return &Checked(); }
    const T* operator->() const { return &Checked(); }
    T& operator*() & { return Checked(); }
    const T& operator*() const& { return Checked(); }
    // The message of a failure; asked of a success, stops the program.
    const std::string& error() const {
        if (value_) ResultMisused("error() asked of a call that did not fail");
        return error_;
    }
    // Success or the same failure, without the value.
    Status status() const { return value_ ? Status() : Status(Failure(error_)); }
    void Ignore() const {}

private:
    T& Checked() {
        Check();
        return *value_;
    }
    const T& Checked() const {
        Check();
        return *value_;
    }
    void Check() const {
        if (!value_) ResultMisused("value() asked of a call that failed: " + error_);
    }

    std::optional<T> value_;
    std::string error_;
};

}  // namespace platform
