#!/usr/bin/env python3
"""Writes the hand-made archives of the zip tests into this folder (run it here)."""
import struct
import zipfile
import zlib


def entry(z, name, data=b'', mode=0o100644):
    info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 12, 0, 0))
    info.create_system = 3
    info.external_attr = mode << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    z.writestr(info, data)


def archive(name, entries):
    with zipfile.ZipFile(name, 'w') as z:
        for e in entries:
            entry(z, *e)


LINK = 0o120777
DIR = 0o40755

archive('zip-entry-escapes-folder.zip', [
    ('../lumora-evil-parent.txt', b'parent'),
    ('../../lumora-evil-grandparent.txt', b'grandparent')])
archive('zip-entry-absolute-path.zip', [('/tmp/lumora-evil-absolute.txt', b'absolute')])
archive('zip-entry-dotdot-inside-path.zip', [
    ('safe.txt', b'safe'),
    ('sub/../../lumora-evil-inner.txt', b'inner')])
archive('zip-link-escapes-folder.zip', [
    ('up', b'../..', LINK),
    ('up/lumora-evil-link.txt', b'through link')])
archive('zip-link-absolute-target.zip', [
    ('abs', b'/tmp', LINK),
    ('abs/lumora-evil-abs.txt', b'through absolute link')])
archive('zip-file-through-link.zip', [
    ('sub/', b'', DIR),
    ('here', b'sub', LINK),
    ('here/lumora-through.txt', b'through a link inside')])

# One entry whose CRC does not match its data.
with zipfile.ZipFile('zip-entry-bad-crc.zip', 'w') as z:
    entry(z, 'page.xml', b'<page/>' * 100)
data = bytearray(open('zip-entry-bad-crc.zip', 'rb').read())
good = struct.pack('<I', zlib.crc32(b'<page/>' * 100))
bad = struct.pack('<I', zlib.crc32(b'<page/>' * 100) ^ 0xdeadbeef)
data = data.replace(good, bad)
open('zip-entry-bad-crc.zip', 'wb').write(bytes(data))
