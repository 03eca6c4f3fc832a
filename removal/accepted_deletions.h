// Confirming deletions the system accepted, folder by folder.
#pragma once

#include <string>
#include <vector>

#include "removal/step_result.h"

namespace removal {

// A deletion takes place at the close, where a folder's own permissions may
// still refuse it, and some systems say nothing then. So what the system
// accepted waits here until Settle(), which asks the folder once for all of
// its files whether it allows changes: where it does, each is removed (or
// held open by another, and goes when that one closes); where it does not,
// each is looked for. A look for a name that is gone reads the whole folder
// on a file system that ignores case by itself, as a new name does; so
// after one file alone its name is looked for instead.
class AcceptedDeletions {
public:
    struct Item {
        const wchar_t* what;   // for the log
        std::wstring subject;  // as listed, for the log
        std::wstring full;     // the full path that was deleted
    };

    // Whether the file lies in the folder of those waiting, or none wait.
    bool Fits(const std::wstring& full) const;
    void Add(Item item);

    // report(item, result) for each, in the order they came; none wait
    // afterwards.
    template <typename Report>
    void Settle(Report report) {
        const unsigned long refused = Refused();
        for (const Item& item : waiting_) report(item, ResultOf(item, refused));
        waiting_.clear();
    }

private:
    // 0 where the folder allows changes, or the system's error code.
    unsigned long Refused() const;
    static StepResult ResultOf(const Item& item, unsigned long refused);

    std::wstring folder_;  // with its final backslash
    std::vector<Item> waiting_;
};

}  // namespace removal
