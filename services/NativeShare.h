// NativeShare: one request to the system share sheet: a subject and a text, handed to platform::Share.
#pragma once
#include <string>

namespace thwackery {

class NativeShare {
public:
    NativeShare& SetSubject(std::string subject) {
        subject_ = std::move(subject);
        return *this;
    }
    NativeShare& SetText(std::string text) {
        text_ = std::move(text);
        return *this;
    }
    // Hands the request over; its outcome is not observed.
    void Share() const;

    const std::string& subject() const { return subject_; }
    const std::string& text() const { return text_; }

private:
    std::string subject_;
    std::string text_;
};

}  // namespace thwackery
