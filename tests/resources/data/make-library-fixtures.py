#!/usr/bin/env python3
"""Writes the hostile clip-art archives of the library tests into this folder (run it here). Each
holds a proper top folder "Clipart" and one entry that must keep the archive from being installed."""
import zipfile


def entry(z, name, data=b'', mode=0o100644):
    info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 12, 0, 0))
    info.create_system = 3
    info.external_attr = mode << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    z.writestr(info, data)


def archive(name, hostile):
    with zipfile.ZipFile(name, 'w') as z:
        entry(z, 'Clipart/Animals/cat.png', b'cat')
        entry(z, *hostile)


archive('library-entry-climbs-out.zip', ('Clipart/../../lumora-library-escaped.txt', b'escaped'))
archive('library-entry-absolute.zip', ('/tmp/lumora-library-absolute.txt', b'absolute'))
archive('library-entry-link.zip', ('Clipart/Animals/passwords', b'/etc/passwd', 0o120777))
archive('library-entry-replaces-archive.zip', ('library_2.0.zip', b'not the archive'))
