// Storage: the app's persistent data folder and whole-file reads, atomic writes and appends in it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <sys/types.h>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

class Storage {
public:
    // The data folder: the one set by SetDataDir (the --data-dir flag), else $THWACKERY_DATA_DIR,
    // else $XDG_DATA_HOME/thwackery when it is an absolute path, else ~/.local/share/thwackery. Created on
    // first use.
    static std::filesystem::path DataDir();
    static void SetDataDir(const std::filesystem::path& dir);
    static void ResetDataDir();

    // Reads a whole regular file of at most maxBytes. Anything else (a folder, a FIFO, a device) is
    // refused without blocking. A failure and its reason when it cannot. With `cut` given, a larger
    // file gives its first maxBytes instead and *cut says whether bytes were left unread.
    static Result<std::vector<uint8_t>> ReadFile(const std::filesystem::path& file, std::size_t maxBytes,
                                                 bool* cut = nullptr);
    // Writes the bytes to a new temporary file beside the target (a unique name holding the process id,
    // created exclusively, never through a link), flushes it to disk and renames it over the target, so a crash or a full disk
    // never leaves a half-written file. A target that is a symbolic link is written through: the temporary
    // file goes beside the link's final target, which it replaces, and the link stays. A link whose target
    // is missing, is no regular file, belongs to another user or lies outside the folder holding the link
    // is refused, and so is a target that is no regular file, or another user's file that is read-only to
    // others (no group or other write). A failure and its reason when it does not land.
    static Status WriteFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes);
    // Appends the bytes to a regular file, creating it when missing. A symbolic link or anything that
    // is no regular file is refused without blocking. All or nothing: an append that fails part way is cut
    // back off the file. A failure and its reason when it does not land.
    static Status AppendFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);
    // Cuts a file of lines back to the end of its last whole line (to nothing when it holds no newline), so
    // that the half line a process killed while appending left behind does not take in the next append. A
    // missing file is fine; a link or anything that is no regular file is refused, with the reason.
    static Status CutPartialLine(const std::filesystem::path& file);
    // For an output file named on the command line: success when it is missing, a regular file or a character
    // device such as /dev/null (links followed); a failure saying why ("... is a FIFO, not a regular file") for
    // a FIFO or a socket, whose open would wait for a reader, a folder or a block device.
    static Status IsWritableKind(const std::filesystem::path& file);
    // Whether the file can be opened for writing now, leaving it as it is: one that is there is opened without
    // truncating it, a missing one is created and removed again. A failure with the system's reason when not.
    static Status CanWrite(const std::filesystem::path& file);
    // Makes this process the only game using the data folder until it ends: an exclusive lock on its file
    // "lock", which the system lets go when the process ends, however it ends. A failure saying why when
    // another running game holds it ("the data folder ... is in use by another running game") or it cannot be
    // taken.
    static Status LockDataDir();
    // Runs after every write or append that landed, with the file written (for a link, its target); the
    // browser back end copies the data folder to IndexedDB there. Null (the default) runs nothing.
    static void SetAfterWrite(std::function<void(const std::filesystem::path&)> hook);

    // Moves a file that is not what it should be out of the way: renames it to <file>.damaged-<n> beside
    // it with the first n not yet taken, so an earlier kept file is never replaced. The name it now has, or
    // a failure and its reason when it cannot (all of the first 9999 names are taken).
    static Result<std::filesystem::path> KeepAside(const std::filesystem::path& file);
    // The same with at most `keep` copies: when the names up to it are all taken, the oldest copy (n = 1)
    // is removed and the others move down a number, freeing the last.
    static Result<std::filesystem::path> KeepAside(const std::filesystem::path& file, int keep);

    // Test hook: every write fails as on a full disk while set, until the current context ends; a context
    // starts with it set when $THWACKERY_TEST_DISK_FULL is exactly 1 (for checks through the real binary
    // where no small file system can be mounted).
    static void SetDiskFullForTests(bool full);
    // Test hook: writes succeed for that many more bytes in all, then fail as on a full disk (the last one
    // short), until the current context ends; nullopt turns the hook off.
    static void SetDiskSpaceForTests(std::optional<std::size_t> bytes);
    // Test hook: the user whose files count as this process's own (nullopt: the effective user) until the
    // current context ends, so that a file of "another user" can be made without a second account or root.
    static void SetUserForTests(std::optional<uid_t> user);
};

}  // namespace platform
