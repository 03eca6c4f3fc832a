// The installation folder judged by its path, on arbitrary bytes, in a
// single-byte and a double-byte code page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checker/install_place.h"
#include "checker/path_rules.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view folder(reinterpret_cast<const char*>(data), size);
    for (int code_page : {1252, 932}) {
        const win::LeadBytePredicate lead = checker::LeadByteRule(code_page);
        const checker::InstallPlace place = checker::JudgeInstallPlace(folder, lead);
        const std::string warning = checker::InstallPlaceWarning(folder, place);
        Check(warning.empty() == (place == checker::InstallPlace::OnlyAdministrators));
        Check(warning.empty() || warning.find(std::string(folder)) != std::string::npos);
        // A folder that passes stops passing with ".." below it.
        if (place == checker::InstallPlace::OnlyAdministrators) {
            Check(checker::JudgeInstallPlace(std::string(folder) + "\\..\\x", lead) ==
                  checker::InstallPlace::NotJudged);
        }
    }
    return 0;
}
