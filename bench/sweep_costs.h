// Where the folder sweep's time goes: its system calls timed one kind at a
// time, as the sweep makes them now (relative) and as it made them before
// (by path, the volume asked for each entry), and variants that leave one
// saving out; each runs on its own copy of the same tree.
#pragma once

#include <string>

namespace bench {

// Time spent on each kind of call, in ms, and what was deleted.
struct SweepCosts {
    double listing = 0, open = 0, attributes = 0, identity = 0, final_path = 0, volume = 0,
           disposition = 0, close = 0, total = 0;
    long files = 0, folders = 0, final_paths = 0;
};

// The sweep as it was before it opened entries relative to their folder:
// its calls, in its order, each timed.
SweepCosts SweepEarlierTimed(const std::wstring& folder);

// Variants: entries opened by their one name relative to the parent
// folder held open, listed through that handle, and the volume asked once
// (the final path of each entry then tells the drive); each saving can be
// left out, and the final path can be asked only where a link may have
// been followed (identity by FileIdInfo where the system answers).
struct SweepVariant {
    bool relative_open = true;            // else by full path
    bool handle_listing = true;           // else FindFirstFileW/FindNextFileW by path
    bool path_only_where_needed = false;  // else a final path for every entry
};
SweepCosts SweepVariantTimed(const std::wstring& folder, const SweepVariant& variant);

// Prints the figures of one timed sweep as "<prefix>.<part>_ms" lines.
void PrintSweepCosts(const std::string& prefix, const SweepCosts& costs);

}  // namespace bench
