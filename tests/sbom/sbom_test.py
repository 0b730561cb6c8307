#!/usr/bin/python3
"""The release's bill of materials: it names every shipped file, fails on a file that no component
names or whose licence texts are missing, and passes the SPDX checks."""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
THIRD_PARTY = HERE.parent.parent / "packaging" / "release" / "third_party.py"
sys.path.insert(0, str(HERE))
import check_sbom  # noqa: E402

LICENCES = {
    "qt": ["LICENSE.LGPL3", "LICENSE.GPL3", "debian-copyright"],
    "libxml2": ["Copyright", "debian-copyright"],
    "icu": ["LICENSE", "debian-copyright"],
    "gcc-runtime": ["debian-copyright", "GPL-3"],
    "mingw-w64": ["debian-copyright"],
    "nsis": ["debian-copyright"],
}
PROGRAM = ["bin/orvane-experimentalist.exe", "bin/Qt5Core.dll", "bin/platforms/qwindows.dll",
           "bin/libstdc++-6.dll", "bin/libwinpthread-1.dll", "licences/README.txt"]
SOURCES = ["qtbase-opensource-src_5.15.8+dfsg-11+deb12u3.dsc", "libxml2_2.9.14+dfsg-1.3~deb12u6.dsc",
           "icu_72.1-3+deb12u1.dsc"]


def licence_files(leave_out=()):
    return [f"licences/{key}/{name}" for key, names in LICENCES.items() for name in names
            if f"licences/{key}/{name}" not in leave_out]


class BillOfMaterials(unittest.TestCase):
    def make_sbom(self, shipped):
        """The SBOM of a portable zip that holds the given files, and the tool's answer."""
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        (folder / "sources").mkdir()
        for name in SOURCES:
            (folder / "sources" / name).touch()
        artefact = folder / "orvane-experimentalist-1.2-win64.zip"
        with zipfile.ZipFile(artefact, "w") as archive:
            for name in shipped:
                archive.writestr(f"orvane-experimentalist-1.2-win64/{name}", name)
        sbom = folder / "orvane-experimentalist-1.2.spdx.json"
        answer = subprocess.run(
            [sys.executable, str(THIRD_PARTY), "sbom", str(sbom), str(folder / "sources"),
             "0123abc", "1766130000", "https://example.org/orvane", str(artefact)],
            capture_output=True, text=True)
        return sbom, answer

    def test_every_shipped_file_is_named_with_its_licence(self):
        sbom, answer = self.make_sbom(PROGRAM + licence_files())
        self.assertEqual(answer.returncode, 0, answer.stderr)
        document = json.loads(sbom.read_text())
        self.assertEqual(check_sbom.problems_of(document), [])
        licence_of = {f["fileName"]: f["licenseConcluded"] for f in document["files"]}
        self.assertEqual(licence_of["./bin/Qt5Core.dll"], "LGPL-3.0-only AND (MIT AND ZPL-2.1)")
        self.assertIn("MIT AND", licence_of["./bin/orvane-experimentalist.exe"])
        self.assertEqual(len(licence_of), len(PROGRAM) + len(licence_files()))

    def test_a_shipped_file_that_is_not_covered_fails(self):
        cases = [
            ("a library no component names", PROGRAM + ["bin/other.dll"] + licence_files(),
             "bin/other.dll is named by no component"),
            ("a component whose licence is left out", PROGRAM + licence_files(
                {"licences/qt/LICENSE.LGPL3"}), "licences/qt/LICENSE.LGPL3 it does not carry"),
        ]
        for what, shipped, complaint in cases:
            with self.subTest(what):
                _, answer = self.make_sbom(shipped)
                self.assertNotEqual(answer.returncode, 0)
                self.assertIn(complaint, answer.stderr)

    def test_the_spdx_checks_find_faults(self):
        sbom, answer = self.make_sbom(PROGRAM + licence_files())
        self.assertEqual(answer.returncode, 0, answer.stderr)
        cases = [
            ("an unknown licence", lambda d: d["files"][0].update(licenseConcluded="LGPL-3"),
             "LGPL-3 is no SPDX licence identifier"),
            ("an unknown exception", lambda d: d["packages"][1].update(
                licenseConcluded="GPL-3.0-or-later WITH Runtime-exception"),
             "Runtime-exception is no SPDX licence exception"),
            ("a file without SHA1", lambda d: d["files"][0].update(checksums=[
                {"algorithm": "SHA256", "checksumValue": "ab"}]), "checksums"),
            ("a relationship to nothing", lambda d: d["relationships"].append(
                {"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                 "relatedSpdxElement": "SPDXRef-gone"}), "SPDXRef-gone, which is not here"),
            ("another SPDX version", lambda d: d.update(spdxVersion="SPDX-2.2"), "SPDX-2.3"),
        ]
        for what, spoil, complaint in cases:
            with self.subTest(what):
                document = json.loads(sbom.read_text())
                spoil(document)
                self.assertTrue(any(complaint in p for p in check_sbom.problems_of(document)),
                                check_sbom.problems_of(document))


if __name__ == "__main__":
    unittest.main()
