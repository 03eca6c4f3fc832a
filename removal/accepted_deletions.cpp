#include "removal/accepted_deletions.h"

#include <windows.h>

#include "win/folder_entries.h"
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

std::optional<std::vector<std::wstring>> AcceptedDeletions::ListedNames(HANDLE held) const {
    if (!held || waiting_.empty()) return std::nullopt;
    return win::NamesInFolder(held);
}

StepResult AcceptedDeletions::ResultOf(const Item& item,
                                       const std::optional<std::vector<std::wstring>>& listed,
                                       std::optional<unsigned long>& refused) const {
    const std::wstring name = item.full.substr(folder_.size());
    const bool gone_from_listing = listed && name.find(L'~') == std::wstring::npos &&
                                   !win::HoldsName(*listed, name);
    if (gone_from_listing || win::gate::LookAgain(item.full) != win::gate::Look::Present) {
        return {win::Outcome::Removed, 0};
    }
    if (!refused) refused = Refused();
    return {win::Outcome::Failed, *refused};
}

}  // namespace removal
