# Writes small SMART Notebook and IWB packages the way another program lays them out, one kind of
# content per file, for the round-trip tests.
#
# usage: write-roundtrip-fixtures.py FORMAT KIND OUTPUT    (FORMAT: notebook or iwb)
import base64, struct, sys, zipfile, zlib


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    rows = b''.join(b'\0' + bytes(rgb) * width for _ in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def data_png(width, height, rgb):
    return 'data:image/png;base64,' + base64.b64encode(png(width, height, rgb)).decode('ascii')


RED, GREEN, BLUE = (220, 30, 30), (30, 160, 60), (30, 60, 220)

# --- SMART Notebook ---------------------------------------------------------------------------

SMART_TEXT = ('<text transform="translate(%(x)s,%(y)s)" editwidth="%(w)s" editheight="%(h)s" '
              'forcewidth="0" textdirection="0"%(extra)s>%(spans)s</text>')


def smart_paragraph(lines, top=0, size=20, family='DejaVu Sans', fill='#202020', justification='left'):
    # one tspan per paragraph, one positioned tspan per line of it
    out = '<tspan justification="%s" bullet="0">' % justification
    for i, line in enumerate(lines):
        out += ('<tspan x="1" y="%d" textLength="%d" font-family="%s" font-size="%d" fill="%s">%s</tspan>'
                % (top + size * (i + 1), 10 * len(line), family, size, fill, line))
    return out + '</tspan>'


def smart_text(x, y, w, h, paragraphs, extra='', size=20):
    spans, top = '', 0
    for lines in paragraphs:
        spans += smart_paragraph(lines, top, size)
        top += size * len(lines)
    return SMART_TEXT % dict(x=x, y=y, w=w, h=h, spans=spans, extra=extra)


def smart_kind(kind):
    # the foreground of page 0, a second page (for links), and the package's extra entries
    extra = {}
    second = '<rect x="10" y="10" width="50" height="50" fill="#cccccc" stroke="#000000" stroke-width="1"/>'
    page_attrs = ''
    if kind == 'paragraphs':
        fg = smart_text(100, 150, 320, 70, [['First paragraph'], ['Second paragraph']])
        fg += smart_text(100, 300, 200, 50, [['One paragraph that wraps', 'on two lines']])
    elif kind == 'placed-text':
        fg = ('<text x="100" y="150" editwidth="300" editheight="30" forcewidth="0" textdirection="0">'
              '<tspan justification="left" bullet="0"><tspan font-family="DejaVu Sans" font-size="20" '
              'fill="#202020">Placed by x and y</tspan></tspan></text>')
    elif kind == 'table':
        cells = ''
        for row in range(2):
            for column in range(2):
                x, y = 100 + column * 120, 100 + row * 40
                cells += ('<svg class="cell" st_cellshow="%d" x="%d" y="%d" width="120" height="40">'
                          '<st_cellset st_cellfill="%s" fill="#000000" st_id="%d"/>%s</svg>'
                          % (0 if (row, column) == (1, 1) else 1, x, y,
                             '#ffee88' if column == 0 else 'none', 1 + row * 2 + column,
                             smart_text(x + 4, y + 4, 110, 30, [['Cell %d %d' % (row, column)]], size=16)))
        fg = ('<g class="table"><st_tableset stroke="#303030" stroke-width="2" stroke-linecap="butt" '
              'fill="#000000" st_id="0"/>%s</g>' % cells)
    elif kind == 'group':
        fg = ('<g class="group" locked="30" shortcut="http://example.org/group">'
              '<rect x="50" y="60" width="120" height="80" fill="#00aa00" stroke="#000000" stroke-width="2"/>'
              '<ellipse cx="300" cy="200" rx="50" ry="30" fill="none" stroke="#0000ff" stroke-width="3"/>'
              '</g>')
    elif kind == 'group-of-inks':
        # what a copy of a group member must keep: a line's ends and a fancy pen's inks
        fg = ('<g class="group">'
              '<line x1="50" y1="50" x2="250" y2="120" stroke="#000000" stroke-width="3" '
              'marker-end="url(#ArrowEnd)"/>'
              '<g class="fancypen" pentype="2" stroke="none" stroke-width="10" '
              'points="20,200 80,230 140,200 200,230">'
              '<g class="penink" order="0" inkstyle="1"><polyline stroke="#00aa00" stroke-width="4"/></g>'
              '</g></g>')
    elif kind == 'pictures':
        fg = ('<image x="20" y="30" width="40" height="20" xlink:href="images/a/photo.png"/>'
              '<image x="200" y="30" width="30" height="30" xlink:href="images/b/photo.png"/>')
        extra['images/a/photo.png'] = png(40, 20, RED)
        extra['images/b/photo.png'] = png(30, 30, BLUE)
    elif kind == 'pens':
        fg = ('<polyline points="10,10 60,40 110,10 160,40" stroke="#dd0000" stroke-width="4" '
              'stroke-linecap="round" stroke-linejoin="round" fill="none"/>'
              '<polyline points="10,100 60,140 110,100" stroke="#0000dd" stroke-width="6" stroke-opacity="0.5" '
              'stroke-dasharray="12,6" fill="none"/>'
              '<g class="fancypen" pentype="2" stroke="none" stroke-width="10" '
              'points="20,200 80,230 140,200 200,230">'
              '<g class="penink" order="0" inkstyle="1"><polyline stroke="#00aa00" stroke-width="4"/></g>'
              '<g class="penink" order="1" inkstyle="2" tiled_size="8"><g class="imageink" anno_num="0">'
              '<image xlink:href="%s" x="0" y="0" width="8" height="8"/></g></g>'
              '</g>' % data_png(8, 8, RED))
    elif kind == 'arrow':
        fg = ('<line x1="50" y1="50" x2="250" y2="120" stroke="#000000" stroke-width="3" '
              'marker-end="url(#ArrowEnd)"/>'
              '<polyline points="50,200 250,200" stroke="#aa0000" stroke-width="2" '
              'marker-start="url(#Circle)" marker-end="url(#ArrowEnd)" fill="none"/>')
    elif kind == 'rotated':
        fg = ('<rect x="100" y="100" width="120" height="60" transform="rotate(30,160,130)" '
              'fill="#ffcc00" stroke="#000000" stroke-width="4"/>'
              '<ellipse cx="400" cy="300" rx="60" ry="30" transform="rotate(45,400,300)" '
              'fill="none" stroke="#0000ff" stroke-width="4"/>')
    elif kind == 'shade':
        page_attrs = ' shadetype="14" shadeleft="10" shadetop="20" shaderight="210" shadebottom="320"'
        fg = '<rect x="50" y="60" width="120" height="80" fill="#00aa00" stroke="#000000" stroke-width="2"/>'
    elif kind == 'page-link':
        fg = ('<rect x="50" y="60" width="120" height="80" fill="#00aa00" stroke="#000000" stroke-width="2" '
              'shortcut="page://page1.svg"/>')
    elif kind == 'web-link':
        fg = ('<rect x="50" y="60" width="120" height="80" fill="#00aa00" stroke="#000000" stroke-width="2" '
              'shortcut="http://example.org/lesson?part=2"/>')
    elif kind == 'sound':
        fg = ('<rect x="50" y="60" width="120" height="80" fill="#00aa00" stroke="#000000" stroke-width="2" '
              'soundtoken="sounds/bell.wav"/>')
        extra['sounds/bell.wav'] = b'RIFF\x24\x00\x00\x00WAVEfmt ' + bytes(16) + b'data\x00\x00\x00\x00'
    elif kind == 'attachment':
        fg = ('<rect x="50" y="60" width="120" height="80" fill="#00aa00" stroke="#000000" stroke-width="2" '
              'shortcut="file://attachments/notes.txt"/>'
              '<flash x="300" y="100" xlink:href="attachments/worksheet.pdf"/>')
        extra['attachments/notes.txt'] = b'Notes for the lesson\n'
        extra['attachments/worksheet.pdf'] = b'%PDF-1.4\n% a worksheet\n'
    else:
        sys.exit('unknown kind ' + kind)

    def page(id_, title, content, attrs=''):
        return ('<?xml version="1.0" encoding="UTF-8"?>'
                '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="1024" height="768" xml:id="%s"%s><title>%s</title>'
                '<rect x="0" y="0" width="100%%" height="100%%" fill="#ffffff"/>'
                '<g class="foreground">%s</g></svg>' % (id_, attrs, title, content))

    files = {'page0.svg': page('page-one', 'First', fg, page_attrs),
             'page1.svg': page('page-two', 'Second', second)}
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>'
                '<manifest xmlns="http://www.imsglobal.org/xsd/imscp_v1p1" '
                'xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_v1p3" identifier="fixture" version="2006-01">'
                '<metadata/><organizations><organization id="pagegroups">'
                '<item identifier="group0" identifierref="group0_pages"><title>Lesson</title></item>'
                '</organization></organizations><resources>'
                '<resource identifier="group0_pages" href="page0.svg" type="webcontent" adlcp:scormType="asset">'
                '<file href="page0.svg"/><file href="page1.svg"/></resource>'
                '<resource identifier="pages" href="page0.svg" type="webcontent" adlcp:scormType="asset">'
                '<file href="page0.svg"/><file href="page1.svg"/></resource>'
                '</resources></manifest>')
    files['imsmanifest.xml'] = manifest
    files['settings.xml'] = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><AutoExport time="Off" type="None"/>'
    files.update(extra)
    return files


