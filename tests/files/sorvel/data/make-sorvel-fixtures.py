#!/usr/bin/env python3
"""Writes the hand-made native documents of the format tests into this folder (run it here)."""
import base64
import binascii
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


def page_with(attributes):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<sorvel>\n  <storage internal="1"/>\n'
            '  <page page="1" pageId="page.f001" pageGroup="Default" %s/>\n</sorvel>\n'
            % ' '.join('%s="%s"' % kv for kv in attributes)).encode()


def colour_of_spec(spec):
    """A QColor as its stream holds it: the colour model, then alpha, red, green, blue and pad."""
    return struct.pack('>bHHHHH', spec, 0xffff, 0x1234, 0x5678, 0x9abc, 0)


def b64(data):
    return binascii.b2a_base64(data, newline=False).decode()


# Found by the fuzzer: page backgrounds whose colour names a colour model 127, which Qt's stream
# operator took as one of its models (undefined behaviour); alone and as a gradient's stop.
document('fuzz-sorvel-background-colour-model-127.sorvel',
         page_with([('backgroundColor', b64(colour_of_spec(127)))]), [])
# A linear gradient (type 0, four coordinates) of two stops, the second of model 127.
gradient = (struct.pack('>i4di', 0, 0.0, 0.0, 100.0, 100.0, 2) + struct.pack('>d', 0.0) + colour_of_spec(1) +
            struct.pack('>d', 1.0) + colour_of_spec(127))
document('fuzz-sorvel-gradient-stop-colour-model-127.sorvel',
         page_with([('backgroundGradient', b64(gradient))]), [])

# Found by the fuzzer: a text in a group whose pen's brush has style 108, which Qt's stream operator
# took as a brush style (undefined behaviour wherever the style was read).
document('fuzz-sorvel-pen-brush-style-108.sorvel', b'<?xml version="1.0" encoding="CP949"?>\n<sorvel x="uora:orvel">  a atejips="1"/>\n    <page backeHeigh="480"/>\n       <BObject Sd="ce9069" Sub0_pen="AFEAP/AAAAAAjipsAf//AAAAAAAAA/8AAAAAAAAAAAAAAAAAAAAAAAutf16platformeAAAD/wAjipsAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAP/AAAAAAAABsfntAAAAAAAAAAAAAAAAAAAAAAAAAA" ink="" objectType="T_GROUP" _hei\x00\x00_hyperlink="" Sub0_objectId="t1" ever="0" objectId="3d7da7" be="0" Sub0_objectType="T_TEXT" Sub0_replicte="0" >n\x00\x00\x00\x00\x00\x00\x01\x00\x00\x03', [])
