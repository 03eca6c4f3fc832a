// Confirming deletions the system accepted, folder by folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "removal/step_result.h"

namespace removal {

// A deletion takes place at the close, where a folder's own permissions may
// still refuse it, and some systems say nothing then; and another process
// that holds the file with delete access may take the request back before
// the close. So what the system accepted waits here until Settle(), which
// looks afresh: a file counts as removed only when it is gone or pending
// deletion. Where their folder is held open and one listing of it shows
// none of their names, they are all gone; else each path is opened afresh.
// For one that stays, the folder is asked once whether it allows changes,
// for the error the log gives.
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

    // Their folder, ending in a backslash.
    const std::wstring& Folder() const { return folder_; }

    // report(item, result) for each, in the order they came; none wait
    // afterwards. `held` is their folder held open, or null.
    template <typename Report>
    void Settle(Report report, HANDLE held) {
        if (waiting_.empty()) return;
        const bool all_gone = NoneListed(held);
        std::optional<unsigned long> refused;
        for (const Item& item : waiting_) {
            report(item, all_gone ? StepResult{win::Outcome::Removed, 0} : ResultOf(item, refused));
        }
        waiting_.clear();
    }

private:
    // 0 where the folder allows changes, or the system's error code.
    unsigned long Refused() const;
    StepResult ResultOf(const Item& item, std::optional<unsigned long>& refused) const;
    bool NoneListed(HANDLE held) const;

    std::wstring folder_;  // with its final backslash
    std::vector<Item> waiting_;
};

}  // namespace removal
