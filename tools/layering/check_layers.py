#!/usr/bin/env python3
"""Checks that every #include between the top-level folders follows the layering table.

The table is the one in docs/architecture.md whose header row starts with
"| Folder | May include |": each row names a folder and the folders its files may include
(a folder may always include itself). A source file in a folder the table does not name, an
include of a folder the row does not allow, and a table that cannot be read are all errors,
printed as file:line with the rule that was broken. Exit status: 0 clean, 1 includes against the
table, 2 the table or the tree could not be read.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
HEADER_PREFIX = re.compile(r"^\|\s*Folder\s*\|\s*May include\s*\|", re.IGNORECASE)
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
FOLDER = re.compile(r"`([A-Za-z0-9_.-]+)/`")


def read_table(doc_path):
    """Returns {folder: set of folders it may include} from the layering table of `doc_path`."""
    try:
        with open(doc_path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise ValueError(f"{doc_path}: cannot read the layering table: {e.strerror}")
    start = next((i for i, line in enumerate(lines) if HEADER_PREFIX.match(line)), None)
    if start is None:
        raise ValueError(f'{doc_path}: no table whose header starts with "| Folder | May include |"')
    table = {}
    for number in range(start + 2, len(lines)):  # past the header and its |---| row
        line = lines[number].strip()
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip("|").split("|")]
        if len(cells) < 2:
            raise ValueError(f"{doc_path}:{number + 1}: a layering row needs a folder and what it may include")
        folders = FOLDER.findall(cells[0])
        if not folders:
            raise ValueError(f"{doc_path}:{number + 1}: the first cell names no folder (write it as `name/`)")
        allowed = set(FOLDER.findall(cells[1]))
        for folder in folders:
            if folder in table:
                raise ValueError(f"{doc_path}:{number + 1}: {folder}/ has two rows")
            table[folder] = allowed
    for folder, allowed in table.items():
        unknown = sorted(allowed - table.keys())
        if unknown:
            raise ValueError(f"{doc_path}: {folder}/ may include {', '.join(u + '/' for u in unknown)}, "
                             "which the table has no row for")
    if not table:
        raise ValueError(f"{doc_path}: the layering table has no rows")
    return table


def skipped(name):
    # Build folders (build/, build-asan/, ...) hold generated sources; hidden ones are tooling.
    return name.startswith(".") or name.startswith("build")


def source_files(root):
    for top in sorted(os.listdir(root)):
        top_path = os.path.join(root, top)
        if skipped(top) or not os.path.isdir(top_path):
            continue
        for directory, subdirs, files in os.walk(top_path):
            subdirs[:] = sorted(d for d in subdirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield top, os.path.join(directory, name)


def target_folder(root, file_path, included, folders):
    """The top-level folder `included` (as written in `file_path`) names, or None for a library."""
    first = included.split("/", 1)[0]
    if "/" in included and first in folders:
        return first
    # A path relative to the including file ("Foo.h", "../run/Foo.h").
    resolved = os.path.normpath(os.path.join(os.path.dirname(file_path), included))
    if included.startswith(("./", "../")) or os.path.isfile(resolved):
        relative = os.path.relpath(resolved, root)
        if not relative.startswith(".."):
            return relative.split(os.sep, 1)[0]
    return None


def check(root, table):
    """Yields one message per include against the table."""
    unplaced = set()
    for top, path in source_files(root):
        shown = os.path.relpath(path, root)
        if top not in table:
            if top not in unplaced:
                unplaced.add(top)
                yield (f"{shown}:1: {top}/ has sources but no row in the layering table "
                       "(docs/architecture.md)")
            continue
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
        except OSError as e:
            yield f"{shown}:1: cannot be read: {e.strerror}"
            continue
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1) or match.group(2)
            target = target_folder(root, path, included, table.keys())
            if target is None or target == top:
                continue
            if target not in table:
                yield f'{shown}:{number}: includes "{included}" from {target}/, which has no row in the table'
            elif target not in table[top]:
                allowed = ", ".join(f"{a}/" for a in sorted(table[top])) or "no other folder"
                yield (f'{shown}:{number}: {top}/ may not include {target}/ ("{included}"); '
                       f"{top}/ may include {allowed}")


def main(argv):
    parser = argparse.ArgumentParser(
        description="Checks the #includes between the top-level folders against the layering "
        "table of docs/architecture.md.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."),
                        help="the tree to check (default: this checkout)")
    parser.add_argument("--table", help="the document holding the table (default: ROOT/docs/architecture.md)")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    doc = args.table or os.path.join(root, "docs", "architecture.md")
    try:
        table = read_table(doc)
    except ValueError as e:
        print(f"check_layers: {e}", file=sys.stderr)
        return 2
    if not os.path.isdir(root):
        print(f"check_layers: {root}: no such folder", file=sys.stderr)
        return 2
    problems = list(check(root, table))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include(s) against the layering table in {doc}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
