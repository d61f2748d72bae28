# Writes a package as the IWB standard lays it out, as another program would.
import sys, zipfile, zlib, struct

def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    rows = b''.join(b'\0' + bytes(rgb) * width for _ in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))

content = '''<?xml version="1.0" encoding="UTF-8"?>
<iwb xmlns:iwb="http://www.imsglobal.org/xsd/iwb_v1p0" xmlns:svg="http://www.w3.org/2000/svg"
     xmlns:xlink="http://www.w3.org/1999/xlink" version="1.0">
  <svg:svg width="1024" height="768" viewbox="0 0 1024 768">
    <svg:rect id="background-color" fill="#ffffff" x="0" y="0" width="1024" height="768"/>
    <svg:pageset>
      <svg:page id="first">
        <svg:line id="l1" x1="10" y1="10" x2="200" y2="100" stroke="#ff0000" stroke-width="3"/>
        <svg:rect id="r1" x="50" y="60" width="120" height="80" fill="#00ff00" stroke="#000000"/>
        <svg:ellipse id="e1" cx="300" cy="200" rx="50" ry="30" fill="none" stroke="#0000ff"/>
        <svg:polyline id="p1" points="0,0 50,50 100,0" stroke="#000000" fill="none"/>
        <svg:text id="t1" x="20" y="300" font-size="24" fill="#333333">Hello IWB</svg:text>
      </svg:page>
      <svg:page id="second">
        <svg:rect id="r2" x="1" y="2" width="3" height="4"/>
        <svg:image id="i1" x="5" y="6" width="20" height="10" xlink:href="images/pic.png"/>
        <svg:image id="i2" x="5" y="6" width="20" height="10" xlink:href="not-in-the-package.png"/>
      </svg:page>
    </svg:pageset>
  </svg:svg>
  <iwb:element ref="r1" locked="true"/>
  <iwb:element ref="t1" editable="false"/>
  <iwb:element ref="e1" editable="false" replicate="1"/>
  <iwb:element ref="nothing" locked="true"/>
  <iwb:meta name="author" content="A teacher"/>
</iwb>'''
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for folder in ('./', 'images/'):
        info = zipfile.ZipInfo(folder)
        info.external_attr = (0o40755 << 16) | 0x10
        z.writestr(info, b'')
    z.writestr('content.xml', content)
    z.writestr('images/pic.png', png(4, 2, (0, 0, 255)))
