#include "removal/accepted_deletions.h"

#include <windows.h>

#include "win/gate/entry_deletion.h"
#include "win/gate/folder_probe.h"
#include "win/path_text.h"
#include "win/paths.h"

namespace removal {

bool AcceptedDeletions::Fits(const std::wstring& full) const {
    return waiting_.empty() || win::SamePathIgnoringCase(win::FolderOfPath(full), folder_);
}

void AcceptedDeletions::Add(Item item) {
    if (waiting_.empty()) folder_ = win::FolderOfPath(item.full);
    waiting_.push_back(std::move(item));
}

unsigned long AcceptedDeletions::Refused() const {
    return win::gate::ProbeFolderChange(folder_);
}

StepResult AcceptedDeletions::ResultOf(const Item& item,
                                       std::optional<unsigned long>& refused) const {
    if (win::gate::LookAgain(item.full) != win::gate::Look::Present) {
        return {win::Outcome::Removed, 0};
    }
    if (!refused) refused = Refused();
    return {win::Outcome::Failed, *refused};
}

}  // namespace removal
