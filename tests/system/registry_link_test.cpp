// The real program and registry links that a user made in
// HKEY_CURRENT_USER where a description names keys: one into the machine's
// keys, one into another key of the user's own. Whatever the description
// lists through a link, nothing behind it goes, and each link stays as
// itself and is named in the log.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/installation.h"
#include "support/program_driver.h"
#include "support/registry_links.h"
#include "support/scratch.h"

namespace {

using namespace test_support;

const char kLinks[] = "Software\\UninstallerTests\\RegLinks";

TEST(RegistryLinkRun, NothingBehindALinkInTheUsersKeysGoesAndTheLinkStays) {
    struct Case {
        const char* name;
        const char* scratch;  // one each: the last run's batch file may still be at work
        HKEY victim_root;
        std::string victim;      // below victim_root
        std::wstring real_root;  // the victim root's real name
    };
    const Case cases[] = {
        {"into the machine's keys", "registry-link-machine", HKEY_LOCAL_MACHINE,
         "Software\\UninstallerTests\\LinkVictim", L"\\REGISTRY\\MACHINE"},
        {"into another key of the user's", "registry-link-user", HKEY_CURRENT_USER,
         "Software\\UninstallerTests\\LinkVictim", UserHive()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.real_root.empty());
        DeleteTreeAsItself(HKEY_CURRENT_USER, kLinks);
        DeleteTreeAsItself(c.victim_root, c.victim);
        SetRegString(c.victim_root, c.victim, "Value", "victim");
        SetRegString(c.victim_root, c.victim + "\\Deep", "Inner", "victim");
        MakeKey(c.victim_root, c.victim + "\\Deep\\Sub");
        MakeKey(c.victim_root, c.victim + "\\Empty");
        const std::string link = std::string(kLinks) + "\\Linked";
        MakeKeyLink(HKEY_CURRENT_USER, link, c.real_root + L"\\" + Wide(c.victim));
        if (HasFatalFailure()) return;
        // The fixture is what it claims: a plain open follows the link.
        ASSERT_TRUE(RegValueExists(HKEY_CURRENT_USER, link, "Value"));

        // Every list that names keys, through the link and at the link itself.
        const std::string user = "HKEY_CURRENT_USER\\" + link;
        Installation inst(c.scratch);
        auto key_entry = [&](const std::string& n, const std::string& below) {
            return n + "=" + link + below + "\r\n" + n + "root=HKEY_CURRENT_USER\r\n";
        };
        const std::string lists =
            "[reg1]\r\nroot=HKEY_CURRENT_USER\r\nkey=" + link + "\r\nvalue=Value\r\n" +
            "[reg2]\r\nroot=HKEY_CURRENT_USER\r\nkey=" + link + "\\Deep\r\nvalue=Inner\r\n" +
            "[emptykey]\r\ncount=2\r\n" + key_entry("1", "\\Empty") +
            key_entry("2", "\\Deep\\Sub") + "[wholekey]\r\ncount=2\r\n" + key_entry("1", "\\Deep") +
            key_entry("2", "");
        inst.WriteDescription(SampleDescription(lists, "regcount=2\r\n"));
        const std::string log = inst.Scratch() / "run.log";
        std::optional<DWORD> code;
        {
            ProgramRun run(inst.Exe(), "", "/S \"/LOG=" + log + "\"");
            code = run.WaitForExit(30000);
        }

        // What the description asked to go whole stays, which a silent run tells.
        EXPECT_EQ(code, std::optional<DWORD>(1603));
        EXPECT_TRUE(RegValueExists(c.victim_root, c.victim, "Value"));
        EXPECT_TRUE(RegValueExists(c.victim_root, c.victim + "\\Deep", "Inner"));
        EXPECT_TRUE(RegKeyExists(c.victim_root, c.victim + "\\Deep\\Sub"));
        EXPECT_TRUE(RegKeyExists(c.victim_root, c.victim + "\\Empty"));
        EXPECT_TRUE(IsKeyLink(HKEY_CURRENT_USER, link)) << "the link itself went";
        const std::string logged = ReadFileBytes(log);
        for (const std::string& line : {
                 "registry value " + user + "\\Value: stays: a link",
                 "registry value " + user + "\\Deep\\Inner: stays: a link",
                 "empty key " + user + "\\Empty: stays: a link",
                 "empty key " + user + "\\Deep\\Sub: stays: a link",
                 "key and everything in it " + user + "\\Deep: stays: a link",
                 "key and everything in it " + user + ": stays: a link",
             }) {
            EXPECT_NE(logged.find(line + "\r\n"), std::string::npos) << line << "\n" << logged;
        }
        DeleteTreeAsItself(HKEY_CURRENT_USER, kLinks);
        DeleteTreeAsItself(c.victim_root, c.victim);
        EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, link));
    }
}

}  // namespace