# --- IWB ----------------------------------------------------------------------------------------

def iwb_kind(kind):
    extra = {}
    elements = ''
    if kind == 'paragraphs':
        body = ('<svg:textarea id="t1" x="40" y="60" width="300" height="80" font-family="DejaVu Sans" '
                'font-size="20" fill="#202020">First paragraph<svg:tbreak/>Second paragraph</svg:textarea>')
    elif kind == 'placed-text':
        body = ('<svg:text id="t1" x="100" y="150" font-family="DejaVu Sans" font-size="24" '
                'fill="#333333">Placed by x and y</svg:text>')
    elif kind == 'group':
        body = ('<svg:g id="g1" transform="translate(30,40)" stroke="#000000" stroke-width="2">'
                '<svg:rect id="r1" x="50" y="60" width="120" height="80" fill="#00aa00"/>'
                '<svg:ellipse id="e1" cx="300" cy="200" rx="50" ry="30" fill="none" stroke="#0000ff"/>'
                '<svg:text id="t1" x="10" y="20" font-size="18" fill="#000000">In the group</svg:text>'
                '</svg:g>')
    elif kind == 'pictures':
        body = ('<svg:image id="i1" x="20" y="30" width="40" height="20" xlink:href="a/photo.png"/>'
                '<svg:image id="i2" x="200" y="30" width="30" height="30" xlink:href="b/photo.png"/>')
        elements = '<iwb:link ref="i1" file="internal"/><iwb:link ref="i2" file="internal"/>'
        extra['a/photo.png'] = png(40, 20, RED)
        extra['b/photo.png'] = png(30, 30, BLUE)
    elif kind == 'pens':
        body = ('<svg:polyline id="p1" points="10,10 60,40 110,10 160,40" stroke="#dd0000" stroke-width="4" '
                'stroke-linecap="round" stroke-linejoin="round" fill="none"/>'
                '<svg:polyline id="p2" points="10,100 60,140 110,100" stroke="#0000dd" stroke-width="6" '
                'stroke-opacity="0.5" stroke-dasharray="12,6" fill="none"/>')
    elif kind == 'arrow':
        body = ('<svg:path id="a1" d="M 50 50 L 250 120 M 236 104 L 250 120 L 229 122" fill="none" '
                'stroke="#000000" stroke-width="3"/>')
    elif kind == 'rotated':
        body = ('<svg:rect id="r1" x="100" y="100" width="120" height="60" transform="rotate(30,160,130)" '
                'fill="#ffcc00" stroke="#000000" stroke-width="4"/>'
                '<svg:ellipse id="e1" cx="400" cy="300" rx="60" ry="30" transform="rotate(45 400 300)" '
                'fill="none" stroke="#0000ff" stroke-width="4"/>')
    elif kind == 'page-link':
        body = ('<svg:rect id="r1" x="50" y="60" width="120" height="80" fill="#00aa00" stroke="#000000" '
                'linked-resource="pidx://1"/>')
    elif kind == 'web-link':
        body = ('<svg:rect id="r1" x="50" y="60" width="120" height="80" fill="#00aa00" stroke="#000000" '
                'linked-resource="http://example.org/lesson?part=2"/>')
    elif kind == 'sound':
        body = ('<svg:rect id="r1" x="50" y="60" width="120" height="80" fill="#00aa00" stroke="#000000" '
                'linked-resource="sounds/bell.wav"/>')
        elements = '<iwb:link ref="r1" file="internal"/>'
        extra['sounds/bell.wav'] = b'RIFF\x24\x00\x00\x00WAVEfmt ' + bytes(16) + b'data\x00\x00\x00\x00'
    elif kind == 'attachment':
        body = ('<svg:rect id="r1" x="50" y="60" width="120" height="80" fill="#00aa00" stroke="#000000" '
                'linked-resource="attachments/notes.txt"/>')
        elements = '<iwb:link ref="r1" file="internal"/>'
        extra['attachments/notes.txt'] = b'Notes for the lesson\n'
    else:
        sys.exit('unknown kind ' + kind)
    content = ('<?xml version="1.0" encoding="UTF-8"?>'
               '<iwb xmlns:iwb="http://www.imsglobal.org/xsd/iwb_v1p0" xmlns:svg="http://www.w3.org/2000/svg" '
               'xmlns:xlink="http://www.w3.org/1999/xlink" version="1.0">'
               '<svg:svg width="1024" height="768" viewbox="0 0 1024 768">'
               '<svg:pageset><svg:page id="first">%s</svg:page>'
               '<svg:page id="second"><svg:rect id="r9" x="10" y="10" width="50" height="50" fill="#cccccc" '
               'stroke="#000000"/></svg:page></svg:pageset></svg:svg>%s</iwb>' % (body, elements))
    files = {'content.xml': content}
    files.update(extra)
    return files


if __name__ == '__main__':
    fmt, kind, output = sys.argv[1:4]
    files = smart_kind(kind) if fmt == 'notebook' else iwb_kind(kind)
    with zipfile.ZipFile(output, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in files.items():
            z.writestr(name, data)
