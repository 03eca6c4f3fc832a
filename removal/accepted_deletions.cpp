#include "removal/accepted_deletions.h"

#include <windows.h>

#include "gate/folder_entries.h"
#include "gate/entry_deletion.h"
#include "gate/folder_probe.h"
#include "rules/path_text.h"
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
    const std::optional<gate::HeldFolder> held = gate::HeldFolder::Open(folder_);
    return held ? gate::ProbeFolderChange(*held) : GetLastError();
}

// A folder that keeps many other entries is not searched name by name, nor
// is a name that may be a short one (a tilde), which a listing spells
// otherwise.
bool AcceptedDeletions::NoneListed(HANDLE held) const {
    constexpr int kMostEntries = 64;
    if (!held) return false;
    const auto name_of = [this](const Item& item) {
        return std::wstring_view(item.full).substr(folder_.size());
    };
    for (const Item& item : waiting_) {
        if (name_of(item).find(L'~') != std::wstring_view::npos) return false;
    }
    gate::FolderListing listing(held);
    int entries = 0;
    while (const std::optional<gate::FolderListing::Entry> entry = listing.Next()) {
        if (++entries > kMostEntries) return false;
        for (const Item& item : waiting_) {
            const std::wstring_view name = name_of(item);
            if (CompareStringOrdinal(entry->name.data(), static_cast<int>(entry->name.size()),
                                     name.data(), static_cast<int>(name.size()),
                                     TRUE) == CSTR_EQUAL) {
                return false;
            }
        }
    }
    return GetLastError() == ERROR_NO_MORE_FILES;
}

StepResult AcceptedDeletions::ResultOf(const Item& item,
                                       std::optional<unsigned long>& refused) const {
    if (gate::LookAgain(item.full) != gate::Look::Present) {
        return {win::Outcome::Removed, 0};
    }
    if (!refused) refused = Refused();
    return {win::Outcome::Failed, *refused};
}

}  // namespace removal
