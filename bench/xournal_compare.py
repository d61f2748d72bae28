#!/usr/bin/env python3
"""Our open of the document of 100 pages x 500 strokes against Xournal++'s load of the same strokes,
the runs interleaved round by round so that the load of the machine hits them alike:

    python3 bench/xournal_compare.py [--rounds N] [--keep DIR] build/bench/bench_sorvel

Each round runs, one after another: bench_sorvel's open of the document and its floor (pages.xml
inflated and read once by the XML reader, no object built), in one process; Xournal++ started
without a file; Xournal++ started with the .xopp of the same point lists (bench/sorvel_to_xopp.py).
Xournal++'s load is the median of its starts with the file minus the median without, each start
under an X server of its own (bench/start_times.py). Printed: the medians and the ratios.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sorvel_to_xopp  # noqa: E402
import start_times  # noqa: E402


def run_bench(program, environment, pattern):
    """Real times in seconds of the benchmarks matching pattern, by name."""
    out = subprocess.run([program, '--benchmark_filter=' + pattern, '--benchmark_format=json'],
                         env=dict(os.environ, QT_QPA_PLATFORM='offscreen', **environment),
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    times = {}
    for result in json.loads(out)['benchmarks']:
        scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[result.get('time_unit', 'ns')]
        times[result['name']] = result['real_time'] * scale
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('bench_sorvel')
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--keep', help='folder for the documents (default: a temporary one)')
    args = parser.parse_args()
    if not shutil.which('xournalpp'):
        sys.exit('xournalpp is not installed')

    folder = args.keep or tempfile.mkdtemp(prefix='xournal-compare-')
    os.makedirs(folder, exist_ok=True)
    sorvel = os.path.join(folder, 'strokes.sorvel')
    xopp = os.path.join(folder, 'strokes.xopp')
    program = os.path.abspath(args.bench_sorvel)
    if not os.path.isfile(sorvel):
        run_bench(program, {'SORVEL_BENCH_KEEP': sorvel}, 'BM_SaveDocument/password:0')
    if not os.path.isfile(xopp):
        pages = sorvel_to_xopp.read_pages(sorvel)
        sorvel_to_xopp.write_xopp(pages, xopp)
        print('%s: %d pages, %d strokes' % (xopp, len(pages), sum(len(p) for p in pages)), file=sys.stderr)

    opens, floors, without, with_file = [], [], [], []
    for round_number in range(args.rounds):
        times = run_bench(program, {}, 'BM_OpenDocument/password:0|BM_OpenFloor')
        opens.append(times['BM_OpenDocument/password:0'])
        floors.append(times['BM_OpenFloor'])
        without.append(start_times.run_once(['xournalpp'], 'Xournal', {})[1])
        with_file.append(start_times.run_once(['xournalpp', xopp], os.path.basename(xopp), {})[1])
        print('round %d: open %.3f s, floor %.3f s, xournalpp %s s, with the file %s s' % (
            round_number + 1, opens[-1], floors[-1], without[-1], with_file[-1]), file=sys.stderr)

    without = [v for v in without if v is not None]
    with_file = [v for v in with_file if v is not None]
    if not without or not with_file:
        sys.exit('Xournal++ showed no window')
    ours = statistics.median(opens)
    floor = statistics.median(floors)
    load = statistics.median(with_file) - statistics.median(without)
    print('open          %.3f s (min %.3f, max %.3f, n=%d)' % (ours, min(opens), max(opens), len(opens)))
    print('floor         %.3f s (min %.3f, max %.3f)' % (floor, min(floors), max(floors)))
    print('xournalpp     %.3f s without the file, %.3f s with it' % (statistics.median(without),
                                                                     statistics.median(with_file)))
    print('xournalpp load %.3f s' % load)
    print('open / floor     %.2f' % (ours / floor))
    print('open / xournalpp %.2f' % (ours / load if load > 0 else float('inf')))
    if not args.keep:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
