#!/usr/bin/env python3
"""What the Windows packages ship of other people's work, and what their licences ask for.

  third_party.py licences STAGED SOURCES
      copies each component's licence texts and notices into STAGED/licences/, with a README.txt
      that names each component, its version, its licence and the files that hold it
  third_party.py sources
      names the Debian source packages whose source a release must carry
  third_party.py sbom OUTPUT SOURCES COMMIT EPOCH REPOSITORY ARTEFACT...
      unpacks each artefact (.zip, .exe, .msi, .deb), names the component of every file in it and
      writes an SPDX 2.3 document; fails on a shipped file that no component names, or whose
      component's licence texts are not shipped beside it

SOURCES is the folder of the Debian source packages the Windows dependencies were built from.
"""
import dataclasses
import datetime
import fnmatch
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import uuid

COMMON_LICENCES = pathlib.Path("/usr/share/common-licenses")
DOCS = pathlib.Path("/usr/share/doc")


@dataclasses.dataclass
class Component:
    """One part of what ships: which files hold it, its licence, where its version and its licence
    texts come from (its Debian source package, or the Debian package it was taken from)."""

    key: str
    name: str
    licence: str
    files: list
    texts: dict
    source_package: str = None
    debian_package: str = None
    declared: str = None
    source_shipped: bool = False
    comment: str = ""
    # Files the part is built into without being named for it, as start-up code is.
    also_in: list = ()

    def __post_init__(self):
        self.declared = self.declared or self.licence

    def source_folder(self, sources):
        folders = sorted(sources.glob(self.source_package + "-*/"))
        if not folders:
            raise SystemExit(f"no source of {self.source_package} in {sources}")
        return folders[-1]

    def version(self, sources):
        if self.source_package:
            dsc = sorted(sources.glob(self.source_package + "_*.dsc"))[-1]
            return dsc.stem.split("_", 1)[1]
        installed = subprocess.run(["dpkg-query", "-W", "-f=${Version}", self.debian_package],
                                   capture_output=True, text=True)
        return installed.stdout if installed.returncode == 0 else None

    def text_files(self, sources):
        """Pairs of (name in licences/KEY/, file to copy)."""
        for name, origin in self.texts.items():
            kind, _, path = origin.partition(":")
            if kind == "source":
                yield name, self.source_folder(sources) / path
            elif kind == "doc":
                yield name, DOCS / self.debian_package / path
            else:
                yield name, COMMON_LICENCES / path

    def holds(self, path):
        return any(fnmatch.fnmatchcase(path, pattern) for pattern in self.files)

    def purl(self, sources):
        name = self.source_package or self.debian_package
        version = self.version(sources)
        at = "@" + version.replace("+", "%2B").replace(":", "%3A") if version else ""
        kind = "?arch=source" if self.source_package else ""
        return f"pkg:deb/debian/{name}{at}{kind}"


def version_info(version):
    return {"versionInfo": version} if version else {}


PROGRAM = "bin/orvane-experimentalist.exe"

COMPONENTS = [
    Component("orvane-experimentalist", "ORVANE Experimentalist XML generator",
              "LicenseRef-orvane", [PROGRAM], {},
              comment="The program itself; its licence is the project's own."),
    Component("qt", "Qt (qtbase)", "LGPL-3.0-only",
              ["bin/Qt5*.dll", "bin/platforms/*.dll", "bin/styles/*.dll"],
              {"LICENSE.LGPL3": "source:LICENSE.LGPL3", "LICENSE.GPL3": "source:LICENSE.GPL3",
               "debian-copyright": "source:debian/copyright"},
              source_package="qtbase-opensource-src", declared="LGPL-3.0-only OR GPL-2.0-or-later",
              source_shipped=True,
              comment="Linked dynamically and used under the LGPL 3; the third-party code built "
                      "into Qt's libraries is listed in debian-copyright."),
    Component("libxml2", "libxml2", "MIT", [PROGRAM],
              {"Copyright": "source:Copyright", "debian-copyright": "source:debian/copyright"},
              source_package="libxml2", source_shipped=True,
              comment="Linked statically into the program."),
    Component("icu", "ICU (common library)", "Unicode-DFS-2016 AND ICU", [PROGRAM],
              {"LICENSE": "source:LICENSE", "debian-copyright": "source:debian/copyright"},
              source_package="icu", source_shipped=True,
              comment="Its common library and stub data, linked statically into the program."),
    Component("gcc-runtime", "GCC runtime libraries (libstdc++, libgcc)",
              "GPL-3.0-or-later WITH GCC-exception-3.1",
              ["bin/libstdc++-6.dll", "bin/libgcc_s_seh-1.dll"],
              {"debian-copyright": "doc:copyright", "GPL-3": "common:GPL-3"},
              debian_package="gcc-mingw-w64-x86-64-posix-runtime",
              comment="Under the GCC Runtime Library Exception, which asks for no source."),
    Component("mingw-w64", "MinGW-w64 runtime (winpthreads, start-up code)", "MIT AND ZPL-2.1",
              ["bin/libwinpthread-1.dll"], {"debian-copyright": "doc:copyright"},
              also_in=["bin/*.exe", "bin/*.dll", "bin/*/*.dll"],
              debian_package="mingw-w64-x86-64-dev",
              comment="libwinpthread, and the start-up code that every Windows program and "
                      "library built with MinGW-w64 holds; its licences ask for no source."),
    Component("nsis", "NSIS installer stub and plug-ins", "Zlib",
              ["$PLUGINSDIR/*", "Uninstall.exe"],
              {"debian-copyright": "doc:copyright"}, debian_package="nsis",
              comment="What runs of the installer and the uninstaller, and not the program."),
]

