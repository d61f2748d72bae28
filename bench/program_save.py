#!/usr/bin/env python3
"""Times the program loading a document and saving it again from its command line, each run under
an X server of its own with a home folder of its own, the way a teacher's queued actions do it:

    lumorateacher --action load IN --action save OUT.sorvel --action quitsilent

    python3 bench/program_save.py [--objects 25000,50000,100000] [--pictures 100,210]
                                  [--limit SECONDS] build

Documents: a flipchart of one page of N rectangles (written by build/bench/bench_flipchart,
BM_WriteDensePage) and a native lesson of N pages of one picture each, as the import of a PDF at
150 dpi leaves them (written by build/bench/bench_open, BM_MakePictureLesson), kept in
build/bench/save-documents/. Printed for each: the seconds from the start until the log says the
save starts ("Starting to save"), until it says the file has been saved and until the program has
ended, the CPU seconds of all its threads until the file was saved (what a busy machine changes
least), the seconds it spent idle (less than a tenth of a core) and its peak resident memory.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from start_times import Server, log_text, process_usage  # noqa: E402

POLL = 0.05


def written(build, kind, count):
    folder = os.path.join(build, 'bench', 'save-documents')
    os.makedirs(folder, exist_ok=True)
    if kind == 'flipchart':
        path = os.path.join(folder, 'page-of-%d.flipchart' % count)
        bench, test, variables = 'bench_flipchart', 'BM_WriteDensePage', {
            'LUMORA_FLIPCHART_FILE': path, 'LUMORA_FLIPCHART_OBJECTS': str(count)}
    else:
        path = os.path.join(folder, 'pictures-%d.sorvel' % count)
        bench, test, variables = 'bench_open', 'BM_MakePictureLesson', {
            'LUMORA_LESSON_FILE': path, 'LUMORA_LESSON_PAGES': str(count)}
    if not os.path.isfile(path):
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen', **variables)
        subprocess.run([os.path.join(build, 'bench', bench), '--benchmark_filter=^%s' % test],
                       env=env, check=True, stdout=sys.stderr)
    return path


def load_and_save(program, path, limit):
    server = Server()
    home = tempfile.mkdtemp(prefix='programsave-')
    out = os.path.join(home, 'saved.sorvel')
    env = dict(os.environ, DISPLAY=server.display, HOME=home, XDG_CONFIG_HOME=home + '/config',
               XDG_DATA_HOME=home + '/data', XDG_CACHE_HOME=home + '/cache', TMPDIR=home,
               oxalDocumentLocation=home)
    env.pop('QT_QPA_PLATFORM', None)
    saving = saved = ended = peak = cpu_saved = None
    idle = 0.0
    start = time.monotonic()
    process = subprocess.Popen([program, '--action', 'load', path, '--action', 'save', out,
                                '--action', 'quitsilent'],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    last_cpu, last_time = 0.0, start
    try:
        while time.monotonic() - start < limit and process.poll() is None:
            now = time.monotonic()
            cpu, hwm = process_usage(process.pid)
            peak = hwm or peak
            if cpu is not None:
                # a poll in which the program used less than a tenth of a core counts as idle
                if cpu - last_cpu < 0.1 * (now - last_time):
                    idle += now - last_time
                last_cpu, last_time = cpu, now
            text = log_text(home)
            if saving is None and 'Starting to save' in text:
                saving = now - start
            if saved is None and 'has been saved' in text:
                saved = now - start
                cpu_saved = cpu
            time.sleep(POLL)
        if process.poll() is not None:
            ended = time.monotonic() - start
            text = log_text(home)
            saving = saving if saving is not None or 'Starting to save' not in text else ended
            saved = saved if saved is not None or 'has been saved' not in text else ended
    finally:
        if process.poll() is None:
            process.kill()
        process.wait()
        server.stop()
        size = os.path.getsize(out) if os.path.isfile(out) else None
        shutil.rmtree(home, ignore_errors=True)
    return saving, saved, ended, cpu_saved, idle, peak, size


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('build')
    parser.add_argument('--objects', default='25000,50000,100000')
    parser.add_argument('--pictures', default='100,210')
    parser.add_argument('--limit', type=float, default=300.0)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    program = os.path.join(build, 'lumorateacher')
    runs = [('flipchart', int(n)) for n in args.objects.split(',') if n] + \
           [('pictures', int(n)) for n in args.pictures.split(',') if n]
    for kind, count in runs:
        path = written(build, kind, count)
        saving, saved, ended, cpu, idle, peak, size = load_and_save(program, path, args.limit)
        shown = ['never' if v is None else '%.1f s' % v for v in (saving, saved, ended, cpu)]
        print('%-9s %7d  save starts %-8s saved %-8s ended %-8s CPU %-8s idle %.1f s  peak %s MiB  file %s MiB' % (
            kind, count, shown[0], shown[1], shown[2], shown[3], idle, '?' if peak is None else '%d' % peak,
            '?' if size is None else '%.1f' % (size / 1048576.0)), flush=True)


if __name__ == '__main__':
    main()
