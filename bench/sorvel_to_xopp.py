#!/usr/bin/env python3
"""Writes the strokes of a native document as an Xournal++ document (.xopp), so that the other
program loads the same point lists:

    python3 bench/sorvel_to_xopp.py in.sorvel out.xopp

Each object with a path becomes one stroke of the same points on the page of the same index; the
pages keep the board's size (1920 x 1080). Only unencrypted documents can be read.
"""
import base64
import gzip
import struct
import sys
import xml.parsers.expat
import zipfile

PAGE = (1920, 1080)


def path_points(text):
    """The points of a painter path as the program stores it: base64 of a Qt data stream with the
    element count, then per element its type and two doubles (big-endian)."""
    data = base64.b64decode(text)
    if len(data) < 4:
        return []
    (count,) = struct.unpack_from('>i', data, 0)
    points = []
    offset = 4
    for _ in range(count):
        if offset + 20 > len(data):
            break
        _kind, x, y = struct.unpack_from('>idd', data, offset)
        offset += 20
        points.append((x, y))
    return points


def read_pages(source):
    with zipfile.ZipFile(source) as package:  # the header ahead of the zip is skipped
        xml_bytes = package.read('pages.xml')
    pages = []

    def start(name, attributes):
        if name == 'page':
            pages.append([])
        elif name == 'BObject' and pages and attributes.get('path'):
            points = path_points(attributes['path'])
            if len(points) > 1:
                pages[-1].append(points)

    parser = xml.parsers.expat.ParserCreate()
    parser.StartElementHandler = start
    parser.Parse(xml_bytes, True)
    return pages


def write_xopp(pages, target):
    out = ['<?xml version="1.0" standalone="no"?>\n<xournal creator="bench" fileversion="4">\n']
    for strokes in pages:
        out.append('<page width="%d" height="%d"><background type="solid" color="#ffffffff" '
                   'style="plain"/><layer>\n' % PAGE)
        for points in strokes:
            out.append('<stroke tool="pen" color="#000000ff" width="1.41">')
            out.append(' '.join('%.2f %.2f' % p for p in points))
            out.append('</stroke>\n')
        out.append('</layer></page>\n')
    out.append('</xournal>\n')
    with gzip.open(target, 'wt', encoding='utf-8') as f:
        f.write(''.join(out))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pages = read_pages(sys.argv[1])
    write_xopp(pages, sys.argv[2])
    print('%d pages, %d strokes' % (len(pages), sum(len(p) for p in pages)))


if __name__ == '__main__':
    main()
