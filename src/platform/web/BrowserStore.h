#pragma once

#include <memory>

namespace platform {
class PrefsStore;
}

namespace platform::web {

// The saved game of the browser build: the prefs store in memory, loaded from the origin's
// IndexedDB before main by the page, each committed write sent back to it in order (one
// transaction each, durable once it completes). A second tab of the game (the page holds a
// Web Lock on the saved game), storage the browser denies, or a broken database: the store
// plays on in memory, saying why in its fallback reason. A write the browser refuses later
// (storage full) stops the copy there, so the saved game stays the state of the last write
// that went through; the page says so on screen once.
class BrowserStore {
public:
    static std::unique_ptr<PrefsStore> open();
};

} // namespace platform::web
