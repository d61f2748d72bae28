# What Python's zipfile and ElementTree find in a package, as JSON.
import re, sys, zipfile, json
import xml.etree.ElementTree as ET
ns = {'iwb': 'http://www.imsglobal.org/xsd/iwb_v1p0', 'svg': 'http://www.w3.org/2000/svg',
      'xlink': 'http://www.w3.org/1999/xlink'}
def local(tag):
    return tag.split('}')[-1]
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
data = z.read('content.xml')
assert data.startswith(b'<?xml version="1.0" encoding="UTF-8"?>')
root = ET.fromstring(data)
svg = root.find('svg:svg', ns)
out = {
    'entries': z.namelist(),
    'methods': sorted(set(i.compress_type for i in z.infolist())),
    'root': root.tag, 'version': root.get('version'),
    'declares': sorted(p for p in ('iwb', 'svg', 'xlink') if ('xmlns:' + p).encode() in data),
    'namespaces': dict((m.group(1).decode(), m.group(2).decode())
                       for m in re.finditer(rb'xmlns:(\w+)="([^"]*)"', data)),
    'svg': [svg.get('width'), svg.get('height'), svg.get('viewbox')],
    'svgChildren': [local(c.tag) + ':' + (c.get('id') or '') for c in svg],
    'pages': [[p.get('id')] + [local(o.tag) for o in p] for p in svg.find('svg:pageset', ns)],
    # the objects' elements, each in the SVG namespace
    'foreign': [o.tag for p in svg.find('svg:pageset', ns) for o in p.iter()
                if not o.tag.startswith('{http://www.w3.org/2000/svg}')],
    'after': [local(c.tag) + ':' + ':'.join(c.get(k) for k in sorted(c.keys())) for c in root if c is not svg],
}
image = svg.find('svg:image', ns)
if image is not None:
    out['imageHref'] = image.get('{http://www.w3.org/1999/xlink}href')
out['media'] = [[local(e.tag), e.get('id'), e.get('{http://www.w3.org/1999/xlink}href')]
                for e in svg.find('svg:pageset', ns).iter()
                if local(e.tag) in ('image', 'video')]
out['sizes'] = {i.filename: i.file_size for i in z.infolist()}
print(json.dumps(out))
