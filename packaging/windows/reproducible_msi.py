#!/usr/bin/python3
"""Takes out what makes two wixl builds of the same files differ.

  reproducible_msi.py directories <HEAT >WXS
      wixl-heat names each folder with a random id; this names it after its path instead
  reproducible_msi.py summary MSI EPOCH
      wixl gives each package a random revision number (the package code) and the clock's time;
      this gives it one derived from the package's own content, and the time EPOCH

Debian's Python, for Debian's python3-olefile.
"""
import hashlib
import re
import struct
import sys
import uuid

SUMMARY = "\x05SummaryInformation"
REVISION_NUMBER, CREATED, LAST_SAVED = 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64


def name_directories(lines):
    path = []
    for line in lines:
        opened = re.search(r'<Directory Id="dir[0-9A-Fa-f]+" Name="([^"]*)">', line)
        if opened:
            path.append(opened.group(1))
            stable = hashlib.sha1("/".join(path).encode()).hexdigest().upper()
            line = re.sub(r'Id="dir[0-9A-Fa-f]+"', f'Id="dir{stable}"', line, count=1)
        elif "</Directory>" in line:
            path.pop()
        yield line


def filetime(epoch):
    return (int(epoch) + 11644473600) * 10_000_000


def properties(stream):
    """Offsets of the values of the summary's one section, by property id."""
    (section_offset,) = struct.unpack_from("<I", stream, 44)
    _, count = struct.unpack_from("<II", stream, section_offset)
    found = {}
    for index in range(count):
        pid, offset = struct.unpack_from("<II", stream, section_offset + 8 + 8 * index)
        found[pid] = section_offset + offset
    return found


def content_hash(ole):
    digest = hashlib.sha256()
    for entry in sorted(ole.listdir(streams=True, storages=False)):
        name = "/".join(entry)
        if name != SUMMARY:
            digest.update(name.encode("utf-8") + b"\0" + ole.openstream(entry).read())
    return digest.hexdigest()


def fix_summary(path, epoch):
    import olefile

    with olefile.OleFileIO(path, write_mode=True) as ole:
        stream = bytearray(ole.openstream(SUMMARY).read())
        where = properties(stream)
        code = "{%s}" % str(uuid.uuid5(uuid.NAMESPACE_OID, content_hash(ole))).upper()
        kind, length = struct.unpack_from("<II", stream, where[REVISION_NUMBER])
        if kind != VT_LPSTR or length != len(code) + 1:
            raise SystemExit(f"{path}: the revision number is not a package code")
        stream[where[REVISION_NUMBER] + 8:where[REVISION_NUMBER] + 8 + len(code)] = code.encode()
        for pid in (CREATED, LAST_SAVED):
            (kind,) = struct.unpack_from("<I", stream, where[pid])
            if kind != VT_FILETIME:
                raise SystemExit(f"{path}: property {pid} is not a time")
            struct.pack_into("<Q", stream, where[pid] + 4, filetime(epoch))
        ole.write_stream(SUMMARY, bytes(stream))


def main(arguments):
    if arguments == ["directories"]:
        sys.stdout.writelines(name_directories(sys.stdin))
    elif arguments[:1] == ["summary"] and len(arguments) == 3:
        fix_summary(arguments[1], arguments[2])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
