# What a strict reader finds wrong in a package the program wrote: one line per fault, none when
# all is well. FORMAT is "notebook" or "iwb".
#   notebook: every page is UTF-8 that says so and parses; the manifest lists what the package
#             holds; sounds, attachments and page links name entries and pages of the package.
#   iwb:      content.xml parses; the IWB vocabulary is in the IMS namespace; every link and
#             picture without a scheme names an entry.
import re, sys, zipfile
import xml.etree.ElementTree as ET

form, path = sys.argv[1], sys.argv[2]
faults = []
z = zipfile.ZipFile(path)
names = set(z.namelist())


def parsed(name):
    data = z.read(name)
    try:
        data.decode('utf-8')
    except UnicodeDecodeError as error:
        faults.append('%s is not UTF-8: %s' % (name, error))
    try:
        return data, ET.fromstring(data)
    except ET.ParseError as error:
        faults.append('%s does not parse: %s' % (name, error))
        return data, None


def local(tag):
    return tag.split('}')[-1]


if form == 'notebook':
    pages = sorted(n for n in names if re.fullmatch(r'page\d+\.svg', n))
    if not pages:
        faults.append('no page in the package')
    _, manifest = parsed('imsmanifest.xml')
    listed = set()
    if manifest is not None:
        for element in manifest.iter():
            if local(element.tag) == 'file' and element.get('href'):
                listed.add(element.get('href'))
    for name in listed - names:
        faults.append('the manifest lists %s, which the package lacks' % name)
    for name in names:
        if name.startswith(('sounds/', 'attachments/')) and not name.endswith('/') and name not in listed:
            faults.append('%s is not in the manifest' % name)
    for page in pages:
        data, root = parsed(page)
        if not data.startswith(b'<?xml version="1.0" encoding="UTF-8"'):
            faults.append('%s does not declare UTF-8: %r' % (page, data[:60]))
        if root is None:
            continue
        for element in root.iter():
            sound = element.get('soundtoken')
            if sound is not None and sound not in names:
                faults.append('%s: sound %s is no entry' % (page, sound))
            shortcut = element.get('shortcut')
            if shortcut is None:
                continue
            if shortcut.startswith('file://') and not shortcut.startswith('file:///'):
                entry = shortcut[len('file://'):]
                if entry not in names:
                    faults.append('%s: attachment %s is no entry' % (page, entry))
            elif shortcut.startswith('file:'):
                faults.append('%s: %s names a file outside the package' % (page, shortcut))
            elif shortcut.startswith('page://') and shortcut[len('page://'):] not in pages:
                faults.append('%s: %s names no page' % (page, shortcut))
        for element in root.iter():
            if local(element.tag) == 'flash':
                href = element.get('{http://www.w3.org/1999/xlink}href') or element.get('xlink:href')
                if href and href not in names:
                    faults.append('%s: file %s is no entry' % (page, href))
elif form == 'iwb':
    data, root = parsed('content.xml')
    if root is not None:
        declared = dict(re.findall(rb'xmlns:(\w+)="([^"]*)"', data))
        if declared.get(b'iwb') != b'http://www.imsglobal.org/xsd/iwb_v1p0':
            faults.append('the IWB vocabulary is in %r' % declared.get(b'iwb'))
        for element in root.iter():
            for key in ('linked-resource', '{http://www.w3.org/1999/xlink}href'):
                target = element.get(key)
                if target and ':' not in target and target not in names:
                    faults.append('%s %s is no entry' % (local(element.tag), target))
else:
    faults.append('unknown format ' + form)
print('\n'.join(faults))
