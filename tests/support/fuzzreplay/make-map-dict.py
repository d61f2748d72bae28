#!/usr/bin/env python3
# Writes a libFuzzer dictionary for the targets that read property maps: every property key of
# document/propertykeys.inc as a "key=" line start, every object type name of
# document/toolselection.h, and the extra entries given in a file of their own.
#   tests/support/fuzzreplay/make-map-dict.py tests/objects/fuzz/fuzz_object_maps.extra > fuzz_object_maps.dict
import re
import sys
from pathlib import Path

root = Path(__file__).resolve().parents[3]
keys = re.findall(r'LUMORA_KEY\(\w+,\s*"([^"]+)"\)', (root / 'document/propertykeys.inc').read_text())
types = sorted(set(re.findall(r'\b(T_[A-Z0-9_]+)\s*=', (root / 'document/toolselection.h').read_text())))
print('# Made by tests/support/fuzzreplay/make-map-dict.py: property keys, object types, and extras.')
for key in keys:
    print('"\\x0a%s="' % key)
for name in types:
    print('"%s"' % name)
for extra in sys.argv[1:]:
    for line in Path(extra).read_text().splitlines():
        if line.strip() and not line.startswith('#'):
            print(line)
