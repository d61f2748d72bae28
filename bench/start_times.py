#!/usr/bin/env python3
"""Times from a program's start to its windows, each start under an X server of its own, the
programs interleaved round by round so that the load of the machine hits them alike:

    python3 bench/start_times.py [--rounds N] [--file DOC.sorvel] [--xopp DOC.xopp] build/lumorateacher

For every start the times until the first visible window of the process and until the window whose
title names the program's main window (or the opened file) are polled through Xlib every 5 ms; when
that window shows, the CPU time of all the process's threads and its peak resident memory so far
are read from /proc. Printed: the median and the spread of each over the rounds. Xournal++ and OpenBoard are run only
when installed. With --xopp, Xournal++ also starts with that file, and its load is the start with
the file minus the start without. With --file the program also starts with that document.
"""
import argparse
import ctypes
import ctypes.util
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

POLL = 0.005
LIMIT = 60.0


def free_display():
    for n in range(140, 400):
        if not os.path.exists('/tmp/.X11-unix/X%d' % n) and not os.path.exists('/tmp/.X%d-lock' % n):
            return n
    raise RuntimeError('no free display number')


class Windows:
    """The X server's viewable windows, asked through Xlib on one connection: polling through a
    new xdotool process per check costs more than the time being measured on a loaded machine."""

    def __init__(self, display):
        x = ctypes.CDLL(ctypes.util.find_library('X11'))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                         ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_void_p)]
        # A window that goes while the tree is walked makes Xlib's default handler end this
        # script; such a window is simply not counted.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._ignore_errors = handler_type(lambda display, event: 0)
        x.XSetErrorHandler.argtypes = [handler_type]
        x.XSetErrorHandler(self._ignore_errors)
        self.x = x
        self.dpy = None
        deadline = time.monotonic() + 20
        while not self.dpy:
            self.dpy = x.XOpenDisplay(display.encode())
            if not self.dpy:
                if time.monotonic() > deadline:
                    raise RuntimeError('cannot open display ' + display)
                time.sleep(0.02)
        self.root = x.XDefaultRootWindow(self.dpy)
        self.pid_atom = x.XInternAtom(self.dpy, b'_NET_WM_PID', 0)
        self.name_atom = x.XInternAtom(self.dpy, b'_NET_WM_NAME', 0)

    def close(self):
        self.x.XCloseDisplay(ctypes.c_void_p(self.dpy))

    def _children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.x.XQueryTree(self.dpy, window, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return []
        result = [children[i] for i in range(count.value)]
        if children:
            self.x.XFree(children)
        return result

    def _viewable(self, window):
        attributes = (ctypes.c_char * 256)()  # XWindowAttributes; map_state is at offset 92 on 64-bit
        if not self.x.XGetWindowAttributes(self.dpy, window, attributes):
            return False
        return ctypes.c_int.from_buffer(attributes, 92).value == 2  # IsViewable

    def _property(self, window, atom):
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        if self.x.XGetWindowProperty(self.dpy, window, atom, 0, 1024, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                                     ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0:
            return None
        if not data.value:
            return None
        try:
            if fmt.value == 32:
                return ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if count.value else None
            return ctypes.string_at(data, count.value)
        finally:
            self.x.XFree(data)

    def viewable(self):
        """(pid, title) of every viewable window, the whole tree walked."""
        found = []
        pending = [self.root]
        while pending:
            window = pending.pop()
            children = self._children(window)
            pending.extend(children)
            if window == self.root or not self._viewable(window):
                continue
            pid = self._property(window, self.pid_atom)
            title = self._property(window, self.name_atom) or b''
            name = ctypes.c_char_p()
            if self.x.XFetchName(self.dpy, window, ctypes.byref(name)) and name.value:
                title = title or name.value
                self.x.XFree(name)
            found.append((pid, title.decode('utf-8', 'replace')))
        return found


class Server:
    def __init__(self):
        self.number = free_display()
        self.display = ':%d' % self.number
        self.process = subprocess.Popen(['Xvfb', self.display, '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.exists('/tmp/.X11-unix/X%d' % self.number):
            if time.monotonic() > deadline:
                raise RuntimeError('Xvfb did not start')
            time.sleep(0.01)
        time.sleep(0.2)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def log_text(home):
    """The program's log files under that home folder, as one text."""
    text = ''
    for name in glob.glob(os.path.join(home, '**', 'iwb-current*.log'), recursive=True):
        try:
            with open(name, errors='replace') as log:
                text += log.read()
        except OSError:
            pass
    return text


def process_usage(pid):
    """(CPU seconds of all threads, peak resident MiB) of a running process; None each when gone."""
    cpu = peak = None
    try:
        with open('/proc/%d/stat' % pid) as stat:
            fields = stat.read().rsplit(')', 1)[1].split()
        # utime and stime are fields 14 and 15 of the line, counted from the pid.
        cpu = (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')
        with open('/proc/%d/status' % pid) as status:
            for line in status:
                if line.startswith('VmHWM:'):
                    peak = int(line.split()[1]) / 1024.0
    except (OSError, IndexError, ValueError):
        pass
    return cpu, peak


def run_once(command, title, environment):
    """Seconds until a first visible window and until the window named title, and the CPU seconds and
    peak MiB at that window; None when never."""
    server = Server()
    home = tempfile.mkdtemp(prefix='starttimes-')
    env = dict(os.environ, DISPLAY=server.display, HOME=home, XDG_CONFIG_HOME=home + '/config',
               XDG_DATA_HOME=home + '/data', XDG_CACHE_HOME=home + '/cache', TMPDIR=home,
               oxalDocumentLocation=home)
    env.pop('QT_QPA_PLATFORM', None)
    env.update(environment)
    first = named = cpu = peak = None
    windows = Windows(server.display)
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while time.monotonic() - start < LIMIT and process.poll() is None:
            now = time.monotonic() - start
            shown = windows.viewable()
            if first is None and any(pid == process.pid for pid, _ in shown):
                first = now
            if any(title in name for _, name in shown):
                named = now
                cpu, peak = process_usage(process.pid)
                if first is None:
                    first = now
                break
            time.sleep(POLL)
    finally:
        windows.close()
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        server.stop()
        shutil.rmtree(home, ignore_errors=True)
    return first, named, cpu, peak


def summary(values, unit='s', digits=3):
    values = [v for v in values if v is not None]
    if not values:
        return 'never'
    form = '%%.%df' % digits
    return (form + ' %s (min ' + form + ', max ' + form + ', n=%d)') % (
        statistics.median(values), unit, min(values), max(values), len(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('program')
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--file', help='a native document the program also opens')
    parser.add_argument('--xopp', help='an Xournal++ document it also opens')
    args = parser.parse_args()

    ours = os.path.abspath(args.program)
    cases = [('lumora', [ours], 'Untitled.sorvel', {})]
    if args.file:
        cases.append(('lumora+file', [ours, os.path.abspath(args.file)], os.path.basename(args.file), {}))
    if shutil.which('xournalpp'):
        cases.append(('xournalpp', ['xournalpp'], 'Xournal', {}))
        if args.xopp:
            cases.append(('xournalpp+file', ['xournalpp', os.path.abspath(args.xopp)],
                          os.path.basename(args.xopp), {}))
    openboard = shutil.which('openboard') or shutil.which('OpenBoard')
    if openboard:
        cases.append(('openboard', [openboard], 'OpenBoard', {}))

    firsts = {name: [] for name, *_ in cases}
    nameds = {name: [] for name, *_ in cases}
    cpus = {name: [] for name, *_ in cases}
    peaks = {name: [] for name, *_ in cases}
    for round_number in range(args.rounds):
        for name, command, title, environment in cases:
            first, named, cpu, peak = run_once(command, title, environment)
            firsts[name].append(first)
            nameds[name].append(named)
            cpus[name].append(cpu)
            peaks[name].append(peak)
            print('round %d %-15s first window %s, main window %s' % (
                round_number + 1, name, 'never' if first is None else '%.3f' % first,
                'never' if named is None else '%.3f' % named), file=sys.stderr)
    for name, *_ in cases:
        print('%-15s first window %s' % (name, summary(firsts[name])))
        print('%-15s main window  %s' % (name, summary(nameds[name])))
        print('%-15s CPU, all threads, at the main window %s' % (name, summary(cpus[name])))
        print('%-15s peak memory at the main window %s' % (name, summary(peaks[name], 'MiB', 0)))
    if args.xopp and shutil.which('xournalpp'):
        with_file = [v for v in nameds['xournalpp+file'] if v is not None]
        without = [v for v in nameds['xournalpp'] if v is not None]
        if with_file and without:
            print('xournalpp load (with file minus without): %.3f s' %
                  (statistics.median(with_file) - statistics.median(without)))


if __name__ == '__main__':
    main()
