#!/usr/bin/env python3
"""Reads what Windows shows of the shipped files, without Windows:

  windows_files.py version PROGRAM.exe   the version resource: its binary version and strings
  windows_files.py shortcut FILE.lnk     a shortcut's target, working folder and arguments
  windows_files.py manifest PROGRAM.exe  the manifest embedded among its resources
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


def resource_data(data, type_id):
    """The data of the first resource of that type in a PE file, or None."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rsrc_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    if rsrc_rva == 0:
        return None
    for index in range(sections):
        header = optional + optional_size + 40 * index
        size, rva, _, raw = struct.unpack_from("<4I", data, header + 8)
        if rva <= rsrc_rva < rva + size:
            base = raw + rsrc_rva - rva
            break
    else:
        return None

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, base + offset + 12)
        for entry in range(named + numbered):
            yield struct.unpack_from("<II", data, base + offset + 16 + 8 * entry)

    for name, target in entries(0):
        if name != type_id:
            continue
        while target & 0x80000000:  # down through the name and language levels
            target = next(entries(target & 0x7FFFFFFF))[1]
        data_rva, data_size = struct.unpack_from("<II", data, base + target)
        return data[base + data_rva - rsrc_rva:base + data_rva - rsrc_rva + data_size]
    return None


def print_manifest(path):
    manifest = resource_data(open(path, "rb").read(), 24)  # RT_MANIFEST
    if manifest is None:
        sys.exit(f"{path} has no manifest")
    print(manifest.decode("utf-8"))


if __name__ == "__main__":
    readers = {"version": print_version, "shortcut": print_shortcut, "manifest": print_manifest}
    if len(sys.argv) != 3 or sys.argv[1] not in readers:
        sys.exit(__doc__)
    readers[sys.argv[1]](sys.argv[2])
