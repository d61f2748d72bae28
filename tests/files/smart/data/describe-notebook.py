# What Python's zipfile and ElementTree find in a SMART Notebook package, as JSON.
import sys, zipfile, json
import xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
IMS = '{http://www.imsglobal.org/xsd/imscp_v1p1}'
def local(tag):
    return tag.split('}')[-1]
def describe(element):
    # an element with its attributes by local name and its children, for the tests to compare
    return {'tag': local(element.tag),
            'attrs': {local(k): v for k, v in element.attrib.items()},
            'children': [describe(c) for c in element]}
manifest_bytes = z.read('imsmanifest.xml')
manifest = ET.fromstring(manifest_bytes)
out = {
    'entries': z.namelist(),
    'settings': z.read('settings.xml').decode('utf-8'),
    'manifestStart': manifest_bytes[:38].decode('utf-8'),
    'manifestLines': manifest_bytes.count(b'\n'),
    'manifestEnd': manifest_bytes[-11:].decode('utf-8'),
    'manifest': [manifest.get('identifier'), manifest.get('version'),
                 manifest.get('{http://www.smarttech.com/2006-01/notebook}filesource')],
    'manifestChildren': [local(c.tag) for c in manifest],
    'items': [[i.get('identifier'), i.get('identifierref'), i.find(IMS + 'title').text or '']
              for i in manifest.iter(IMS + 'item')],
    'resources': [[r.get('identifier'), r.get('href') or '', r.get('type') or '',
                   r.get('{http://www.adlnet.org/xsd/adlcp_v1p3}scormType') or '']
                  + [f.get('href') for f in r.findall(IMS + 'file')]
                  for r in manifest.iter(IMS + 'resource')],
    'pages': {},
}
for name in z.namelist():
    if name.startswith('page') and name.endswith('.svg'):
        data = z.read(name)
        root = ET.fromstring(data)
        fg = [c for c in root if local(c.tag) == 'g' and c.get('class') == 'foreground']
        out['pages'][name] = {
            'root': [local(root.tag), root.get('width'), root.get('height'),
                     root.get('{http://www.w3.org/XML/1998/namespace}id'),
                     root.get('shadetype') or '', root.get('shadeleft') or '', root.get('shadetop') or '',
                     root.get('shaderight') or '', root.get('shadebottom') or ''],
            'declaresXlink': b'xmlns:xlink="http://www.w3.org/1999/xlink"' in data,
            'children': [local(c.tag) + ':' + (c.get('class') or c.get('fill') or c.get('style') or '')
                         for c in root],
            'title': (root.find('{http://www.w3.org/2000/svg}title').text
                      if root.find('{http://www.w3.org/2000/svg}title') is not None else
                      (root.find('title').text if root.find('title') is not None else None)),
            'foreground': [local(c.tag) + ':' + (c.get('class') or '') for c in (fg[0] if fg else [])],
            'elements': [describe(c) for c in (fg[0] if fg else [])],
            'hrefs': [e.get('{http://www.w3.org/1999/xlink}href') for e in root.iter()
                      if local(e.tag) == 'image' and not (e.get('{http://www.w3.org/1999/xlink}href') or '').startswith('data:')],
        }
print(json.dumps(out))
