// Registry keys and links for tests that make links as a user could: each
// key opened as itself, so that nothing behind a link is ever touched
// while the fixtures are made or removed.
#pragma once

#include <windows.h>

#include <string>

namespace test_support {

void MakeKey(HKEY root, const std::string& key);

inline constexpr char kUserUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The user's uninstall key for the life of a test: made when the prefix
// has none, and then deleted again.
class UserUninstallKey {
public:
    UserUninstallKey();
    ~UserUninstallKey();
    UserUninstallKey(const UserUninstallKey&) = delete;
    UserUninstallKey& operator=(const UserUninstallKey&) = delete;

private:
    bool made_ = false;
};

// A registry link to a key known by its real name.
void MakeKeyLink(HKEY root, const std::string& key, const std::wstring& target);

// Whether a key is there as a registry link itself.
bool IsKeyLink(HKEY root, const std::string& key);

// Deletes a key with its subkeys, each opened as itself: a link goes as
// the link, and what it names stays (RegDeleteTree would follow it).
void DeleteTreeAsItself(HKEY root, const std::string& key);

// The real name of the running user's hive ("\REGISTRY\USER\S-1-...").
std::wstring UserHive();

}  // namespace test_support
