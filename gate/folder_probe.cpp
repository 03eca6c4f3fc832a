#include "gate/folder_probe.h"

#include "gate/detail/native_open.h"

namespace gate {

DWORD ProbeFolderChange(const HeldFolder& folder) {
    // A name of this process's own; one already there (planted or left)
    // fails the creation, which answers "no": the safe side.
    wchar_t name[32];
    wsprintfW(name, L"Uninstall-%08lX.tmp", static_cast<unsigned long>(GetCurrentProcessId()));
    NativeRequest request;
    request.access = GENERIC_WRITE | DELETE;
    request.disposition = Disposition::Create;
    request.kind = Kind::File;
    request.attributes = FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN;
    request.delete_on_close = true;
    const NativeOpen probe = OpenNative(folder.Handle(), name, request);
    return probe.handle ? 0 : probe.error;
}

}  // namespace gate