# The Debian package holds only the project's own files; its libraries come from Debian.
DEBIAN_FILES = Component("orvane-experimentalist", "", "LicenseRef-orvane", ["*"], {})


def components_of(path, in_debian_package):
    if in_debian_package:
        return [DEBIAN_FILES]
    if path.startswith("licences/"):
        return [c for c in COMPONENTS if path.startswith(f"licences/{c.key}/")] or \
            ([COMPONENTS[0]] if path == "licences/README.txt" else [])
    named_by = [c for c in COMPONENTS if c.holds(path)]
    return named_by and named_by + [c for c in COMPONENTS if c not in named_by and any(
        fnmatch.fnmatchcase(path, pattern) for pattern in c.also_in)]


def stage_licences(staged, sources):
    folder = staged / "licences"
    shutil.rmtree(folder, ignore_errors=True)
    lines = ["The third-party parts of this program and the licences under which they are "
             "passed on.", "Each folder beside this file holds the licence texts and notices of "
             "one part.", ""]
    for component in COMPONENTS[1:]:
        (folder / component.key).mkdir(parents=True)
        for name, origin in component.text_files(sources):
            shutil.copyfile(origin, folder / component.key / name)
        lines += [f"{component.name}, {component.version(sources)}",
                  f"  licence: {component.licence}",
                  f"  in: {', '.join(component.files)}",
                  f"  texts: licences/{component.key}/", f"  {component.comment}"]
        if component.source_shipped:
            lines.append("  Its source, as Debian publishes it, is in the sources folder of "
                         "the release this program came with.")
        lines.append("")
    (folder / "README.txt").write_text("\r\n".join(lines), encoding="utf-8")


def unpack(artefact, into):
    """The folder that stands for the installed folder, and every file below it."""
    name = artefact.name
    if name.endswith(".zip"):
        command = ["unzip", "-q", str(artefact), "-d", str(into)]
    elif name.endswith(".msi"):
        command = ["msiextract", "-C", str(into), str(artefact)]
    elif name.endswith(".exe"):
        command = ["7z", "x", "-bd", "-y", f"-o{into}", str(artefact)]
    elif name.endswith(".deb"):
        command = ["dpkg-deb", "-x", str(artefact), str(into)]
    else:
        raise SystemExit(f"{name}: not a kind of package this release makes")
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    # The zip and the .msi hold one folder, named for the release or for the install folder.
    top = list(into.iterdir())
    if not name.endswith(".deb") and len(top) == 1 and top[0].is_dir():
        into = top[0]
    # 7-Zip writes out the installer's script as it reads it; the installer does not hold it.
    return into, sorted(p for p in into.rglob("*") if p.is_file() and p.name != "[NSIS].nsi")


def digest(path, algorithm):
    return hashlib.new(algorithm, path.read_bytes()).hexdigest()


def spdx_id(text):
    return "".join(c if c.isalnum() or c in ".-" else "-" for c in text)


