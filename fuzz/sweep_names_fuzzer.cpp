// The rules that keep the sweep inside its folder, on any name the system
// could list: the wide name and its ANSI image from the input (UTF-16 up
// to the first zero unit, then bytes); the first byte chooses whether
// 0x81..0x9F open two-byte characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/folder_rules.h"
#include "rules/ascii.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool ShiftJisLike(unsigned char byte) {
    return byte >= 0x81 && byte <= 0x9F;
}

bool IsWayOut(unsigned int c) {
    return c == '\\' || c == '/' || c == ':';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const win::LeadBytePredicate lead = (data[0] & 1) ? ShiftJisLike : nullptr;
    std::wstring name;
    size_t at = 1;
    for (; at + 1 < size; at += 2) {
        const wchar_t unit = static_cast<wchar_t>(data[at] | data[at + 1] << 8);
        if (unit == 0) break;
        name.push_back(unit);
    }
    const std::string image(reinterpret_cast<const char*>(data) + (at + 2 < size ? at + 2 : size),
                            reinterpret_cast<const char*>(data) + size);

    if (win::IsSingleComponent(name, image, lead)) {
        Check(!name.empty() && name != L"." && name != L"..");
        Check(image != "." && image != "..");
        for (wchar_t c : name) Check(!IsWayOut(static_cast<unsigned int>(c)));
        if (!lead) {
            for (char c : image) Check(!IsWayOut(static_cast<unsigned char>(c)));
        }
        // Joined to a folder, it names something below that folder only.
        const std::wstring folder = L"C:\\Apps\\Sample";
        Check(win::IsInside(folder + L"\\" + name, folder));
        Check(!win::IsInside(folder, folder + L"\\" + name));
    }

    if (win::IsProtectedName(name)) {
        const std::wstring upper = win::UpperAscii(name);
        Check(upper == L"UNINSTALL.EXE" || upper == L"UNINSTALL.INI");
    }

    // Exact containment implies containment regardless of case.
    const std::wstring path(name.begin(), name.end());
    const std::wstring other(image.begin(), image.end());
    if (win::IsInside(path, other)) Check(win::IsSameOrInsideIgnoringCase(path, other));
    return 0;
}
