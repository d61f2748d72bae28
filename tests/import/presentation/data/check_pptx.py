#!/usr/bin/env python3
"""Reads a .pptx as an independent consumer: the zip, the content types and the relationships
that ECMA-376 Part 2 requires, and the slide list of the presentation. Prints "slides N" and
exits 0 when everything holds, else prints each problem and exits 1."""
import posixpath
import sys
import xml.etree.ElementTree as ET
import zipfile

CT = "{http://schemas.openxmlformats.org/package/2006/content-types}"
PR = "{http://schemas.openxmlformats.org/package/2006/relationships}"
P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
OFFICE_DOCUMENT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
MAIN = "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"

problems = []


def problem(text):
    problems.append(text)


def rels_name(source):
    folder, name = posixpath.split(source)
    return posixpath.join(folder, "_rels", name + ".rels")


def main(path):
    archive = zipfile.ZipFile(path)
    bad = archive.testzip()
    if bad:
        problem("corrupt entry " + bad)
    names = archive.namelist()
    lowered = [n.lower() for n in names]
    if len(set(lowered)) != len(lowered):
        problem("equivalent part names")
    if "[Content_Types].xml" not in names:
        problem("no [Content_Types].xml")
        return
    types = ET.fromstring(archive.read("[Content_Types].xml"))
    defaults = {}
    overrides = {}
    for e in types:
        if e.tag == CT + "Default":
            defaults[e.get("Extension").lower()] = e.get("ContentType")
        elif e.tag == CT + "Override":
            name = e.get("PartName")
            if not name.startswith("/"):
                problem("override without leading slash: " + name)
            overrides[name[1:].lower()] = e.get("ContentType")
        else:
            problem("unknown element in content types: " + e.tag)
    parts = [n for n in names if n != "[Content_Types].xml" and not n.endswith(".rels")]
    part_set = set(parts)
    for name in overrides:
        if name not in [p.lower() for p in parts]:
            problem("override for a missing part: " + name)
    if "rels" not in defaults and any(n.endswith(".rels") for n in names):
        problem("no content type for relationship parts")

    def content_type(part):
        if part.lower() in overrides:
            return overrides[part.lower()]
        return defaults.get(posixpath.splitext(part)[1][1:].lower())

    for part in parts:
        if content_type(part) is None:
            problem("no content type for " + part)
        if part.endswith(".xml"):
            try:
                ET.fromstring(archive.read(part))
            except ET.ParseError as error:
                problem("not well-formed: %s (%s)" % (part, error))

    relationships = {}
    for name in names:
        if not name.endswith(".rels"):
            continue
        folder = posixpath.dirname(posixpath.dirname(name))
        source = posixpath.join(folder, posixpath.basename(name)[:-5])
        if source and source not in part_set:
            problem("relationships of a missing part: " + name)
        ids = set()
        found = {}
        for e in ET.fromstring(archive.read(name)):
            if e.tag != PR + "Relationship":
                problem("unknown element in " + name)
                continue
            rid, rtype, target = e.get("Id"), e.get("Type"), e.get("Target")
            if not rid or not rtype or target is None:
                problem("incomplete relationship in " + name)
                continue
            if rid in ids:
                problem("relationship id %s twice in %s" % (rid, name))
            ids.add(rid)
            if e.get("TargetMode") == "External":
                continue
            if target.startswith("/"):
                resolved = target[1:]
            else:
                resolved = posixpath.normpath(posixpath.join(posixpath.dirname(source), target))
            if resolved not in part_set:
                problem("%s %s points to a missing part %s" % (name, rid, target))
            found[rid] = (rtype, resolved)
        relationships[source] = found

    package = relationships.get("", {})
    documents = [t for (kind, t) in package.values() if kind == OFFICE_DOCUMENT]
    if len(documents) != 1:
        problem("package has %d officeDocument relationships" % len(documents))
        return
    presentation = documents[0]
    if content_type(presentation) != MAIN:
        problem("the office document is no presentation: " + str(content_type(presentation)))
        return
    root = ET.fromstring(archive.read(presentation))
    slides = 0
    for entry in root.iter(P + "sldId"):
        rid = entry.get(R + "id")
        kind, slide = relationships.get(presentation, {}).get(rid, (None, None))
        if slide is None:
            problem("slide id %s has no relationship" % rid)
            continue
        slides += 1
        blip = ET.fromstring(archive.read(slide)).find(".//" + A + "blip")
        if blip is None:
            problem("no picture on " + slide)
            continue
        image = relationships.get(slide, {}).get(blip.get(R + "embed"), (None, None))[1]
        if image is None or content_type(image) != "image/jpeg":
            problem("picture of %s is no JPEG part" % slide)
    print("slides %d" % slides)


if __name__ == "__main__":
    main(sys.argv[1])
    for text in problems:
        print(text)
    sys.exit(1 if problems else 0)
