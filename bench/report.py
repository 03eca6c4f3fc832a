#!/usr/bin/env python3
"""Prints the benchmark table from the figures scripts/bench.sh collected.

Usage: report.py RESULTS
       report.py --shells-within SPREAD RESULTS

The second form exits 0 when the faster shell's sweep times so far agree
within SPREAD (their median deviation from the median, against the median),
1 otherwise: the script runs the shells no more often than that asks.

RESULTS holds "name value" lines in the order they were measured (several
lines of one name are the runs of that figure; the n-th lines of two names
come from the same run) and "meta.<key> <text>" lines. Each figure is set
against a peer or floor measured in the same run: the table gives medians
and the median of the per-run ratios (ours / reference). Exits 1 when a
contender failed to do its job (something left behind, a run that failed).
"""
import statistics
import sys
from collections import defaultdict


def load(path):
    figures, meta = defaultdict(list), {}
    with open(path) as f:
        for line in f:
            parts = line.strip().split(None, 1)
            if len(parts) != 2:
                continue
            name, value = parts
            if name.startswith("meta."):
                meta[name[5:]] = value
                continue
            try:
                figures[name].append(float(value))
            except ValueError:
                pass
    return figures, meta


class Report:
    def __init__(self, figures, meta):
        self.f, self.meta = figures, meta
        self.failures = []
        self.lines = []

    def med(self, name):
        values = self.f.get(name)
        return statistics.median(values) if values else None

    def paired(self, name, *references):
        """Median of the per-run ratios name / min(references)."""
        ours = self.f.get(name, [])
        refs = [self.f.get(r, []) for r in references]
        n = min([len(ours)] + [len(r) for r in refs]) if refs else 0
        ratios = []
        for i in range(n):
            reference = min(r[i] for r in refs)
            if reference > 0 and ours[i] >= 0:
                ratios.append(ours[i] / reference)
        return statistics.median(ratios) if ratios else None

    def require(self, condition, what):
        if not condition:
            self.failures.append(what)

    def check_done(self, prefix, names):
        for name in names:
            for v in self.f.get(f"{prefix}.{name}_ms", []):
                self.require(v >= 0, f"{prefix}.{name}: a run failed or timed out")
            for key in (f"{prefix}.{name}_left", f"{prefix}.{name}_items_left",
                        f"{prefix}.{name}_tree_left"):
                for v in self.f.get(key, []):
                    self.require(v == 0, f"{key}: {int(v)} entries left behind")

    def section(self, title):
        self.lines.append("")
        self.lines.append(title)

    def row(self, label, ours, reference="", ratio=None, goal="", verdict="", digits=2):
        ratio_text = "" if ratio is None else f"{ratio:.{digits}f}"
        self.lines.append(f"  {label:44s} {ours:>12s}  {reference:>24s}  {ratio_text:>7s}  "
                          f"{goal:>7s} {verdict}")

    def note(self, text):
        self.lines.append(f"    {text}")


# The goals. The sweep against the faster shell; the removal against the
# same deletions from memory; the whole job against the NSIS uninstaller
# (the short run's small job weighs the fixed costs more); the shipped
# program against the peer's x86 uninstaller for the full run's job, and
# within an absolute budget.
SWEEP_GOAL = 0.08
REMOVAL_GOAL = 1.3
JOB_GOAL = {"full": 0.45, "short": 0.55}
SIZE_PEER_GOAL = 0.75
SIZE_BUDGET = 114688


def faster_shell_runs(figures):
    """The faster shell's time in each sweep run."""
    return [min(pair) for pair in zip(figures.get("sweep.rd_ms", []),
                                      figures.get("sweep.shfileop_ms", []))]


def spread(values):
    """The median deviation from the median, against the median; None for
    fewer than two. Unlike slowest minus fastest, which only grows with each
    run, one run that strays is outvoted once a third agrees with the rest."""
    if len(values) < 2:
        return None
    middle = statistics.median(values)
    deviation = statistics.median(abs(v - middle) for v in values)
    return deviation / middle if middle > 0 else None


def seconds(ms):
    if ms is None:
        return "n/a"
    return f"{ms / 1000:.2f} s" if ms >= 1000 else f"{ms:.1f} ms"


def verdict(ratio, goal):
    if ratio is None:
        return "n/a"
    return "met" if ratio <= goal else "MISSED"


def kib(n):
    return f"{n / 1024:.1f} KiB" if n is not None else "n/a"


