#!/usr/bin/env python3
"""Writes the hand-made native documents of the format tests into this folder (run it here)."""
import zipfile

HEADER = b'MSORVEL0001\x00'


def pages(objects, internal='1'):
    body = ''.join('  <BObject %s/>\n' % ' '.join('%s="%s"' % kv for kv in o) for o in objects)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<sorvel xmlns:sorvel="urn:lumora:sorvel">\n'
            '  <metadata/>\n  <storage internal="%s"/>\n'
            '  <page page="1" pageId="page.e001" pageTitle="" pageGroup="Default"/>\n'
            '  <actions/>\n%s</sorvel>\n' % (internal, body)).encode()


def document(name, xml, entries):
    with open(name, 'wb') as f:
        f.write(HEADER)
        with zipfile.ZipFile(f, 'w', zipfile.ZIP_DEFLATED) as z:
            z.writestr('pages.xml', xml)
            for entry, data in entries:
                info = zipfile.ZipInfo(entry, date_time=(2024, 1, 1, 12, 0, 0))
                info.create_system = 3
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, data)


# Entries that try to leave the media folder, and references to files of the reader's machine
# that the package does not hold.
document('sorvel-entry-escapes-folder.sorvel', pages([
    [('objectType', 'T_IMAGE'), ('objectId', 'evil1'), ('fileSource', '../evil')],
    [('objectType', 'T_IMAGE'), ('objectId', 'evil2'), ('fileSource', '/tmp/evil')],
    [('objectType', 'T_IMAGE'), ('objectId', 'evil3'), ('fileSource', '../../../../../../tmp/evil')],
    [('objectType', 'T_IMAGE'), ('objectId', 'outside1'), ('fileSource', '/etc/hostname')],
    [('objectType', 'T_IMAGE'), ('objectId', 'outside2'), ('hyperlink', 'file:///etc/hostname')],
]), [('../evil', b'escaped to the parent'), ('/tmp/evil', b'escaped to an absolute path')])
