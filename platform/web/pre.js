// pre.js: the start of the game's script. The data folder (/data) is IndexedDB through emscripten's IDBFS: it is
// read into memory before main runs, and written back after every save (Module.storage.flush, from WebStorage).
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(() => {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("data folder");
    FS.syncfs(true, (error) => {
        if (error) console.warn("storage: IndexedDB could not be read (" + error + "); the game starts without saved progress");
        removeRunDependency("data folder");
    });
});

// One copy to IndexedDB at a time; a flush asked for while one runs starts another after it, so the last write
// is always in. settled() resolves once every write so far has reached IndexedDB.
Module.storage = {
    wanted: false,
    copying: false,
    waiting: [],
    flush() {
        this.wanted = true;
        if (!this.copying) this.copy();
    },
    copy() {
        this.wanted = false;
        this.copying = true;
        FS.syncfs(false, (error) => {
            this.copying = false;
            if (error) console.warn("storage: the data folder could not be written to IndexedDB (" + error + ")");
            if (this.wanted) return this.copy();
            this.waiting.splice(0).forEach((resolve) => resolve(!error));
        });
    },
    settled() {
        if (!this.copying && !this.wanted) return Promise.resolve(true);
        return new Promise((resolve) => this.waiting.push(resolve));
    },
};
