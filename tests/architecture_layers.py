"""Holds the layers table of docs/architecture.md to the build: every library target that a
CMakeLists.txt defines has a row, that row names each file the library is built from, and every
folder that holds the code is named in the table. Prints each gap; exits 1 if there is one.

    python3 tests/architecture_layers.py ROOT
"""

import pathlib
import re
import sys

CODE_SUFFIXES = {".cpp", ".h", ".ui", ".qrc"}


def layers_table(architecture):
    """The rows of the first table under "## Layers and rooms": (targets, built from)."""
    section = architecture.split("## Layers and rooms", 1)[1]
    rows = []
    for line in section.splitlines():
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) >= 2 and not set(cells[0]) <= set("-") and cells[0] != "Target":
            rows.append((re.findall(r"`([^`]+)`", cells[0]), cells[1]))
    return rows


def libraries(root):
    """Each library target as (name, folder of its CMakeLists.txt, source paths)."""
    found = []
    for cmake in sorted(root.rglob("CMakeLists.txt")):
        if any(part.startswith("build") for part in cmake.relative_to(root).parts):
            continue
        text = re.sub(r"#[^\n]*", "", cmake.read_text())
        for name, body in re.findall(r"add_library\(\s*([\w-]+)\s+([^)]*)\)", text):
            sources = [word for word in body.split()
                       if pathlib.PurePosixPath(word).suffix in CODE_SUFFIXES]
            folder = cmake.parent.relative_to(root).as_posix()
            paths = [source.replace("${CMAKE_SOURCE_DIR}/", "") if "${" in source
                     else f"{folder}/{source}" for source in sources]
            found.append((name, folder, paths))
    return found


def names_file(built_from, path):
    """Whether the row's text names the file, by its stem or by its folder with a star."""
    stem = pathlib.PurePosixPath(path).stem
    folder = pathlib.PurePosixPath(path).parent.as_posix()
    return (re.search(rf"(?<![\w.]){re.escape(stem)}(?![\w])", built_from) is not None
            or f"{folder}/*" in built_from or "the embedded icons" in built_from and
            path.endswith(".qrc"))


def gaps(root):
    architecture = (root / "docs" / "architecture.md").read_text()
    rows = layers_table(architecture)
    table_text = "\n".join(built_from for _, built_from in rows)
    found = []
    for name, folder, paths in libraries(root):
        row = next((built_from for targets, built_from in rows if name in targets), None)
        if row is None:
            found.append(f"the library {name} ({folder}/CMakeLists.txt) has no row")
            continue
        for path in paths:
            if not names_file(row, path):
                found.append(f"the row of {name} does not name {path}")
    code_folders = sorted({path.parent.relative_to(root).as_posix()
                           for path in root.rglob("*") if path.suffix in CODE_SUFFIXES
                           and not any(part.startswith(("build", "."))
                                       for part in path.relative_to(root).parts)})
    for folder in code_folders:
        if f"{folder}/" not in table_text:
            found.append(f"the folder {folder}/ is named by no row")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = gaps(root)
    for gap in found:
        print(f"docs/architecture.md, layers table: {gap}")
    if not found:
        print("the layers table names every library, its files and every folder of the code")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