def sweep_parts(r):
    """Where the sweep's time goes, per entry, and what each variant saves."""
    if not r.f.get("sweep_parts.earlier.total_ms"):
        return
    r.check_done("sweep_parts", ["earlier", "relative", "by_path", "by_find", "id_check"])

    def per_entry(who, part):
        entries = r.med(f"sweep_parts.{who}.files") + r.med(f"sweep_parts.{who}.folders")
        ms = r.med(f"sweep_parts.{who}.{part}_ms")
        return f"{ms * 1000 / entries:.0f}" if entries and ms is not None else "n/a"

    parts = [("listing", "listing"), ("open", "open"), ("attribute query", "attributes"),
             ("identity", "identity"), ("final path", "final_path"), ("volume", "volume"),
             ("disposition", "disposition"), ("close", "close")]
    for who, title in (("relative", "the sweep's calls: opened relative to the held folder, "
                                    "listed through its handle, volume asked once"),
                       ("earlier", "the earlier sweep's: by path, volume asked for each entry")):
        shown = ", ".join(f"{label} {per_entry(who, part)}" for label, part in parts
                          if r.med(f"sweep_parts.{who}.{part}_ms") or part != "identity")
        r.note(f"microseconds per entry, {title}: {shown}; all {per_entry(who, 'total')} "
               f"({r.med(f'sweep_parts.{who}.final_paths'):.0f} final paths)")
    r.row("  the sweep's calls vs the earlier sweep's", seconds(r.med("sweep_parts.relative.total_ms")),
          f"earlier {seconds(r.med('sweep_parts.earlier.total_ms'))}",
          r.paired("sweep_parts.relative.total_ms", "sweep_parts.earlier.total_ms"))
    for who, label in (("by_path", "    without the relative open"),
                       ("by_find", "    without the listing through the handle"),
                       ("id_check", "    final path only where a link may lead")):
        r.row(label, seconds(r.med(f"sweep_parts.{who}.total_ms")), "vs the sweep's calls",
              r.paired(f"sweep_parts.{who}.total_ms", "sweep_parts.relative.total_ms"))


def fixed_costs(r, peer):
    """What the whole job pays whatever its size, each against the peer's job."""
    if not r.f.get("fixed.empty_job_ms"):
        return
    r.check_done("fixed", ["process", "process_imports", "no_description", "rights_probe",
                           "batch_create", "batch_run", "empty_job", "peer_empty_job"])
    for key in ("fixed.batch_left", "fixed.empty_job_left"):
        for v in r.f.get(key, []):
            r.require(v == 0, f"{key}: {int(v)} entries left behind")
    n = len(r.f["fixed.empty_job_ms"])
    r.note(f"fixed costs of ours, medians of {n} runs each, against the peer's whole job:")
    for name, label in (
            ("process", "start of an empty process"),
            ("process_imports", "  importing the program's DLLs, manifest"),
            ("no_description", "Uninstall.exe /S, no description"),
            ("rights_probe", "rights probe (in-process)"),
            ("batch_create", "batch interpreter: CreateProcess"),
            ("batch_run", "  batch interpreter, start to end"),
            ("empty_job", "Uninstall.exe /S, nothing listed")):
        ms = r.med(f"fixed.{name}_ms")
        r.row(f"    {label}", seconds(ms), "", ms / peer if ms is not None and peer else None,
              digits=3)
    ratio = r.paired("fixed.empty_job_ms", "fixed.peer_empty_job_ms")
    r.row("  nothing listed: ours vs peer", seconds(r.med("fixed.empty_job_ms")),
          f"peer {seconds(r.med('fixed.peer_empty_job_ms'))}", ratio)
    r.note("with no description the program starts, reads its command line and finds none; "
           "with nothing listed it also probes its rights, sweeps its folder and starts the "
           "batch file, which ends on its own after the program (its interpreter: start to end)")


def duration(meta):
    """The run's own duration, from the script's start to the report."""
    parts = meta.get("duration", "").split()
    if len(parts) != 2:
        return None
    total, build = (int(p) for p in parts)
    took = f"The run took {total // 60} min {total % 60:02d} s"
    if not build:
        return took + "."
    return f"{took}, of which building {build // 60} min {build % 60:02d} s."


