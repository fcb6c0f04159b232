#pragma once
// One game at a time on a data folder. Two games on one folder would each load the settings once and
// write them back whole, so the later writer loses the other's changes. The lock is an advisory lock
// (flock) on a file in the folder: the system drops it when the process ends, however it ends, so a
// killed game never leaves the folder locked.

#include <string>

class DataFolderLock {
public:
    enum class State {
        Held,        // this process holds the folder
        Busy,        // another game holds it: this one must stop before reading or writing anything
        Unwritable,  // no lock file can be made (a read-only folder): the game goes on without writing
    };

    // Takes the lock of `folder` for the rest of the process; taking it again is a no-op returning Held.
    static State acquire(const std::string& folder);
    // The state of the last acquire (Unwritable before any).
    static State state();
    // The lock file's name inside the folder.
    static const char* fileName();
};
