#!/usr/bin/env python3
"""Prints which room of platform/ includes headers of which other room.

Two lists: headers including headers (the rooms' interfaces), then all
files. An arrow that also runs the other way is marked.
Run from the top of the tree: python3 scripts/platform-room-graph.py
"""
import collections
import pathlib
import re

INCLUDE = re.compile(r'#include "platform/([a-z]+)/[A-Za-z]+\.h"')


def arrows(headers_only):
    found = collections.defaultdict(set)
    for path in sorted(pathlib.Path("platform").glob("*/*")):
        if path.suffix not in (".h", ".cpp") or (headers_only and path.suffix != ".h"):
            continue
        room = path.parent.name
        for line in path.read_text().splitlines():
            match = INCLUDE.match(line)
            if match and match.group(1) != room:
                found[(room, match.group(1))].add(f"{path.name} -> {line.split('/')[-1].rstrip(chr(34))}")
    return found


def show(title, found):
    print(title)
    for (source, target), why in sorted(found.items()):
        both = "  (both ways)" if (target, source) in found else ""
        print(f"  {source} -> {target}{both}: {', '.join(sorted(why))}")


show("Headers including headers:", arrows(headers_only=True))
show("All files:", arrows(headers_only=False))
