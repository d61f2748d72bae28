#!/usr/bin/env python3
"""The program as the teacher meets it, against Xournal++ on the same strokes, the two programs'
runs interleaved round by round so that the load of the machine hits them alike:

    python3 bench/lesson_compare.py [--rounds N] [--keep DIR] [--only open,turn,input,save,shape]
        build/lumorateacher build/bench/bench_lesson

Each program runs under an X server of its own at 1920 x 1080 (Xournal++'s window is set to that
size), started with the lesson on its command line. The X server reports every paint (DAMAGE), so:
- "board painted" is the time from the start until the part of the board watched (inside the first
  page's strokes in both programs) shows what it shows once the program has fallen quiet (nothing
  painted for 2 s while it uses under 5 % of a core); with the CPU time of all its threads, its
  peak resident memory and what stays resident once quiet;
- a page turn is a click on the program's next-page button (moved to beforehand, so no hover counts)
  until the watched part shows the new page as it stays; ten turns per start;
- input to screen is a drag on a page of 10,000 strokes with the pen: from each pointer move sent
  to the first paint after it.
Memory per stroke is what stays resident after the open of 100 x 500 strokes minus what stays after
a start without a file, over the strokes. Two rows have no Xournal++ side: the save of the 100 x 500
lesson by the program's window (bench_lesson BM_SaveInWindow) beside Python's zipfile writing the
same entries (bench/zipfile_compare.py), and a stroke of the shape pen of 100, 300 and 800 px drawn
on the board until its shape is painted (bench_lesson BM_ShapeAtPenUp) beside one 60 Hz frame. The lessons are written by bench_lesson
(BM_WriteLesson) and as .xopp by bench/sorvel_to_xopp.py. Printed: medians, spreads and ratios.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screenwatch  # noqa: E402
import sorvel_to_xopp  # noqa: E402
import zipfile_compare  # noqa: E402

LESSONS = {'100x500': (100, 500), '300x500': (300, 500), '1x40000': (1, 40000), '1x10000': (1, 10000)}
# Where each program's controls are on a 1920 x 1080 screen.
LUMORA_NEXT = (1588, 1032)
LUMORA_PENS = (396, 1032)
XOURNAL_NEXT = (471, 45)
# A stroke drawn on the board, away from the panels of either program.
DRAG_FROM = (700, 450)
DRAG_MOVES = 150
DRAG_STEP = 6
TURNS = 10
# The part of the screen watched for the board: inside the strokes of the first page in both
# programs, clear of their panels, scroll bars and page numbers.
BOARD = (300, 200, 800, 550)
LIMIT = 180
FRAME_MS = 1000.0 / 60
SHAPE_WIDTHS = (100, 300, 800)


def write_lesson(bench, name, folder):
    pages, strokes = LESSONS[name]
    sorvel = os.path.join(folder, name + '.sorvel')
    xopp = os.path.join(folder, name + '.xopp')
    if not os.path.isfile(sorvel):
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen', LESSON_BENCH_FILE=sorvel,
                   LESSON_BENCH_PAGES=str(pages), LESSON_BENCH_STROKES=str(strokes))
        subprocess.run([bench, '--benchmark_filter=BM_WriteLesson'], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.isfile(xopp):
        sorvel_to_xopp.write_xopp(sorvel_to_xopp.read_pages(sorvel), xopp)
    return sorvel, xopp


def xournal_home(home):
    """Xournal++ opens at 800 x 600 unless told otherwise; ours fills the screen."""
    folder = os.path.join(home, 'config', 'xournalpp')
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'settings.xml'), 'w') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<settings>\n'
                '  <property name="mainWndWidth" value="1920"/>\n'
                '  <property name="mainWndHeight" value="1080"/>\n'
                '  <property name="maximized" value="true"/>\n</settings>\n')


class Side:
    def __init__(self, name, command, next_button, pen=None, home=None):
        self.name = name
        self.command = command
        self.next_button = next_button
        self.pen = pen
        self.home = home


def measure_open(side, document, turns=0, drag=False):
    """One start with the document: what it cost until the board was painted, then page turns or
    a drag when asked."""
    program = screenwatch.Program(side.command + ([document] if document else []), side.home)
    program.screen.region = BOARD
    result = {}
    try:
        painted = program.settle(2.0, LIMIT, since=program.start)
        if painted is None:
            return None
        result['painted'] = painted - program.start
        # the CPU of the quiet wait after the last paint is next to nothing by the settle rule
        result['cpu'] = program.cpu()
        result['peak'] = screenwatch.memory_mib(program.pid, 'VmHWM')
        result['stays'] = screenwatch.memory_mib(program.pid, 'VmRSS')
        if turns:
            result['turns'] = page_turns(program, side, turns)
        if drag:
            result['input'] = drag_latencies(program, side)
    finally:
        program.stop()
    return result


def page_turns(program, side, count):
    screen = program.screen
    screen.move(*side.next_button)
    program.settle(1.0, 30)
    times = []
    for _ in range(count):
        screen.drain()
        clicked = time.monotonic()
        screen.button(True)
        screen.button(False)
        shown = program.settle(1.0, 30, since=clicked)
        if shown is not None and shown > clicked:
            times.append(shown - clicked)
    return times


def drag_latencies(program, side):
    screen = program.screen
    if side.pen:
        screen.click(*side.pen)
        program.settle(1.0, 30)
        screen.key('Escape')  # closes the pens' pop-up; the pen stays chosen
        program.settle(1.0, 30)
    x, y = DRAG_FROM
    screen.move(x, y)
    program.settle(0.5, 30)
    screen.button(True)
    program.settle(0.5, 30)
    latencies = []
    for i in range(1, DRAG_MOVES + 1):
        screen.drain()
        sent = time.monotonic()
        screen.move(x + i * DRAG_STEP, y + (i % 9) * 3)
        waited = screen.next_paint(0.5)
        if waited is not None:
            latencies.append(screen.last_paint - sent)
    screen.button(False)
    program.settle(0.5, 30)
    return latencies


def run_bench_lesson(bench, pattern, environment=None):
    """The benchmarks of bench_lesson matching pattern, by name, as Google Benchmark reports them."""
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen', **(environment or {}))
    out = subprocess.run([bench, '--benchmark_filter=' + pattern, '--benchmark_format=json'], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    return {b['name']: b for b in json.loads(out)['benchmarks']}


def measure_save(bench, folder):
    """The window's save of the 100 x 500 lesson, and Python's zipfile writing the same entries, in s."""
    saved = os.path.join(folder, 'saved.sorvel')
    results = run_bench_lesson(bench, 'BM_SaveInWindow', {'LESSON_BENCH_SAVED': saved})
    ours = [b['real_time'] / 1000 for b in results.values() if 'error_occurred' not in b]
    if not ours or not os.path.isfile(saved):
        return None
    result = {'ours': ours[0], 'python': zipfile_compare.write_ms(saved) / 1000}
    os.remove(saved)
    return result


def measure_shapes(bench):
    """A stroke of the shape pen of each width until its shape is painted: p50 and p95 in ms."""
    results = run_bench_lesson(bench, 'BM_ShapeAtPenUp')
    shapes = {}
    for name, b in results.items():
        for width in SHAPE_WIDTHS:
            if '/width:%d/' % width in name and 'error_occurred' not in b:
                shapes[width] = {'p50': b['p50_ms'], 'p95': b['p95_ms'], 'release': b['release_ms']}
    return shapes


def percentile(values, fraction):
    values = sorted(values)
    if not values:
        return None
    return values[min(len(values) - 1, int(fraction * (len(values) - 1) + 0.5))]


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def spread(values):
    values = [v for v in values if v is not None]
    if not values:
        return 'never'
    return '%.3f (min %.3f, max %.3f, n=%d)' % (statistics.median(values), min(values), max(values), len(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('program')
    parser.add_argument('bench_lesson')
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--keep', help='folder for the lessons (default: a temporary one)')
    parser.add_argument('--only', default='open,turn,input,save,shape',
                        help='what to measure: open, turn, input, save, shape')
    parser.add_argument('--lessons', default='100x500,300x500,1x40000')
    parser.add_argument('--json', help='write every measure of every round here')
    args = parser.parse_args()
    if not shutil.which('xournalpp'):
        sys.exit('xournalpp is not installed')
    only = set(args.only.split(','))
    folder = args.keep or tempfile.mkdtemp(prefix='lesson-compare-')
    os.makedirs(folder, exist_ok=True)
    bench = os.path.abspath(args.bench_lesson)
    lessons = [name for name in args.lessons.split(',') if name]
    if 'turn' in only and '100x500' not in lessons:
        lessons.append('100x500')
    if 'input' in only:
        lessons.append('1x10000')
    files = {name: write_lesson(bench, name, folder) for name in lessons}
    sides = [Side('lumora', [os.path.abspath(args.program)], LUMORA_NEXT, LUMORA_PENS),
             Side('xournalpp', ['xournalpp'], XOURNAL_NEXT, None, xournal_home)]

    runs = {}  # (side, lesson) -> list of results
    saves, shapes = [], []
    for round_number in range(args.rounds):
        if 'save' in only:
            saves.append(measure_save(bench, folder))
            print('round %d save %s' % (round_number + 1, json.dumps(saves[-1])), file=sys.stderr)
        if 'shape' in only:
            shapes.append(measure_shapes(bench))
            print('round %d shape %s' % (round_number + 1, json.dumps(shapes[-1])), file=sys.stderr)
        for lesson in ['none'] + lessons:
            if lesson == '1x10000' and 'input' not in only:
                continue
            if lesson not in ('1x10000', 'none') and 'open' not in only and not (
                    lesson == '100x500' and 'turn' in only):
                continue
            for index, side in enumerate(sides):
                document = None if lesson == 'none' else files[lesson][index]
                turns = TURNS if lesson == '100x500' and 'turn' in only else 0
                result = measure_open(side, document, turns, drag=lesson == '1x10000')
                runs.setdefault((side.name, lesson), []).append(result)
                print('round %d %-9s %-8s %s' % (round_number + 1, side.name, lesson,
                                                 json.dumps(result) if result else 'never painted'),
                      file=sys.stderr)
    if args.json:
        with open(args.json, 'w') as f:
            dumped = {'%s %s' % key: value for key, value in runs.items()}
            dumped.update({'saves': saves, 'shapes': shapes})
            json.dump(dumped, f)

    def values(side, lesson, key):
        return [r[key] for r in runs.get((side, lesson), []) if r and r.get(key) is not None]

    def pooled(side, lesson, key):
        return [v for r in runs.get((side, lesson), []) if r for v in r.get(key, [])]

    rows = []
    for lesson in lessons:
        if lesson == '1x10000':
            continue
        for key, label in (('painted', 'board painted, s'), ('peak', 'peak memory, MiB'),
                           ('stays', 'stays resident, MiB'), ('cpu', 'CPU all threads, s')):
            rows.append(('%s %s' % (lesson, label), median(values('lumora', lesson, key)),
                         median(values('xournalpp', lesson, key))))
    strokes = LESSONS['100x500'][0] * LESSONS['100x500'][1]
    if '100x500' in lessons:
        per = []
        for side in ('lumora', 'xournalpp'):
            stays, idle = median(values(side, '100x500', 'stays')), median(values(side, 'none', 'stays'))
            per.append(None if stays is None or idle is None else (stays - idle) * 1024 / strokes)
        rows.append(('memory per stroke, KiB', per[0], per[1]))
    if 'turn' in only:
        rows.append(('page turn, median ms', *(None if not pooled(s, '100x500', 'turns') else
                                               1000 * median(pooled(s, '100x500', 'turns'))
                                               for s in ('lumora', 'xournalpp'))))
    if 'input' in only:
        rows.append(('input to screen p95, ms', *(None if not pooled(s, '1x10000', 'input') else
                                                  1000 * percentile(pooled(s, '1x10000', 'input'), 0.95)
                                                  for s in ('lumora', 'xournalpp'))))
    rows.append(('started without a file: painted, s', median(values('lumora', 'none', 'painted')),
                 median(values('xournalpp', 'none', 'painted'))))
    if 'save' in only:
        rows.append(('save 100x500, s (beside: python zipfile)', median([r['ours'] for r in saves if r]),
                     median([r['python'] for r in saves if r])))
    if 'shape' in only:
        for width in SHAPE_WIDTHS:
            rows.append(('shape %d px at pen-up p95, ms (beside: frame)' % width,
                         median([r[width]['p95'] for r in shapes if width in r]), FRAME_MS))
    print('%-46s %12s %12s %8s' % ('measure', 'lumora', 'xournalpp', 'ratio'))
    for label, ours, theirs in rows:
        ratio = ours / theirs if ours is not None and theirs else None
        print('%-46s %12s %12s %8s' % (label, '-' if ours is None else '%.3f' % ours,
                                        '-' if theirs is None else '%.3f' % theirs,
                                        '-' if ratio is None else '%.2f' % ratio))
    for (side, lesson), results in sorted(runs.items()):
        print('%-9s %-8s painted %s' % (side, lesson, spread(values(side, lesson, 'painted'))), file=sys.stderr)
    if not args.keep:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
