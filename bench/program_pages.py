#!/usr/bin/env python3
"""Times the program opening documents of many pages from its command line, each start under an
X server of its own with a home folder of its own:

    python3 bench/program_pages.py [--pages 10000,100000] [--formats sorvel,iwb,notebook,flipchart]
                                   [--limit SECONDS] build

The documents (one short stroke per page; the flipchart one shape per page) are written once by
build/bench/bench_pagecount into build/bench/pages-documents/. For every document printed: the
seconds from the start until the log says the file is loaded and until the load has ended (the
board given the document), and the peak resident memory of the program; "never" when the limit
passed first.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from start_times import Server, log_text  # noqa: E402

POLL = 0.05
FILTERS = {'sorvel': 'sorvel', 'iwb': 'iwb', 'notebook': 'notebook', 'flipchart': 'flipchart'}


def document(build, suffix, pages):
    folder = os.path.join(build, 'bench', 'pages-documents')
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, 'doc-%d-12.%s' % (pages, suffix))
    if not os.path.isfile(path):
        env = dict(os.environ, LUMORA_BENCH_DOCUMENTS=folder, QT_QPA_PLATFORM='offscreen')
        subprocess.run([os.path.join(build, 'bench', 'bench_pagecount'),
                        '--benchmark_filter=^BM_Open/%s/pages:%d(/|$)' % (FILTERS[suffix], pages)],
                       env=env, check=True, stdout=sys.stderr)
    return path


def peak_kb(pid):
    try:
        with open('/proc/%d/status' % pid) as status:
            for line in status:
                if line.startswith('VmHWM:'):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def open_once(program, path, limit):
    server = Server()
    home = tempfile.mkdtemp(prefix='programpages-')
    env = dict(os.environ, DISPLAY=server.display, HOME=home, XDG_CONFIG_HOME=home + '/config',
               XDG_DATA_HOME=home + '/data', XDG_CACHE_HOME=home + '/cache', TMPDIR=home,
               oxalDocumentLocation=home)
    env.pop('QT_QPA_PLATFORM', None)
    loaded = ended = peak = None
    start = time.monotonic()
    process = subprocess.Popen([program, path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while time.monotonic() - start < limit and process.poll() is None:
            now = time.monotonic() - start
            text = log_text(home)
            if loaded is None and ('file loaded -' in text or 'has been loaded' in text):
                loaded = now
            # the last line of the end of a load that replaced the board
            if 'NEW DOCUMENT UPDATED' in text:
                ended = now
                loaded = loaded or now
                break
            peak = peak_kb(process.pid) or peak
            time.sleep(POLL)
        peak = peak_kb(process.pid) or peak
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        server.stop()
        shutil.rmtree(home, ignore_errors=True)
    return loaded, ended, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('build')
    parser.add_argument('--pages', default='10000,100000')
    parser.add_argument('--formats', default='sorvel,iwb,notebook,flipchart')
    parser.add_argument('--limit', type=float, default=300.0)
    args = parser.parse_args()
    program = os.path.join(os.path.abspath(args.build), 'lumorateacher')
    for suffix in args.formats.split(','):
        for pages in [int(p) for p in args.pages.split(',')]:
            path = document(os.path.abspath(args.build), suffix, pages)
            loaded, ended, peak = open_once(program, path, args.limit)
            shown = ['never' if v is None else '%.1f s' % v for v in (loaded, ended)]
            print('%-10s %7d pages  loaded %-8s ended %-8s peak %s MB' % (
                suffix, pages, shown[0], shown[1], '?' if peak is None else '%d' % (peak // 1024)), flush=True)


if __name__ == '__main__':
    main()
