/*
 * Loads the stored progress once and turns the outcome into text on the given stream plus an exit
 * code, with one switch case per load status.
 */
#include "progression/ProgressReport.h"

#include "progression/Persistence.h"

int PrintProgress(std::ostream& out) {
    using Status = Persistence::LoadOutcome::Status;
    const Persistence::LoadOutcome loaded = Persistence::LoadWithOutcome();
    switch (loaded.status) {
        case Status::NoFile:
            out << "no progress file at " << loaded.file.string() << '\n';
            return 0;
        case Status::Loaded:
            // A fresh record has no array, so nothing is printed and the result is still 0.
            if (loaded.data.levelScore)
                for (const LevelScore& e : *loaded.data.levelScore)
                    out << "{\"level\":" << e.level << ",\"score\":" << e.score << "}\n";
            return 0;
        case Status::NotAProgressRecord:
            out << loaded.file.string() << " is not a progress record (" << loaded.problem << ")";
            if (!loaded.keptAside.empty()) out << "; kept aside as " << loaded.keptAside.string();
            out << '\n';
            return 1;
        case Status::ReadFailed:
            out << "cannot read the progress file: " << loaded.problem << '\n';
            return 1;
    }
    // Reached only if status holds a value outside the four cases, which then counts as a failure.
    return 1;
}
