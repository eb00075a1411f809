// WebContentStream: the part of the content the page fetches behind the first frame (content-rest.data): whether
// it is in /content yet, and the page's loading screen while a scene waits for it.
#pragma once

namespace platform {

// True once the page has unpacked the streamed part into /content. While it is missing, each call shows the page's
// loading screen with the download's progress (a failed download shows the page's message instead); the first call
// after it arrived takes the screen away.
bool WebStreamedContentReady();

}  // namespace platform
