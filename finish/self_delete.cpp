#include "finish/self_delete.h"

#include <shellapi.h>

#include "finish/batch_text.h"
#include "win/fixed_buffer.h"
#include "win/handles.h"
#include "win/paths.h"

namespace finish {
namespace {

const char kBatchName[] = "delme.bat";

// Text goes to the file through a 128-byte buffer, written out when full
// and when the file is closed. The first failure is kept and stops writing.
class BufferedFile {
public:
    explicit BufferedFile(const std::string& path)
        : file_(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (!file_) error_ = GetLastError();
    }

    DWORD Error() const { return error_; }

    bool Write(std::string_view text) {
        for (char c : text) {
            if (used_ == sizeof buffer_ && !Flush()) return false;
            buffer_[used_++] = c;
        }
        return error_ == 0;
    }

    bool Close() {
        if (error_ != 0) return false;
        if (!Flush()) return false;
        if (!CloseHandle(file_.release())) error_ = GetLastError();
        return error_ == 0;
    }

private:
    bool Flush() {
        DWORD written = 0;
        if (used_ > 0 &&
            (!WriteFile(file_.get(), buffer_, static_cast<DWORD>(used_), &written, nullptr) ||
             written != used_)) {
            error_ = GetLastError();
            if (error_ == 0) error_ = ERROR_WRITE_FAULT;
            return false;
        }
        used_ = 0;
        return true;
    }

    win::UniqueFile file_;
    char buffer_[128];
    size_t used_ = 0;
    DWORD error_ = 0;
};

std::string BatchFilePath() {
    return win::TempDir() + kBatchName;
}

// A path whose own form the interpreter cannot take is given in its short
// form where that helps.
std::wstring ForInterpreter(const std::wstring& path) {
    if (InterpreterTakes(path)) return path;
    const std::wstring short_path =
        win::FixedBufferText<wchar_t, 32768>([&](wchar_t* buffer, DWORD size) {
            return GetShortPathNameW(path.c_str(), buffer, size);
        }).value_or(L"");
    return PathForInterpreter(path, short_path);
}

// Sets a variable of this process, which the batch file inherits.
void SetVariable(const char* name, const std::wstring& value) {
    const std::wstring wide_name(name, name + std::char_traits<char>::length(name));
    SetEnvironmentVariableW(wide_name.c_str(), value.empty() ? nullptr : value.c_str());
}

}  // namespace

DWORD WriteSelfDeleteBatch(bool remove_folder) {
    BufferedFile file(BatchFilePath());
    if (file.Error() != 0) return file.Error();
    const std::string text = SelfDeleteBatchText(remove_folder);
    // Line by line, each write checked; a last line without CR LF still
    // ends the walk.
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t end = rest.find("\r\n");
        const size_t length = end == std::string_view::npos ? rest.size() : end + 2;
        if (!file.Write(rest.substr(0, length))) return file.Error();
        rest.remove_prefix(length);
    }
    file.Close();
    return file.Error();
}

void StartSelfDeleteBatch(const std::wstring& exe, const std::wstring& folder) {
    SetVariable(kExeVariable, ForInterpreter(exe));
    SetVariable(kFolderVariable, ForInterpreter(folder));
    ShellExecuteA(nullptr, "open", BatchFilePath().c_str(), "", "", SW_HIDE);
}

}  // namespace finish
