/*
 * Sets up and checks test fixtures on Wine's file system and registry: path conversion, scratch
 * folders, file bytes, registry values, the pending-restart list and a minimal image header. ANSI
 * paths go straight to the A functions, and wide paths go through win::LongPathOf.
 * RemoveTree(const std::string&) joins the two by converting with Wide. Failed writes, copies and
 * registry changes are not reported, so tests check results with FileExists, FolderExists, Exists,
 * RegValueExists or RegKeyExists.
 */
#include "support/scratch.h"

#include <cstdlib>

#include "win/handles.h"
#include "rules/path_text.h"

namespace test_support {

// Only a path starting with '/' changes: "/tmp/a b" becomes "Z:\tmp\a b", and an empty path comes
// back as it is.
std::string WindowsPathOf(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string windows = "Z:" + path;
    for (char& c : windows) {
        if (c == '/') c = '\\';
    }
    return windows;
}

std::string PathFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? WindowsPathOf(value) : std::string();
}

ScratchFolder::ScratchFolder(const std::string& name)
    : path_("C:\\uninstaller-tests\\" + name + "\\") {
    // Anything left from an earlier run is removed before the folders are made, so the folder
    // starts empty; the trailing backslash is dropped for RemoveTree.
    RemoveTree(path_.substr(0, path_.size() - 1));
    MakeFolders(path_);
}

ScratchFolder::~ScratchFolder() {
    RemoveTree(path_.substr(0, path_.size() - 1));
}

void MakeFolders(const std::string& path) {
    // Starting at 3 skips the drive root "C:\": "C:\a\b\" creates "C:\a", then "C:\a\b", then
    // retries the whole path, and a folder already there just fails and is passed over.
    for (size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    }
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    // CREATE_ALWAYS replaces an existing file's contents; a file that cannot be opened gets
    // nothing written, with no report.
    win::UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file)
        WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string ReadFileBytes(const std::string& path) {
    win::UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    if (!file) return bytes;
    char buffer[4096];
    DWORD got = 0;
    // Reads 4096-byte chunks until a read returns no bytes at the end of the file or fails; a file
    // that cannot be opened gives an empty string.
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

bool FileExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    // A missing path yields INVALID_FILE_ATTRIBUTES, so both this and FolderExists return false
    // for it.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// Through the real names: an ANSI listing gives look-alike names in forms
// such as "..\" that would lead out of the tree.
void RemoveTreeW(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    win::UniqueFind find(FindFirstFileW((path + L"\\*").c_str(), &entry));
    if (find) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            const DWORD attributes = entry.dwFileAttributes;
            // A reparse point is never entered: a file link is deleted as the link itself, and
            // what it names is untouched.
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW(child.c_str());
                continue;  // a folder link: the test that made it removes it
            }
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTreeW(child);
            } else {
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find.get(), &entry));
    }
    // The search handle is closed before the folder is removed, so no handle of this process stays
    // open on it.
    find.reset();
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_DIRECTORY);
    // RemoveDirectoryW removes only an empty folder, so a folder link skipped above keeps its
    // parent in place.
    RemoveDirectoryW(path.c_str());
}

}  // namespace

void RemoveTree(const std::string& path) {
    RemoveTree(Wide(path));
}

void RemoveTree(const std::wstring& path) {
    RemoveTreeW(win::LongPathOf(path));
}

std::wstring Wide(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // The first call only measures; a zero size, as for empty text or a failed conversion, gives
    // an empty string.
    std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            size);
    }
    return wide;
}

void MakeFolders(const std::wstring& path) {
    const std::wstring long_path = win::LongPathOf(path);
    for (size_t i = 7; i <= long_path.size(); ++i) {  // after "\\?\C:\"
        if (i == long_path.size() || long_path[i] == L'\\')
            CreateDirectoryW(long_path.substr(0, i).c_str(), nullptr);
    }
}

void WriteFileBytes(const std::wstring& path, std::string_view bytes) {
    win::UniqueFile file(CreateFileW(win::LongPathOf(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file)
        WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string ReadFileBytes(const std::wstring& path) {
    win::UniqueFile file(CreateFileW(win::LongPathOf(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                     nullptr));
    std::string bytes;
    if (!file) return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(win::LongPathOf(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void CopyFileTo(const std::string& from, const std::string& to) {
    CopyFileA(from.c_str(), to.c_str(), FALSE);
}

void SetRegString(HKEY root, const std::string& key, const std::string& name,
                  const std::string& value, REGSAM view) {
    win::UniqueKey k;
    // The view bits ORed into the access mask pick the 32-bit or 64-bit registry; missing keys on
    // the path are created.
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, k.put(),
                        nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(k.get(), name.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    }
}

bool RegValueExists(HKEY root, const std::string& key, const std::string& name, REGSAM view) {
    win::UniqueKey k;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ | view, k.put()) != ERROR_SUCCESS) {
        return false;
    }
    return RegQueryValueExA(k.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

bool RegKeyExists(HKEY root, const std::string& key, REGSAM view) {
    win::UniqueKey k;
    return RegOpenKeyExA(root, key.c_str(), 0, KEY_READ | view, k.put()) == ERROR_SUCCESS;
}

void DeleteRegTree(HKEY root, const std::string& key, REGSAM view) {
    win::UniqueKey k;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS | view, k.put()) == ERROR_SUCCESS) {
        // With a null subkey, RegDeleteTreeA empties the key but keeps it, so RegDeleteKeyExA then
        // removes the key itself in the same view; a missing key makes both fail silently.
        RegDeleteTreeA(k.get(), nullptr);
    }
    RegDeleteKeyExA(root, key.c_str(), view, 0);
}

namespace {

const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";
const char kPending[] = "PendingFileRenameOperations";

}  // namespace

std::string PendingRestartData() {
    win::UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_READ, key.put()) !=
        ERROR_SUCCESS) {
        return {};
    }
    DWORD size = 0;
    // The first query only learns the size; a missing key or value gives an empty string.
    if (RegQueryValueExA(key.get(), kPending, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
        return {};
    }
    std::string data(size, '\0');
    RegQueryValueExA(key.get(), kPending, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()),
                     &size);
    data.resize(size);
    return data;
}

void ClearPendingRestartOperations() {
    win::UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, key.put()) ==
        ERROR_SUCCESS) {
        // KEY_SET_VALUE is enough to delete a value; a missing key or value leaves nothing to do.
        RegDeleteValueA(key.get(), kPending);
    }
}

std::string ImageHeader(unsigned machine) {
    std::string bytes(0x100, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // Offset 0x3C holds where the PE header starts, here 0x80; the machine follows "PE\0\0"
    // little-endian, so 0x8664 puts 0x64 at 0x84 and 0x86 at 0x85.
    bytes[0x3C] = '\x80';
    bytes.replace(0x80, 4, std::string("PE\0\0", 4));
    bytes[0x84] = static_cast<char>(machine & 0xFF);
    bytes[0x85] = static_cast<char>(machine >> 8);
    return bytes;
}

}  // namespace test_support
