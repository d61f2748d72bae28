"""What a program under test shows and costs, seen from outside: an X server of its own whose drawing
is reported through the DAMAGE extension (so the time of every paint is known to the millisecond)
and whose screen lies in a file (Xvfb -fbdir), so that what a paint left in a part of the screen is
known too; input sent through XTEST; the process's CPU time (all threads) and memory read from
/proc. Used by bench/lesson_compare.py.
"""
import ctypes
import ctypes.util
import mmap
import os
import select
import struct
import shutil
import subprocess
import tempfile
import time
import zlib

import start_times

_x = ctypes.CDLL(ctypes.util.find_library('X11'))
_damage = ctypes.CDLL(ctypes.util.find_library('Xdamage'))
_test = ctypes.CDLL(ctypes.util.find_library('Xtst'))
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XPending.argtypes = [ctypes.c_void_p]
_x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x.XStringToKeysym.restype = ctypes.c_ulong
_x.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x.XKeysymToKeycode.restype = ctypes.c_ubyte
_x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
_damage.XDamageCreate.restype = ctypes.c_ulong
_damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
_test.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
_test.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_test.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

RAW_RECTANGLES = 0
TICK = os.sysconf('SC_CLK_TCK')


class Screen:
    """An Xvfb of 1920 x 1080 and one connection that hears every paint on it."""

    def __init__(self):
        self.number = start_times.free_display()
        self.display = ':%d' % self.number
        self.folder = tempfile.mkdtemp(prefix='screenwatch-')
        self.server = subprocess.Popen(['Xvfb', self.display, '-screen', '0', '1920x1080x24', '-nolisten', 'tcp',
                                        '-fbdir', self.folder],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        self.dpy = None
        while not self.dpy:
            if os.path.exists('/tmp/.X11-unix/X%d' % self.number):
                self.dpy = _x.XOpenDisplay(self.display.encode())
            if not self.dpy:
                if time.monotonic() > deadline or self.server.poll() is not None:
                    raise RuntimeError('cannot open display ' + self.display)
                time.sleep(0.02)
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not _damage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base), ctypes.byref(error_base)):
            raise RuntimeError('the X server has no DAMAGE extension')
        self.root = _x.XDefaultRootWindow(self.dpy)
        _damage.XDamageCreate(self.dpy, self.root, RAW_RECTANGLES)
        _x.XSync(self.dpy, 0)
        self.fd = _x.XConnectionNumber(self.dpy)
        self._event = (ctypes.c_char * 192)()
        self.last_paint = None
        self.paints = 0
        with open(os.path.join(self.folder, 'Xvfb_screen0'), 'rb') as f:
            self.frame = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
        # an XWD file: a header of big-endian words, the colour map, then the pixels
        header_size, = struct.unpack_from('>I', self.frame, 0)
        self.stride, = struct.unpack_from('>I', self.frame, 48)
        colours, = struct.unpack_from('>I', self.frame, 76)
        self.pixels = header_size + colours * 12
        self.region = (0, 0, 1920, 1080)

    def look(self):
        """A checksum of what the screen shows in the region (x, y, width, height)."""
        x, y, width, height = self.region
        crc = 0
        for row in range(y, y + height):
            start = self.pixels + row * self.stride + x * 4
            crc = zlib.crc32(self.frame[start:start + width * 4], crc)
        return crc

    def close(self):
        self.frame.close()
        _x.XCloseDisplay(self.dpy)
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def drain(self, timeout=0.0):
        """Reads the paints reported so far, waiting up to timeout for the first; the time of the
        last one read (monotonic seconds) is kept. Returns how many were read."""
        count = 0
        deadline = time.monotonic() + timeout
        while True:
            while _x.XPending(self.dpy):
                _x.XNextEvent(self.dpy, self._event)
                self.last_paint = time.monotonic()
                self.paints += 1
                count += 1
            left = deadline - time.monotonic()
            if count or left <= 0:
                return count
            select.select([self.fd], [], [], left)

    def next_paint(self, timeout):
        """Seconds until the next paint, None when none comes within timeout."""
        start = time.monotonic()
        return self.last_paint - start if self.drain(timeout) else None

    def move(self, x, y):
        _test.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        _x.XFlush(self.dpy)

    def button(self, pressed, number=1):
        _test.XTestFakeButtonEvent(self.dpy, number, 1 if pressed else 0, 0)
        _x.XFlush(self.dpy)

    def click(self, x, y):
        self.move(x, y)
        self.button(True)
        self.button(False)

    def key(self, name):
        code = _x.XKeysymToKeycode(self.dpy, _x.XStringToKeysym(name.encode()))
        _test.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        _test.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        _x.XFlush(self.dpy)


def cpu_seconds(pid):
    """User and system time of all the process's threads."""
    try:
        with open('/proc/%d/stat' % pid) as f:
            fields = f.read().rsplit(')', 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICK
    except (OSError, IndexError, ValueError):
        return None


def memory_mib(pid, key):
    """A line of /proc/PID/status in MiB ("VmHWM" the peak resident size, "VmRSS" the resident size)."""
    try:
        with open('/proc/%d/status' % pid) as f:
            for line in f:
                if line.startswith(key + ':'):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


class Program:
    """A program started on a screen of its own, in a home folder of its own."""

    def __init__(self, command, prepare_home=None):
        self.screen = Screen()
        self.home = tempfile.mkdtemp(prefix='lessoncompare-')
        if prepare_home:
            prepare_home(self.home)
        env = dict(os.environ, DISPLAY=self.screen.display, HOME=self.home, XDG_CONFIG_HOME=self.home + '/config',
                   XDG_DATA_HOME=self.home + '/data', XDG_CACHE_HOME=self.home + '/cache', TMPDIR=self.home,
                   oxalDocumentLocation=self.home)
        env.pop('QT_QPA_PLATFORM', None)
        self.start = time.monotonic()
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pid = self.process.pid
        # the pointer waits at the screen's edge, away from what is measured
        self.screen.move(1910, 300)

    def cpu(self):
        return cpu_seconds(self.pid)

    def settle(self, quiet, limit, busy=0.05, since=None):
        """Waits until nothing was painted for quiet seconds while the process used under busy of
        that in CPU. Returns the moment (monotonic seconds) since which the screen's region shows
        what it shows now: the paint that left it so, or since (default: now) when no paint changed
        it. None when the program did not fall quiet within limit seconds."""
        screen = self.screen
        screen.drain()
        looks = [(since or time.monotonic(), screen.look())]
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline and self.process.poll() is None:
            before = self.cpu()
            if screen.drain(quiet):
                looks.append((screen.last_paint, screen.look()))
                continue
            used = (self.cpu() or 0) - (before or 0)
            if used > busy * quiet:
                continue
            shown = looks[-1][1]
            settled = looks[-1][0]
            for moment, look in reversed(looks):
                if look != shown:
                    break
                settled = moment
            return settled
        return None

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.screen.close()
        shutil.rmtree(self.home, ignore_errors=True)
