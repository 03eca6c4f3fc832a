// Scratch folders, files and registry keys for tests that run against
// Wine's real file system and registry.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace test_support {

// A Unix path as the program sees it (through drive Z:); Windows paths
// pass unchanged.
std::string WindowsPathOf(const std::string& path);

// The Windows path held by an environment variable the test run sets.
std::string PathFromEnvironment(const char* name);

// A folder of its own under C:\uninstaller-tests, empty at the start and
// removed with everything in it at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path, ending in a backslash.
    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + std::string(name); }

private:
    std::string path_;
};

void MakeFolders(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);

// The first bytes of a library built for a machine (IMAGE_FILE_MACHINE_*):
// "MZ", the offset of the PE header, and the header naming the machine.
std::string ImageHeader(unsigned machine);
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Removes a folder and its contents; links are removed, never followed.
void RemoveTree(const std::string& path);
void RemoveTree(const std::wstring& path);

// Text of the ANSI code page in the wide form.
std::wstring Wide(const std::string& text);

// Wide forms for names that no code page holds and for paths of any
// length (full paths; they go through "\\?\").
void MakeFolders(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, std::string_view bytes);
std::string ReadFileBytes(const std::wstring& path);
bool Exists(const std::wstring& path);
void CopyFileTo(const std::string& from, const std::string& to);

// view: KEY_WOW64_32KEY or KEY_WOW64_64KEY for a registry view named, 0
// for the test's own.
void SetRegString(HKEY root, const std::string& key, const std::string& name,
                  const std::string& value, REGSAM view = 0);
bool RegValueExists(HKEY root, const std::string& key, const std::string& name, REGSAM view = 0);
bool RegKeyExists(HKEY root, const std::string& key, REGSAM view = 0);
void DeleteRegTree(HKEY root, const std::string& key, REGSAM view = 0);

// What the next restart is to delete or rename, as the system keeps it in
// PendingFileRenameOperations: strings each ended by a null, a source
// ("\??\C:\...") followed by its target, empty for a deletion; empty
// when nothing waits.
std::string PendingRestartData();
void ClearPendingRestartOperations();

}  // namespace test_support
