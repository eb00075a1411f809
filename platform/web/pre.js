// pre.js: the start of the game's script: the data folder (/data), kept in memory while the game runs and in the
// browser's storage between visits. IndexedDB holds the whole folder (in the layout of emscripten's IDBFS, so that
// what earlier builds saved loads); it is read before main runs and written back after every save. IndexedDB is
// asynchronous, so the few small files that must never be lost (the progress, the preferences) are also put in
// localStorage at the moment they are written: a reload right after a save finds them there. Without IndexedDB,
// or with it refused or full, the game still starts; a save of such a file that reaches neither store is said once
// on screen (Module.storageFailed, from the page).
Module.storage = (() => {
    const DB_NAME = "/data", STORE = "FILE_DATA", DB_VERSION = 21;  // IDBFS's names, and its version
    const MIRROR = "thwackery:";                                      // localStorage keys: MIRROR + the file's path
    const storage = {
        db: null,            // the open IndexedDB, or null when there is none to use
        known: new Map(),    // path -> the modification time IndexedDB holds for it
        mirrored: new Set(), // the paths also put in localStorage
        pending: [],         // the writes since the last copy began: {path, kept}
        wanted: false,
        copying: false,
        lastCopied: true,    // whether the last copy reached IndexedDB
        told: false,         // whether the player was told that a save was lost
        warned: new Set(),
        waiting: [],
    };

    const warnOnce = (text) => {
        if (storage.warned.has(text)) return;
        storage.warned.add(text);
        console.warn("storage: " + text);
    };

    const toBase64 = (bytes) => {
        let text = "";
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
    };
    const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

    // Resolves to the database, or to null (with the reason in the console) when the browser has none, refuses it
    // (a SecurityError in private modes and with storage blocked) or fails to open it.
    const openDb = () => new Promise((resolve) => {
        const fail = (why) => {
            warnOnce("IndexedDB " + why + "; saves are kept in localStorage only");
            resolve(null);
        };
        let request;
        try {
            if (typeof indexedDB === "undefined" || !indexedDB) return fail("is missing in this browser");
            request = indexedDB.open(DB_NAME, DB_VERSION);
        } catch (e) {
            return fail("is refused (" + e + ")");
        }
        request.onupgradeneeded = () => {
            const db = request.result;
            const files = db.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE)
                                                               : db.createObjectStore(STORE);
            if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", {unique: false});
        };
        request.onsuccess = () => resolve(request.result);
        request.onerror = (event) => {
            event.preventDefault();
            fail("could not be opened (" + request.error + ")");
        };
        request.onblocked = () => fail("is blocked by another tab");
    });

    // Every entry IndexedDB holds: [path, {timestamp, mode, contents}].
    const readAll = (db) => new Promise((resolve) => {
        const entries = [];
        try {
            const request = db.transaction(STORE, "readonly").objectStore(STORE).openCursor();
            request.onsuccess = () => {
                const cursor = request.result;
                if (!cursor) return resolve(entries);
                entries.push([cursor.key, cursor.value]);
                cursor.continue();
            };
            request.onerror = (event) => {
                event.preventDefault();
                warnOnce("IndexedDB could not be read (" + request.error + "); the game starts without what it held");
                resolve([]);
            };
        } catch (e) {
            warnOnce("IndexedDB could not be read (" + e + "); the game starts without what it held");
            resolve([]);
        }
    });

    // The data folder's files and folders: [path, stat], parents before their children.
    const walk = (dir, out = []) => {
        for (const name of FS.readdir(dir)) {
            if (name === "." || name === "..") continue;
            const path = dir + "/" + name;
            const stat = FS.stat(path);
            out.push([path, stat]);
            if (FS.isDir(stat.mode)) walk(path, out);
        }
        return out;
    };

    const mirrorKey = (path) => MIRROR + path;

    // Reads IndexedDB into the folder, then the newer copies localStorage holds over it.
    storage.load = async () => {
        FS.mkdir(DB_NAME);
        storage.db = await openDb();
        if (storage.db) {
            for (const item of await readAll(storage.db)) {
                const path = item[0], entry = item[1];  // (the build's minifier takes no destructuring here)
                try {
                    if (FS.isDir(entry.mode)) {
                        if (!FS.analyzePath(path).exists) FS.mkdir(path, entry.mode);
                    } else {
                        const c = entry.contents;  // a typed array, signed or not
                        FS.writeFile(path, new Uint8Array(c.buffer, c.byteOffset, c.byteLength));
                        const time = entry.timestamp.getTime();
                        FS.utime(path, time, time);
                    }
                    storage.known.set(path, entry.timestamp.getTime());
                } catch (e) {
                    warnOnce("the stored " + path + " could not be loaded (" + e + ")");
                }
            }
        }
        let newer = false;
        try {
            for (let i = 0; i < localStorage.length; ++i) {
                const key = localStorage.key(i);
                if (!key.startsWith(MIRROR)) continue;
                const path = key.slice(MIRROR.length);
                if (!path.startsWith(DB_NAME + "/") || path.includes("/..")) continue;
                FS.writeFile(path, fromBase64(localStorage.getItem(key)));
                newer = true;
            }
        } catch (e) {
            warnOnce("localStorage could not be read (" + e + ")");
        }
        // What only localStorage had goes to IndexedDB too.
        if (newer && storage.db) storage.flush();
    };

    // After a write of a file: a file kept synchronously goes to localStorage now; the folder to IndexedDB soon.
    storage.written = (path) => {
        let kept = false;
        if (storage.mirrored.has(path)) {
            try {
                localStorage.setItem(mirrorKey(path), toBase64(FS.readFile(path)));
                kept = true;
            } catch (e) {
                warnOnce("localStorage refused " + path + " (" + e + ")");
                try {
                    localStorage.removeItem(mirrorKey(path));  // an older copy must not come back over a newer one
                } catch (ignored) {
                }
            }
        }
        storage.pending.push({path, kept});
        storage.flush();
    };

    storage.flush = () => {
        storage.wanted = true;
        if (!storage.copying) copy();
    };

    // Writes the folder's changes since the last copy to IndexedDB in one transaction.
    const copy = () => {
        storage.wanted = false;
        storage.copying = true;
        const writes = storage.pending.splice(0);
        const finished = (ok, why) => {
            storage.copying = false;
            storage.lastCopied = ok;
            if (!ok) {
                if (storage.db) warnOnce("the data folder could not be written to IndexedDB (" + why + ")");
                if (!storage.told && writes.some((w) => storage.mirrored.has(w.path) && !w.kept)) {
                    storage.told = true;
                    if (Module.storageFailed) Module.storageFailed();
                }
            }
            if (storage.wanted) return copy();
            storage.waiting.splice(0).forEach((resolve) => resolve(ok));
        };
        if (!storage.db) return finished(false, "no IndexedDB");
        let transaction;
        const now = new Map();
        try {
            transaction = storage.db.transaction(STORE, "readwrite");
            const files = transaction.objectStore(STORE);
            for (const item of walk(DB_NAME)) {
                const path = item[0], stat = item[1];
                const time = stat.mtime.getTime();
                now.set(path, time);
                if (storage.known.get(path) === time) continue;
                const entry = {timestamp: stat.mtime, mode: stat.mode};
                if (!FS.isDir(stat.mode)) entry.contents = FS.readFile(path);
                files.put(entry, path);
            }
            for (const path of storage.known.keys())
                if (!now.has(path)) files.delete(path);
        } catch (e) {
            if (transaction) transaction.abort();
            return finished(false, String(e));
        }
        transaction.oncomplete = () => {
            storage.known = now;
            finished(true);
        };
        // A full quota aborts the transaction with no request failing: the abort is the one event that comes.
        transaction.onabort = () => finished(false, String(transaction.error || "aborted"));
    };

    // Resolves once every save so far was tried in IndexedDB: true when the last copy reached it.
    storage.settled = () => {
        if (!storage.copying && !storage.wanted) return Promise.resolve(storage.lastCopied);
        return new Promise((resolve) => storage.waiting.push(resolve));
    };

    // A page on its way out (closed, reloaded, sent to the background) writes what is left.
    addEventListener("pagehide", () => storage.flush());
    document.addEventListener("visibilitychange", () => {
        if (document.hidden) storage.flush();
    });
    return storage;
})();

Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(() => {
    addRunDependency("data folder");
    Module.storage.load().then(() => removeRunDependency("data folder"));
});
