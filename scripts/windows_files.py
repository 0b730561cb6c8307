#!/usr/bin/env python3
"""Reads what Windows shows of the shipped files, without Windows:

  windows_files.py version PROGRAM.exe   the version resource: its binary version and strings
  windows_files.py shortcut FILE.lnk     a shortcut's target, working folder and arguments
"""
import struct
import sys


def utf16_string(data, offset):
    """The NUL-ended UTF-16 string at the offset, and the offset after its NUL."""
    end = offset
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def aligned(offset):
    return (offset + 3) & ~3


def version_node(data, offset):
    """One node of a VS_VERSIONINFO tree: (key, value, children)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    key, position = utf16_string(data, offset + 6)
    position = aligned(position)
    end = offset + length
    if value_type == 1:  # text, its length in UTF-16 units
        value = data[position:position + 2 * value_length].decode("utf-16-le").rstrip("\0")
        position += 2 * value_length
    else:
        value = data[position:position + value_length]
        position += value_length
    children = []
    position = aligned(position)
    while position < end:
        child = version_node(data, position)
        children.append(child[:3])
        position = aligned(position + child[3])
    return key, value, children, length


def print_version(path):
    data = open(path, "rb").read()
    start = data.find("VS_VERSION_INFO".encode("utf-16-le")) - 6
    if start < 0:
        sys.exit(f"{path} has no version resource")
    key, fixed, children, _ = version_node(data, start)
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", fixed, 8)
    print(f"FILEVERSION {file_ms >> 16},{file_ms & 0xFFFF},{file_ls >> 16},{file_ls & 0xFFFF}")
    print(f"PRODUCTVERSION {product_ms >> 16},{product_ms & 0xFFFF},"
          f"{product_ls >> 16},{product_ls & 0xFFFF}")
    for block, _, tables in children:
        if block != "StringFileInfo":
            continue
        for _, _, strings in tables:
            for name, value, _ in strings:
                print(f"{name}: {value}")


def print_shortcut(path):
    data = open(path, "rb").read()
    flags = struct.unpack_from("<I", data, 20)[0]
    position = 76
    if flags & 0x1:  # a target ID list
        position += 2 + struct.unpack_from("<H", data, position)[0]
    target = ""
    if flags & 0x2:  # link info, with the target's local path
        info_size, _, info_flags, _, local_base = struct.unpack_from("<5I", data, position)
        if info_flags & 0x1:
            target = data[position + local_base:data.index(b"\0", position + local_base)]
            target = target.decode("latin-1")
        position += info_size
    strings = {}
    unicode = flags & 0x80
    for flag, name in ((0x4, "name"), (0x8, "relative path"), (0x10, "working folder"),
                       (0x20, "arguments"), (0x40, "icon")):
        if flags & flag:
            count = struct.unpack_from("<H", data, position)[0]
            size = count * 2 if unicode else count
            raw = data[position + 2:position + 2 + size]
            # Some writers count the closing NUL too.
            strings[name] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            position += 2 + size
    print(f"target: {target}")
    for name in ("working folder", "arguments", "relative path"):
        print(f"{name}: {strings.get(name, '')}")


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("version", "shortcut"):
        sys.exit(__doc__)
    (print_version if sys.argv[1] == "version" else print_shortcut)(sys.argv[2])
