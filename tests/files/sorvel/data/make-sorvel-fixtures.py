#!/usr/bin/env python3
"""Writes the hand-made native documents of the format tests into this folder (run it here)."""
import base64
import struct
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
            for entry, data in [('pages.xml', xml)] + entries:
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
    [('objectType', 'T_IMAGE'), ('objectId', 'dots'), ('fileSource', '/tmp/..')],
]), [('../evil', b'escaped to the parent'), ('/tmp/evil', b'escaped to an absolute path')])


def bytes_to_key(password):
    """Key and iv as EVP_BytesToKey gives them (MD5, one round, the program's 8 salt bytes) from
    the first n bytes of the password's UTF-16LE text, n being its length."""
    import hashlib
    data = password.encode('utf-16-le')[:len(password)]
    salt, derived, block = b'5f0e92c4', b'', b''
    while len(derived) < 48:
        block = hashlib.md5(block + data + salt).digest()
        derived += block
    return derived[:32], derived[32:48]


def encrypted_document(name, password, xml):
    import io
    import subprocess
    key, iv = bytes_to_key(password)

    def aes(data):
        return subprocess.run(['openssl', 'enc', '-aes-256-cbc', '-nosalt', '-K', key.hex(),
                               '-iv', iv.hex()], input=data, stdout=subprocess.PIPE, check=True).stdout

    package = io.BytesIO()
    with zipfile.ZipFile(package, 'w', zipfile.ZIP_DEFLATED) as z:
        info = zipfile.ZipInfo('pages.xml', date_time=(2024, 1, 1, 12, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, xml)
    check = aes(b'LumoraSorvel001')
    with open(name, 'wb') as f:
        f.write(b'MSORVEL0001\x01' + bytes([len(check)]) + check + aes(package.getvalue()))


# A protected document (password "pw") for the test that runs without a usable cipher.
encrypted_document('sorvel-encrypted-pw.sorvel', 'pw', pages([
    [('objectType', 'T_IMAGE'), ('objectId', 'locked1'), ('fileSource', 'nothing.png')]]))


# Found by the fuzzer: a stroke in a group whose path lies beyond the int range, which the stroke's
# pen cache turned into a rectangle of ints (float-to-int overflow).
document('fuzz-sorvel-stroke-beyond-int-range.sorvel', b'<?xml version="1.0" ?>\n<vel xrvel="rs"><page /><BObject Sub1_objectId="7d" pk="" objectType="T_GROUP" ty="1" objectId="4" Sub1_objectType="T_PEN_PEN" Sub1_path="AAAABAAAAABAFAAAAAAAAEUAAAAAAAAAAAAAAUAggAAAAAAAQCWAAAAAAAAAAAABQDYQAAAAAABANDAAAAAAAAAAAAFARAAAAAAAAjipsAAAAAAAAAAAAAAAAAA="/>\n ', [])

# Found by the fuzzer: a group whose pen stream announces a count far beyond its bytes, which the
# document model's pen reading once passed on to Qt's stream operators (they allocate what the
# count says).
document('fuzz-sorvel-pen-count-beyond-data.sorvel', b'<l xm="">  <page><BObject objectType="T_GROUP" pen="AFEAP/AAAAAAAAABAAAAAAAAAAAAAAAAAAAAAAAAAHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHkeisHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHAAAA" b0_="1" objectId="0"/>', [])


def qstring(text):
    data = text.encode('utf-16-be')
    return struct.pack('>I', len(data)) + data


def qcolor(spec, red, green, blue):
    return struct.pack('>bHHHHH', spec, 0xffff, red * 0x101, green * 0x101, blue * 0x101, 0)


def rect(left, top, right, bottom):
    return base64.b64encode(struct.pack('>dddd', left, top, right, bottom)).decode()


# Found by the fuzzer: a table and its cell stored far beyond the int range, which the table turned
# into a rectangle of ints (float-to-int overflow); both refuse the rectangles.
cell = 'objectId: c1\ngeometry: %s\n' % rect(-1.9e230, 0, 100, 30)
document('fuzz-sorvel-table-beyond-int-range.sorvel', pages([
    [('objectType', 'T_TABLE'), ('objectId', 't1'), ('geometry', rect(4.5e41, 0, 4.5e41 + 100, 30)),
     ('content', base64.b64encode(struct.pack('>i', 1) + qstring(cell)).decode())]]), [])

# Found by the fuzzer: a chart whose sector colour has a spec byte no colour has, which the stream's
# colour reader took as it came (a colour of no kind); the chart keeps what it read before it.
chart = (qcolor(1, 128, 128, 128) + struct.pack('>d', 0.7) + qstring('Chart') +
         struct.pack('>I', 2) + qstring('a') + qstring('b') + struct.pack('>i', 0) +
         struct.pack('>Idd', 2, 1.0, 2.0) + struct.pack('>I', 2) + qcolor(1, 232, 0, 0) +
         qcolor(0x52, 32, 108, 176) + b'\x00\x00' + struct.pack('>I', 0))
document('fuzz-sorvel-chart-colour-of-no-kind.sorvel', pages([
    [('objectType', 'T_CHART'), ('objectId', 'c1'), ('geometry', rect(0, 0, 333, 259)),
     ('content', base64.b64encode(chart).decode())]]), [])
