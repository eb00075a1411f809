// ProgressReport: the stored results as text, for `thwackery --progress`.
#pragma once
#include <ostream>

// One JSON line per stored entry, in stored order: {"level":1,"score":42}. Instead, a line that
// there is no progress file, or that the file is not a progress record and where it was kept
// aside, or that it could not be read. Returns the exit code: 0 when there was nothing wrong
// (entries or no file), 1 when the file could not be read or decoded.
int PrintProgress(std::ostream& out);
