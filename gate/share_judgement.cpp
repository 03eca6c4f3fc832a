#include "gate/share_judgement.h"

#include "gate/privilege.h"
#include "rules/share_path.h"

namespace gate {

bool RefusedAsShare(const std::wstring& path) {
    return !win::MayActOnFullPath(path, ProcessPrivilege().privileged);
}

}  // namespace gate