def write_sbom(output, sources, commit, epoch, repository, artefacts):
    created = datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc)
    version = output.name.split("-")[-1].removesuffix(".spdx.json")
    packages, files, relationships, problems = [], {}, [], []
    for component in COMPONENTS:
        packages.append({
            "SPDXID": f"SPDXRef-Package-{component.key}", "name": component.name,
            **version_info(version if component is COMPONENTS[0] else component.version(sources)),
            "downloadLocation": "NOASSERTION", "filesAnalyzed": False,
            "licenseConcluded": component.licence, "licenseDeclared": component.declared,
            "copyrightText": "NOASSERTION", "comment": component.comment,
            **({} if component is COMPONENTS[0] else {"externalRefs": [{
                "referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                "referenceLocator": component.purl(sources)}]}),
        })
    for artefact in artefacts:
        artefact_id = f"SPDXRef-Package-{spdx_id(artefact.name)}"
        packages.append({
            "SPDXID": artefact_id, "name": artefact.name, "versionInfo": version,
            "packageFileName": artefact.name, "downloadLocation": "NOASSERTION",
            "filesAnalyzed": False, "licenseConcluded": "NOASSERTION",
            "licenseDeclared": "NOASSERTION", "copyrightText": "NOASSERTION",
            "checksums": [{"algorithm": "SHA256", "checksumValue": digest(artefact, "sha256")}],
        })
        relationships.append(("SPDXRef-DOCUMENT", "DESCRIBES", artefact_id))
        in_debian_package = artefact.name.endswith(".deb")
        with tempfile.TemporaryDirectory() as folder:
            root, unpacked = unpack(artefact, pathlib.Path(folder))
            for path in unpacked:
                name = path.relative_to(root).as_posix()
                held_by = components_of(name, in_debian_package)
                if not held_by:
                    problems.append(f"{artefact.name}: {name} is named by no component")
                    continue
                for component in held_by:
                    if in_debian_package or not component.texts:
                        continue
                    for text in component.texts:
                        if not (root / "licences" / component.key / text).is_file():
                            problems.append(f"{artefact.name}: {name} is {component.name}, whose "
                                            f"licences/{component.key}/{text} it does not carry")
                sha256 = digest(path, "sha256")
                file_id = f"SPDXRef-File-{spdx_id(name)}-{sha256[:12]}"
                if file_id not in files:
                    files[file_id] = {
                        "SPDXID": file_id, "fileName": f"./{name}",
                        "checksums": [{"algorithm": "SHA1", "checksumValue": digest(path, "sha1")},
                                      {"algorithm": "SHA256", "checksumValue": sha256}],
                        "licenseConcluded": " AND ".join(
                            f"({c.licence})" if " " in c.licence and len(held_by) > 1
                            else c.licence for c in held_by),
                        "copyrightText": "NOASSERTION",
                        "comment": "; ".join(f"{c.name}" for c in held_by if c.name),
                    }
                    for component in held_by:
                        relationships.append((f"SPDXRef-Package-{component.key}", "CONTAINS",
                                              file_id))
                relationships.append((artefact_id, "CONTAINS", file_id))
    if problems:
        raise SystemExit("\n".join(problems))
    document = {
        "spdxVersion": "SPDX-2.3", "dataLicense": "CC0-1.0", "SPDXID": "SPDXRef-DOCUMENT",
        "name": output.name.removesuffix(".spdx.json"),
        "documentNamespace": f"{repository.rstrip('/')}/spdx/{output.name}/"
                             f"{uuid.uuid5(uuid.NAMESPACE_URL, commit)}",
        "creationInfo": {"created": created.strftime("%Y-%m-%dT%H:%M:%SZ"),
                         "creators": ["Organization: ORVANE", "Tool: third_party.py"]},
        "packages": packages, "files": list(files.values()),
        "hasExtractedLicensingInfos": [{
            "licenseId": "LicenseRef-orvane", "name": "The licence of ORVANE Experimentalist",
            "extractedText": project_licence_text()}],
        "relationships": [{"spdxElementId": a, "relationshipType": t, "relatedSpdxElement": b}
                          for a, t, b in dict.fromkeys(relationships)],
    }
    output.write_text(json.dumps(document, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")


def project_licence_text():
    copyright_file = pathlib.Path(__file__).resolve().parents[2] / "debian" / "copyright"
    lines = copyright_file.read_text(encoding="utf-8").splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("License: LicenseRef-orvane"))
    body = []
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        body.append("" if line.strip() == "." else line.strip())
    return "\n".join(body)


def main(arguments):
    if arguments[:1] == ["licences"] and len(arguments) == 3:
        stage_licences(pathlib.Path(arguments[1]), pathlib.Path(arguments[2]))
    elif arguments == ["sources"]:
        print("\n".join(c.source_package for c in COMPONENTS if c.source_shipped))
    elif arguments[:1] == ["sbom"] and len(arguments) >= 7:
        output, sources, commit, epoch, repository = arguments[1:6]
        write_sbom(pathlib.Path(output), pathlib.Path(sources), commit, epoch, repository,
                   [pathlib.Path(a) for a in arguments[6:]])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
