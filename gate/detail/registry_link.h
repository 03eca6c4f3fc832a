// Registry links met inside a key that is removed with everything in it:
// each is opened and deleted as the link itself, never as the key it names.
#pragma once

#include <windows.h>

#include <string>

#include "gate/registry_key.h"

namespace gate {

// Opens one key directly below an opened one by its one name, as itself
// and in the parent's view (which opened it, so is no unknown one): found
// Link with the link's own handle, Opened for any other key.
OpenedKey OpenSubkeyAsItself(HKEY parent, const std::wstring& name, REGSAM access, KeyView view);

// Deletes an opened key through its handle, a link as the link: the
// registry's own deletion opens the key again by an empty name, and for a
// link that reaches the key it names. The system's answer.
LONG DeleteOpenedLink(HKEY link);

}  // namespace gate
