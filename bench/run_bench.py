#!/usr/bin/env python3
"""Benchmark of the three programs: builds them in Release, makes the inputs, and times them.

Usage: bench/run_bench.py [--runs N] [--build-dir DIR] [--work-dir DIR] [--no-build] [--from-head]
                          [--before COMMIT] [--profile]

Every figure compares programs timed in this same run, interleaved run by run, so that a machine
that is busier in one minute than in the next shifts both sides alike:
  - token_faces against baseline_faces (the floor: a word splitter that prints the same volume of
    triples) on the reference 50 MB input and on our own, writing to /dev/null and to a regular
    file; target ratio <= 1.5;
  - token_faces peak memory (max RSS) on 1 MB and 50 MB inputs; target: equal within 1 MiB;
  - syntax_overlays against baseline_faces on the reference 20 MB input; target ratio <= 3 (to
    /dev/null; to a regular file for information), and peak memory per input byte <= 4;
  - tree_dump on 100 KB and 200 KB parsable inputs: its output grows with the square of the
    block length, so its time should grow like its output and no faster.
The floor program and the reference generator live in ../shared/bench/ beside the project; when
that folder is missing the ratios are skipped. Programs that are not built yet are skipped.
--before COMMIT also builds that commit and times its token_faces and syntax_overlays in the same
loops, so that a change is measured against what it changes on one machine in one minute.
--profile adds a perf profile of token_faces and syntax_overlays.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

BENCH_DIR = Path(__file__).resolve().parent
REPO = BENCH_DIR.parent
SHARED_BENCH = REPO.parent / "shared" / "bench"
PROGRAMS = ["token_faces", "syntax_overlays", "tree_dump"]
MIB = 1024 * 1024


def log(text=""):
    print(text, flush=True)


# -- building ------------------------------------------------------------------------------------

def configure(source, build_dir, options=()):
    cmd = ["cmake", "-S", str(source), "-B", str(build_dir), "-DCMAKE_BUILD_TYPE=Release"] + list(options)
    return subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def snapshot_of(commit, source):
    """A committed tree, unpacked beside the build: a working tree that others are editing can
    hold a half-written folder that stops CMake, while a commit configures."""
    shutil.rmtree(source, ignore_errors=True)
    source.mkdir(parents=True)
    archive = subprocess.run(["git", "-C", str(REPO), "archive", commit], capture_output=True, check=True).stdout
    subprocess.run(["tar", "-x", "-C", str(source)], input=archive, check=True)
    return source


def build(build_dir, from_head):
    """Configures and builds the programs in Release; returns {name: path} of those that built."""
    if from_head or not configure(REPO, build_dir):
        if not from_head:
            log("configuring the working tree failed; building the last commit instead")
        source = snapshot_of("HEAD", build_dir / "head-src")
        build_dir = build_dir / "head-build"
        if not configure(source, build_dir):
            sys.exit("configuring %s failed" % build_dir)
    return build_programs(build_dir)


def build_commit(build_dir, commit):
    """Builds the programs of `commit` in build_dir/before-build; returns {name: path}."""
    source = snapshot_of(commit, build_dir / "before-src")
    before_dir = build_dir / "before-build"
    if not configure(source, before_dir, ["-DBUILD_TESTING=OFF"]):
        sys.exit("configuring %s (commit %s) failed" % (before_dir, commit))
    return build_programs(before_dir)


def build_programs(build_dir):
    jobs = str(os.cpu_count() or 2)
    # One build of all three first; if one of them does not build, each on its own, so that the
    # others are still measured.
    together = ["cmake", "--build", str(build_dir), "-j", jobs, "--target"] + PROGRAMS
    if subprocess.run(together, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        for name in PROGRAMS:
            one = ["cmake", "--build", str(build_dir), "-j", jobs, "--target", name]
            if subprocess.run(one, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
                log("%s: does not build (yet); skipped" % name)
    return find_programs(build_dir)


def find_programs(build_dir):
    found = {}
    for root, dirs, files in os.walk(build_dir):
        # Only the programs of this build: not those of a snapshot build nested in it.
        dirs[:] = [d for d in dirs if d not in ("CMakeFiles", "head-src", "head-build", "before-src", "before-build",
                                                "bench-inputs")]
        for name in PROGRAMS:
            path = Path(root) / name
            if name in files and name not in found and os.access(path, os.X_OK):
                found[name] = path
    return found


def build_baseline(work_dir):
    source = SHARED_BENCH / "baseline_faces.c"
    if not source.exists():
        log("%s not found: the ratios against baseline_faces are skipped" % source)
        return None
    binary = work_dir / "baseline_faces"
    subprocess.run(["cc", "-O2", "-o", str(binary), str(source)], check=True)
    return binary


# -- inputs --------------------------------------------------------------------------------------

def make_input(work_dir, name, generator, args):
    """Makes an input once; both generators are deterministic, so a file newer than its
    generator is reused."""
    path = work_dir / name
    if not path.exists() or path.stat().st_mtime < generator.stat().st_mtime:
        started = time.perf_counter()
        subprocess.run([sys.executable, str(generator)] + args[:1] + [str(path)] + args[1:], check=True)
        log("made %-14s %6.1f MB in %.1f s" % (name, path.stat().st_size / 1e6, time.perf_counter() - started))
    return path


# -- measuring -----------------------------------------------------------------------------------

def run_once(cmd, output=None):
    """Runs cmd with its output thrown away into /dev/null, or written to the regular file
    `output` (emptied first, outside the timing); returns its wall time in seconds."""
    sink = open(output, "wb") if output else subprocess.DEVNULL
    try:
        started = time.perf_counter()
        status = subprocess.run(cmd, stdout=sink, stderr=subprocess.DEVNULL).returncode
        wall = time.perf_counter() - started
    finally:
        if output:
            sink.close()
    if status != 0:
        log("warning: %s ended with status %d" % (" ".join(map(str, cmd)), status))
    return wall


def measure(cmds, runs, output=None):
    """Times several commands interleaved, after one warm-up each, with their output to
    /dev/null or to the regular file `output`; returns the median wall time of each."""
    for cmd in cmds:
        run_once(cmd, output)
    walls = [[] for _ in cmds]
    for _ in range(runs):
        for i, cmd in enumerate(cmds):
            walls[i].append(run_once(cmd, output))
    return [statistics.median(w) for w in walls]


GNU_TIME = shutil.which("time", path="/usr/bin:/bin")


def peak_rss(cmd, work_dir, runs=3):
    """The median max RSS of cmd in bytes. A child's max RSS counts the pages of the process that
    forked it, so the program is started from GNU time (about 1 MiB) rather than from Python
    (about 15 MiB); without GNU time the figure includes Python's own size."""
    peaks = []
    for _ in range(runs):
        if GNU_TIME:
            out = work_dir / "rss.txt"
            subprocess.run([GNU_TIME, "-f", "%M", "-o", str(out)] + [str(c) for c in cmd],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            peaks.append(int(out.read_text().split()[-1]) * 1024)
        else:
            proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            peaks.append(os.wait4(proc.pid, 0)[2].ru_maxrss * 1024)
    return statistics.median(peaks)


def output_of(cmd, keep=4096):
    """Runs cmd once; returns the size of its standard output and its first `keep` bytes."""
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    head = proc.stdout.read(keep)
    size = len(head)
    while True:
        chunk = proc.stdout.read(1 << 20)
        if not chunk:
            break
        size += len(chunk)
    proc.wait()
    return size, head


def parses_completely(program, path):
    _, head = output_of([str(program), str(path)])
    return b"Syntax Error" not in head


# -- the report ----------------------------------------------------------------------------------

class Report:
    def __init__(self):
        self.verdicts = []

    def target(self, what, value, limit, text):
        ok = value <= limit
        self.verdicts.append((what, text, "met" if ok else "MISSED (%.2fx the target)" % (value / limit)))

    def print(self):
        log("\n== targets")
        for what, text, verdict in self.verdicts:
            log("%-46s %-26s %s" % (what, text, verdict))


def machine():
    model = "unknown CPU"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    load = "load average %.1f %.1f %.1f" % os.getloadavg()
    return "%s, nproc %d, %s, %s" % (time.strftime("%Y-%m-%d %H:%M"), os.cpu_count() or 0, model, load)


def timed_with_before(program, before, baseline, path, runs, output=None):
    """Times the program, the earlier commit's program (when given) and the baseline (when given)
    in one interleaved loop, writing to /dev/null or to the regular file `output`; returns (time,
    time before or None, baseline time or None)."""
    cmds = [[program, path]] + ([[before, path]] if before else []) + ([[baseline, path]] if baseline else [])
    results = measure(cmds, runs, output)
    t = results.pop(0)
    t_before = results.pop(0) if before else None
    b = results.pop(0) if baseline else None
    return t, t_before, b


def before_text(name, t_before, b):
    if t_before is None:
        return ""
    text = "   before: %s %.3f s" % (name, t_before)
    if b:
        text += ", ratio %.2f" % (t_before / b)
    return text


def bench_token_faces(report, programs, before, baseline, inputs, runs, work_dir):
    token_faces = programs.get("token_faces")
    if token_faces is None:
        log("\n== token_faces: not built; skipped")
        return
    # A user (or Emacs, through a pipe) receives the output; a regular file shows what each
    # write costs, which /dev/null hides.
    for output, labels in [(None, ["ref50", "own50", "own50crlf"]), (work_dir / "output.txt", ["ref50", "own50"])]:
        sink = "/dev/null" if output is None else output.name
        log("\n== token_faces FILE >%s against baseline_faces FILE >%s" % (sink, sink))
        where = "" if output is None else " > file"
        for label in labels:
            path = inputs[label]
            t, t_before, b = timed_with_before(token_faces, before.get("token_faces"), baseline, path, runs, output)
            if b is None:
                log("%-10s token_faces %.3f s (no baseline)%s" % (label, t, before_text("token_faces", t_before, b)))
                continue
            log("%-10s token_faces %.3f s   baseline_faces %.3f s   ratio %.2f%s" % (
                label, t, b, t / b, before_text("token_faces", t_before, b)))
            if label != "own50crlf":
                report.target("token_faces / baseline_faces, %s%s" % (label, where), t / b, 1.5,
                              "%.2f (<= 1.5)" % (t / b))
        if output is not None:
            output.unlink(missing_ok=True)
    log("\npeak memory of token_faces (max RSS)")
    for small, large in [("ref1", "ref50"), ("own1", "own50")]:
        m1 = peak_rss([token_faces, inputs[small]], work_dir)
        m50 = peak_rss([token_faces, inputs[large]], work_dir)
        diff = (m50 - m1) / MIB
        log("%-6s %.2f MiB   %-6s %.2f MiB   difference %.2f MiB" % (small, m1 / MIB, large, m50 / MIB, diff))
        report.target("token_faces RSS %s - %s" % (large, small), abs(diff), 1.0, "%.2f MiB (<= 1)" % diff)


def bench_syntax_overlays(report, programs, before, baseline, inputs, runs, work_dir):
    overlays = programs.get("syntax_overlays")
    if overlays is None:
        log("\n== syntax_overlays: not built; skipped")
        return
    log("\n== syntax_overlays FILE >/dev/null against baseline_faces FILE >/dev/null")
    overlays_before = before.get("syntax_overlays")
    complete = []
    for label in ["ref20", "own20p"]:
        path = inputs[label]
        if not parses_completely(overlays, path):
            log("%-8s does not parse completely: the time would be that of a partial run; skipped" % label)
            continue
        complete.append(label)
        t, t_before, b = timed_with_before(overlays, overlays_before, baseline, path, runs)
        peak = peak_rss([overlays, path], work_dir, runs=1)
        per_byte = peak / path.stat().st_size
        line = "%-8s syntax_overlays %.3f s   max RSS %.1f MiB = %.2f bytes per input byte" % (
            label, t, peak / MIB, per_byte)
        if b:
            line += "   baseline_faces %.3f s   ratio %.2f" % (b, t / b)
            if label == "ref20":
                report.target("syntax_overlays / baseline_faces, ref20", t / b, 3.0, "%.2f (<= 3)" % (t / b))
        line += before_text("syntax_overlays", t_before, b)
        if overlays_before:
            line += ", max RSS %.1f MiB" % (peak_rss([overlays_before, path], work_dir, runs=1) / MIB)
        log(line)
        if label == "ref20":
            report.target("syntax_overlays memory per input byte, ref20", per_byte, 4.0,
                          "%.2f (<= 4)" % per_byte)
    if "ref20" in complete and baseline:
        output = work_dir / "output.txt"
        t, t_before, b = timed_with_before(overlays, overlays_before, baseline, inputs["ref20"], runs, output)
        output.unlink(missing_ok=True)
        log("ref20 > %s  syntax_overlays %.3f s   baseline_faces %.3f s   ratio %.2f%s" % (
            output.name, t, b, t / b, before_text("syntax_overlays", t_before, b)))


def bench_tree_dump(report, programs, inputs, runs):
    tree_dump = programs.get("tree_dump")
    if tree_dump is None:
        log("\n== tree_dump: not built; skipped")
        return
    log("\n== tree_dump FILE >/dev/null on parsable inputs (its output is quadratic in block length)")
    rows = {}
    for label in ["p100", "p200"]:
        path = inputs[label]
        if not parses_completely(tree_dump, path):
            log("%s does not parse completely; tree_dump skipped" % label)
            return
        size, _ = output_of([tree_dump, path])
        cmds = [[tree_dump, path]]
        if "syntax_overlays" in programs:
            cmds.append([programs["syntax_overlays"], path])
        # Runs of a few milliseconds: many of them, so that the medians are steady.
        results = measure(cmds, max(runs, 25))
        rows[label] = (results[0], size, results[1] if len(results) > 1 else None)
        line = "%-5s %6.1f KB in   tree_dump %.3f s, %.1f MB out, %.2f ns per output byte" % (
            label, path.stat().st_size / 1e3, results[0], size / 1e6, results[0] / size * 1e9)
        if len(results) > 1:
            line += "   syntax_overlays %.4f s" % results[1]
        log(line)
    (t1, o1, s1), (t2, o2, s2) = rows["p100"], rows["p200"]
    log("200 KB / 100 KB: tree_dump time x%.2f, its output x%.2f%s" % (
        t2 / t1, o2 / o1, "" if s1 is None else ", syntax_overlays time x%.2f" % (s2 / s1)))
    # Nothing but the output may be quadratic: the time may grow as fast as the output, not faster.
    growth = (t2 / t1) / (o2 / o1)
    report.target("tree_dump time growth / output growth", growth, 1.15, "%.2f (<= ~1)" % growth)


def profile(programs, inputs, work_dir):
    if shutil.which("perf") is None:
        log("\nperf is not installed: no profile")
        return
    for name, label in [("token_faces", "ref50"), ("syntax_overlays", "ref20")]:
        if name not in programs:
            continue
        data = work_dir / ("%s.perf.data" % name)
        record = ["perf", "record", "-q", "-o", str(data), "--", str(programs[name]), str(inputs[label])]
        if subprocess.run(record, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
            log("\nperf record failed for %s" % name)
            continue
        report = subprocess.run(["perf", "report", "-i", str(data), "--stdio", "--no-children",
                                 "--sort", "symbol", "--percent-limit", "1.5"],
                                capture_output=True, text=True).stdout
        log("\n== profile of %s on %s (perf, self time per function)" % (name, label))
        for line in report.splitlines():
            if line.strip() and not line.startswith("#"):
                log(line)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5, help="timed runs per program and input (median)")
    parser.add_argument("--build-dir", type=Path, default=REPO / "build-bench")
    parser.add_argument("--work-dir", type=Path, default=None, help="inputs and the baseline (default BUILD/bench-inputs)")
    parser.add_argument("--no-build", action="store_true", help="measure the programs already built")
    parser.add_argument("--from-head", action="store_true", help="build the last commit, not the working tree")
    parser.add_argument("--before", metavar="COMMIT", help="also time the programs of COMMIT in the same loops")
    parser.add_argument("--profile", action="store_true", help="add perf profiles of token_faces and syntax_overlays")
    args = parser.parse_args()
    work_dir = args.work_dir or args.build_dir / "bench-inputs"
    work_dir.mkdir(parents=True, exist_ok=True)

    log("machine: " + machine())
    commit = subprocess.run(["git", "-C", str(REPO), "rev-parse", "--short", "HEAD"], capture_output=True, text=True)
    edited = subprocess.run(["git", "-C", str(REPO), "status", "--porcelain", "--untracked-files=no"],
                            capture_output=True, text=True).stdout.strip()
    log("source: commit %s%s" % (commit.stdout.strip(), "" if args.from_head or not edited
                                 else ", with uncommitted changes of the working tree"))
    programs = find_programs(args.build_dir) if args.no_build else build(args.build_dir, args.from_head)
    for name in PROGRAMS:
        if name in programs:
            log("%-16s %s" % (name, programs[name]))
    before = build_commit(args.build_dir, args.before) if args.before else {}
    for name in PROGRAMS:
        if name in before:
            log("%-16s %s (commit %s)" % (name, before[name], args.before))
    baseline = build_baseline(work_dir)

    ours = BENCH_DIR / "gen_bench_source.py"
    reference = SHARED_BENCH / "gen_source.py"
    if not reference.exists():
        log("%s not found: our own generator stands in for the reference inputs" % reference)
        reference = ours
    inputs = {
        "ref1": make_input(work_dir, "ref1.as", reference, ["1"]),
        "ref20": make_input(work_dir, "ref20.as", reference, ["20"]),
        "ref50": make_input(work_dir, "ref50.as", reference, ["50"]),
        "own1": make_input(work_dir, "own1.as", ours, ["1"]),
        "own50": make_input(work_dir, "own50.as", ours, ["50"]),
        "own50crlf": make_input(work_dir, "own50crlf.as", ours, ["50", "--crlf"]),
        "own20p": make_input(work_dir, "own20p.as", ours, ["20", "--parsable"]),
        "p100": make_input(work_dir, "p100.as", ours, ["0.1", "--parsable"]),
        "p200": make_input(work_dir, "p200.as", ours, ["0.2", "--parsable"]),
    }

    report = Report()
    bench_token_faces(report, programs, before, baseline, inputs, args.runs, work_dir)
    bench_syntax_overlays(report, programs, before, baseline, inputs, args.runs, work_dir)
    bench_tree_dump(report, programs, inputs, args.runs)
    report.print()
    if args.profile:
        profile(programs, inputs, work_dir)


if __name__ == "__main__":
    main()
