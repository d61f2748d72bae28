#!/usr/bin/env python3
"""Writes and reads the entries of a native document with Python's zipfile, for comparison with
bench_sorvel:

    SORVEL_BENCH_KEEP=/tmp/bench.sorvel build/bench/bench_sorvel --benchmark_repetitions=5 --benchmark_out=/tmp/sorvel.json
    python3 bench/zipfile_compare.py /tmp/bench.sorvel /tmp/sorvel.json

The first argument is the document bench_sorvel kept; with its JSON output as second argument the
ratios of the program's medians to Python's are printed too.
"""
import io
import json
import statistics
import sys
import time
import zipfile


def timed(action, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        action()
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def read_entries(path):
    with zipfile.ZipFile(path) as source:  # the header ahead of the zip is skipped
        return [(name, source.read(name)) for name in source.namelist()]


def write_entries(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            z.writestr(name, data)
    return out.getvalue()


def write_ms(path, repeat=3):
    """The median time in ms of Python's zipfile writing the entries of the archive at path."""
    entries = read_entries(path)
    return timed(lambda: write_entries(entries), repeat)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    entries = read_entries(sys.argv[1])
    total = sum(len(data) for _, data in entries)

    def write():
        return write_entries(entries)

    archive = write()

    def read():
        with zipfile.ZipFile(io.BytesIO(archive)) as z:
            for name in z.namelist():
                z.read(name)

    repeat = 5
    python = {'write': timed(write, repeat), 'read': timed(read, repeat)}
    print('entries: %d, %.1f MB uncompressed, archive %.1f MB' % (len(entries), total / 1e6, len(archive) / 1e6))
    print('python zipfile write: %.0f ms' % python['write'])
    print('python zipfile read:  %.0f ms' % python['read'])

    if len(sys.argv) > 2:
        with open(sys.argv[2]) as f:
            benchmarks = json.load(f)['benchmarks']
        results = {b['name']: b for b in benchmarks}
        # the first save of a run also builds every object's map of known values for the first time
        for b in benchmarks:
            if b['name'] == 'BM_SaveDocument/password:0' and b.get('repetition_index', 0) == 0:
                results['first save'] = b
                break

        def ms(name):
            b = results.get(name + '_median') or results.get(name)
            if not b:
                return None
            scale = {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0, 's': 1000.0}[b['time_unit']]
            return b['real_time'] * scale

        for label, name, key in [('package write', 'BM_PackageOnly/read:0', 'write'),
                                 ('package read', 'BM_PackageOnly/read:1', 'read'),
                                 ('whole save', 'BM_SaveDocument/password:0', 'write'),
                                 ('first save', 'first save', 'write'),
                                 ('whole open', 'BM_OpenDocument/password:0', 'read')]:
            ours = ms(name)
            if ours is not None:
                print('%-13s program %.0f ms / python %.0f ms = %.2f' % (label, ours, python[key], ours / python[key]))


if __name__ == '__main__':
    main()
