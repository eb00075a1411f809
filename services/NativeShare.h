// NativeShare: one request to the system share sheet: a subject and a text, handed to the platform's handler.
// Without a share sheet (the desktop) the app sets a handler that puts the text on the clipboard.
#pragma once
#include <functional>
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

    // Receives every request; null restores the default, which only writes the request to the debug log.
    using Handler = std::function<void(const NativeShare&)>;
    static void SetHandler(Handler handler);

private:
    std::string subject_;
    std::string text_;
};

}  // namespace thwackery
