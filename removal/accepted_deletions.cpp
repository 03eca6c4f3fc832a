#include "removal/accepted_deletions.h"

#include <windows.h>

#include "win/gate/folder_probe.h"
#include "win/path_text.h"
#include "win/paths.h"

namespace removal {
namespace {

bool Gone(const std::wstring& full) {
    return GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool AcceptedDeletions::Fits(const std::wstring& full) const {
    return waiting_.empty() || win::SamePathIgnoringCase(win::FolderOfPath(full), folder_);
}

void AcceptedDeletions::Add(Item item) {
    if (waiting_.empty()) folder_ = win::FolderOfPath(item.full);
    waiting_.push_back(std::move(item));
}

unsigned long AcceptedDeletions::Refused() const {
    if (waiting_.empty() || (waiting_.size() == 1 && Gone(waiting_.front().full))) return 0;
    return win::gate::ProbeFolderChange(folder_);
}

StepResult AcceptedDeletions::ResultOf(const Item& item, unsigned long refused) {
    if (refused == 0 || Gone(item.full)) return {win::Outcome::Removed, 0};
    return {win::Outcome::Failed, refused};
}

}  // namespace removal
