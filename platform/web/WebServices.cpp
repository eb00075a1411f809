// WebServices: navigator.share, navigator.clipboard, window.open and console, through EM_JS.
#include "platform/web/WebServices.h"

#include <emscripten/emscripten.h>

// The result tells whether the browser offers sharing, not whether the user shared anything,
// because the promise settles after the return.
EM_JS(int, thw_web_share, (const char* subject, const char* text), {
    if (!navigator.share) return 0;
    // A dismissed sheet rejects; nobody waits for the outcome.
    navigator.share({title: UTF8ToString(subject), text: UTF8ToString(text)}).catch(() => {});
    return 1;
});

EM_JS(int, thw_web_copy_text, (const char* text), {
    const value = UTF8ToString(text);
    const copyCommand = () => {
        const area = document.createElement("textarea");
        area.value = value;
        area.setAttribute("readonly", "");
        area.style.position = "fixed";
        area.style.opacity = "0";
        document.body.appendChild(area);
        area.select();
        let done = false;
        try {
            // The command copies the current selection, hence the temporary, invisible textarea. A
            // refusal or an exception leaves done false, and the textarea is removed either way.
            done = document.execCommand("copy");
        } catch (e) {
        }
        area.remove();
        return done;
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
        // The fallback runs when the promise rejects, which is after this function has returned,
        // so a failure there can only be logged.
        navigator.clipboard.writeText(value).catch(() => {
            if (!copyCommand()) console.warn("share: the clipboard refused the text");
        });
        // Here 1 means that the write was started, not that it succeeded.
        return 1;
    }
    return copyCommand() ? 1 : 0;
});

EM_JS(void, thw_web_open, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

EM_JS(void, thw_web_console, (int warning, const char* line), {
    const text = UTF8ToString(line);
    if (warning) console.warn(text);
    else console.log(text);
});

namespace platform {

// The strings cross as C strings, so text after an embedded null character would be lost.
bool WebShare(const std::string& subject, const std::string& text) { return thw_web_share(subject.c_str(), text.c_str()) != 0; }
bool WebCopyText(const std::string& text) { return thw_web_copy_text(text.c_str()) != 0; }
void WebOpenInNewTab(const std::string& url) { thw_web_open(url.c_str()); }
void WebConsoleLine(bool warning, const std::string& line) { thw_web_console(warning ? 1 : 0, line.c_str()); }

}  // namespace platform