def shells_within(limit, path):
    figures, _ = load(path)
    within = spread(faster_shell_runs(figures))
    sys.exit(0 if within is not None and within <= limit else 1)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--shells-within":
        shells_within(float(sys.argv[2]), sys.argv[3])
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    figures, meta = load(sys.argv[1])
    r = Report(figures, meta)
    runs = meta.get("runs", "")
    print(f"Uninstaller benchmarks: {meta.get('mode', '?')} mode, {meta.get('cores', '?')} cores, "
          f"{meta.get('wine', 'wine ?')}, work area {meta.get('area', '?')}, "
          f"pinning: {meta.get('pinning', '?')}")
    sweeps = len(figures.get("sweep.ours_ms", []))
    print(f"Medians of {sweeps} sweeps ({meta.get('sweep_runs', '?')}), {runs}; "
          "ratio = ours / reference (median of the per-run ratios); "
          "below 1 means ours is faster or smaller.")
    r.lines.append(f"  {'figure':44s} {'ours':>12s}  {'reference':>24s}  {'ratio':>7s}  "
                   f"{'goal':>7s}")

    # 1. Folder sweep
    tree = {k: r.med(f"tree.{k}") for k in ("files", "folders", "max_depth", "read_only", "hidden")}
    if r.f.get("sweep.ours_ms"):
        r.section(f"1. Folder sweep: {tree['files']:.0f} files in {tree['folders']:.0f} folders, "
                  f"depth {tree['max_depth']:.0f}, {tree['read_only']:.0f} read-only, "
                  f"{tree['hidden']:.0f} hidden ({len(r.f['sweep.ours_ms'])} runs)")
        r.check_done("sweep", ["ours", "rd", "shfileop"])
        ours, rd, shf = r.med("sweep.ours_ms"), r.med("sweep.rd_ms"), r.med("sweep.shfileop_ms")
        faster = "rd /s /q" if rd <= shf else "SHFileOperationA"
        ratio = r.paired("sweep.ours_ms", "sweep.rd_ms", "sweep.shfileop_ms")
        r.row("SweepFolder vs the faster shell delete", seconds(ours),
              f"{faster} {seconds(min(rd, shf))}", ratio, f"<= {SWEEP_GOAL:.2f}",
              verdict(ratio, SWEEP_GOAL))
        r.row("  vs cmd /c rd /s /q (process, wall)", "", seconds(rd),
              r.paired("sweep.ours_ms", "sweep.rd_ms"))
        r.row("  vs SHFileOperationA FO_DELETE", "", seconds(shf),
              r.paired("sweep.ours_ms", "sweep.shfileop_ms"))
        r.row("  vs rm -rf on Linux (floor)", "", seconds(r.med("sweep.rm_ms")),
              r.paired("sweep.ours_ms", "sweep.rm_ms"))
        r.note(f"ours and SHFileOperationA timed in-process with QueryPerformanceCounter; rd includes "
               f"starting cmd.exe ({seconds(r.med('sweep.cmd_start_ms'))} alone)")
        shells = faster_shell_runs(r.f)
        shell_spread = spread(shells)
        r.note(f"the shells ran {len(shells)} times; the faster one's median deviation "
               f"{'n/a' if shell_spread is None else f'{shell_spread * 100:.0f} %'} of its median")
        sweep_parts(r)

    # 2. Removal sequence
    if r.f.get("removal.ours_ms"):
        items = r.med("removal.items")
        r.section(f"2. Removal sequence: {items:.0f} recorded items "
                  f"({len(r.f['removal.ours_ms'])} runs, in-process)")
        r.check_done("removal", ["ours", "floor"])
        for who in ("ours", "floor"):
            for v in r.f.get(f"removal.{who}_present_before", []):
                r.require(v == items + 1, f"removal.{who}: only {int(v)} items were there to delete")
        ratio = r.paired("removal.ours_ms", "removal.floor_ms")
        r.row("RemoveRecordedItems vs deletes from memory", seconds(r.med("removal.ours_ms")),
              f"floor {seconds(r.med('removal.floor_ms'))}", ratio, f"<= {REMOVAL_GOAL:.2f}",
              verdict(ratio, REMOVAL_GOAL))
        r.note(f"of ours: parsing the description {seconds(r.med('removal.parse_ms'))}, "
               f"its {r.med('removal.reads'):.0f} reads in memory {seconds(r.med('removal.reads_ms'))}")
        if r.f.get("removal_parts.files"):
            for v in r.f.get("removal_parts_left", []):
                r.require(v == 0, f"removal_parts: {int(v)} items left behind")
            for v in r.f.get("removal_parts_elsewhere", []):
                r.require(v == 0, f"removal_parts: {int(v)} final paths unlike the listed ones")
            for v in r.f.get("removal_parts_still_there", []):
                r.require(v == 0, f"removal_parts: {int(v)} deleted files still there")
            files = r.med("removal_parts.files")

            def us(*parts):
                return f"{sum(r.med(f'removal_parts.{p}_ms') for p in parts) * 1000 / files:.0f}"

            steps = ("full_path", "folder", "open", "final_path", "disposition", "close", "gone")
            r.note(f"microseconds per listed file ({files / r.med('removal_parts.folders'):.0f} "
                   f"to a folder): full path {us('full_path')}, its folder's open {us('folder')}, "
                   f"open in the folder {us('open')}, final path {us('final_path')}, "
                   f"disposition {us('disposition')}, close {us('close')}, the folder's listing "
                   f"that confirms them {us('gone')}; all {us(*steps)}; "
                   f"DeleteFileA alone {us('delete_file')}")

    # 3. Start-up and 5. memory
    if r.f.get("startup.ours_window_ms"):
        n = len(r.f["startup.ours_window_ms"])
        r.section(f"3. Start-up: process start to visible window ({n} runs each, alternating)")
        r.check_done("startup", ["ours_window", "minimal_window", "minimal_cc_window"])
        # The floor is the empty window with the program's manifest: version
        # 6 of the common controls, which the program has to load.
        ratio = r.paired("startup.ours_window_ms", "startup.minimal_cc_window_ms")
        r.row("Uninstall.exe vs minimal + common controls 6", seconds(r.med("startup.ours_window_ms")),
              f"minimal cc6 {seconds(r.med('startup.minimal_cc_window_ms'))}", ratio, "<= 1.10",
              verdict(ratio, 1.1))
        r.row("  vs minimal window", "", seconds(r.med("startup.minimal_window_ms")),
              r.paired("startup.ours_window_ms", "startup.minimal_window_ms"))
        if r.f.get("startup_parts.create_window_ms"):
            r.note(f"in-process: process creation to main {seconds(r.med('startup_parts.process_to_main_ms'))}, "
                   f"CreateMainForm {seconds(r.med('startup_parts.create_window_ms'))}, first show and "
                   f"paint {seconds(r.med('startup_parts.show_and_paint_ms'))}")

    # 4. Size
    if r.f.get("size.ours_i686"):
        r.section("4. Size of the executable")
        ours32 = r.med("size.ours_i686")
        peer32 = r.med("size.peer_x86")
        if peer32:
            ratio = ours32 / peer32
            r.row("i686 Uninstall.exe vs peer's x86 uninstaller", f"{ours32:,.0f} B",
                  f"peer x86 {peer32:,.0f} B", ratio, f"<= {SIZE_PEER_GOAL:.2f}",
                  verdict(ratio, SIZE_PEER_GOAL))
            r.note(f"the peer's uninstaller for the full run's job (figure 7 there), built with "
                   f"Target x86-unicode (it cannot run here): its stub "
                   f"{kib(r.med('size.peer_stub_x86'))} and the job's lists inside; ours reads "
                   f"such lists from Uninstall.ini")
            built, written = r.med("size.peer_amd64_built"), r.med("size.peer_amd64")
            r.require(built == written,
                      f"the peer's amd64 uninstaller as built ({built:.0f} B) is not the one its "
                      f"installer writes ({written:.0f} B): the x86 anchor may not be either")
        r.row("i686 Uninstall.exe vs the budget", f"{ours32:,.0f} B", f"budget {SIZE_BUDGET:,} B",
              ours32 / SIZE_BUDGET, "<= 1.00", verdict(ours32 / SIZE_BUDGET, 1.0))
        r.require(r.med("size.ours_i686_foreign_imports") == 0,
                  "the i686 executable imports a DLL that is not a system DLL")
        r.note(f"imports: {meta.get('imports_i686', '?')}")
        min32 = r.med("size.minimal_i686")
        r.row("  vs minimal window, i686 (the floor)", "", f"{min32:,.0f} B", ours32 / min32)
        ours64, min64 = r.med("size.ours_x86_64"), r.med("size.minimal_x86_64")
        r.row("x86_64 Uninstall.exe", kib(ours64), f"minimal {kib(min64)}", ours64 / min64)
        if r.f.get("size.map.program"):
            r.note(f"i686 code and data by origin (linker map): program with its string classes "
                   f"{kib(r.med('size.map.program'))}, "
                   f"C++ runtime {kib(r.med('size.map.cxx_runtime'))}, "
                   f"C runtime {kib(r.med('size.map.c_runtime'))}; "
                   f"resources {kib(r.med('size.section.rsrc'))}, imports {kib(r.med('size.section.idata'))}, "
                   f"relocations {kib(r.med('size.section.reloc'))}")

    if r.f.get("memory.ours_peak_ws_bytes"):
        r.section("5. Memory: peak working set while the window shows")
        ours = r.med("memory.ours_peak_ws_bytes")
        ratio = r.paired("memory.ours_peak_ws_bytes", "memory.minimal_cc_peak_ws_bytes")
        r.row("Uninstall.exe vs minimal + common controls 6", kib(ours),
              f"minimal cc6 {kib(r.med('memory.minimal_cc_peak_ws_bytes'))}", ratio, "<= 1.05",
              verdict(ratio, 1.05))
        r.row("  vs minimal window", "", kib(r.med("memory.minimal_peak_ws_bytes")),
              r.paired("memory.ours_peak_ws_bytes", "memory.minimal_peak_ws_bytes"))

    # 6. Repainting
    if r.f.get("repaint.ours_step_ms"):
        steps = r.med("repaint.steps")
        r.section(f"6. Progress step with its composed repaint ({steps:.0f} steps, in-process)")
        tick = 30.0
        ours = r.med("repaint.ours_step_ms")
        r.row("one step (median) vs the 30 ms tick", seconds(ours), "tick 30.0 ms", ours / tick,
              "<< 1", "met" if ours / tick <= 0.5 else "MISSED")
        p95 = r.med("repaint.ours_step_p95_ms")
        r.row("  95th percentile of the steps vs the tick", seconds(p95), "", p95 / tick)
        r.row("  slowest step vs the tick", seconds(r.med("repaint.ours_step_max_ms")), "",
              r.med("repaint.ours_step_max_ms") / tick)
        r.row("  vs a bare progress bar", "", seconds(r.med("repaint.plain_step_ms")),
              ours / r.med("repaint.plain_step_ms"))
        # Each step must have the whole area composed (the banner loaded
        # again), and once is enough.
        composed = r.med("repaint.ours_composed_per_step")
        r.row("composed repaints per step (SetPosition)", f"{composed:.2f}", "one a step", composed,
              "= 1.00", "met" if abs(composed - 1.0) < 0.005 else "MISSED")
        r.note(f"with PBM_SETPOS alone: "
               f"{r.med('repaint.ours_message_only_composed_per_step'):.2f} composed repaints, "
               f"{seconds(r.med('repaint.ours_message_only_step_ms'))} a step")

    # 7. The NSIS peer
    if r.f.get("job.ours_process_ms"):
        n = len(r.f["job.ours_process_ms"])
        r.section(f"7. Against the NSIS peer: the recorded items plus the folder tree ({n} runs)")
        r.check_done("job", ["ours_inprocess", "ours_process", "peer_process"])
        ours_size, peer_size = r.med("size.ours_x86_64"), r.med("size.peer_amd64")
        ratio = ours_size / peer_size
        r.row("x86_64 Uninstall.exe vs peer uninstaller", kib(ours_size),
              f"peer amd64 {kib(peer_size)}", ratio, "< 1", "met" if ratio < 1 else "MISSED")
        r.note(f"the peer carries its lists inside the executable; ours reads them from "
               f"Uninstall.ini ({kib(r.med('size.description'))})")
        mode = meta.get("mode", "full")
        goal = JOB_GOAL.get(mode, JOB_GOAL["full"])
        peer = r.med("job.peer_process_ms")
        ratio = r.paired("job.ours_process_ms", "job.peer_process_ms")
        r.row("whole process, wall time: ours vs peer", seconds(r.med("job.ours_process_ms")),
              f"peer {seconds(peer)}", ratio, f"<= {goal:.2f}", verdict(ratio, goal))
        r.note("goals: " + ", ".join(f"<= {g:.2f} in the {m} run" for m, g in JOB_GOAL.items()))
        r.row("  ours in-process (QPC), same work", seconds(r.med("job.ours_inprocess_ms")), "",
              r.paired("job.ours_inprocess_ms", "job.peer_process_ms"))
        beyond = [p - i for p, i in zip(r.f.get("job.ours_process_ms", []),
                                        r.f.get("job.ours_inprocess_ms", []))]
        if beyond:
            r.row("  the whole process beyond that work", seconds(statistics.median(beyond)), "",
                  statistics.median(beyond) / peer)
        r.note("ours as a whole process: Uninstall.exe /S (removal, sweep, the batch file started); "
               "the peer: its uninstaller run with /S _?=<folder>")
        fixed_costs(r, peer)

    print("\n".join(r.lines))
    took = duration(meta)
    if took:
        print()
        print(took)
    if r.failures:
        print("\nFAILED:")
        for failure in r.failures:
            print(f"  {failure}")
        sys.exit(1)


if __name__ == "__main__":
    main()
