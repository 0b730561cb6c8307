#!/usr/bin/env python3
"""The link check on small trees: what it must accept and each kind of link that points nowhere."""
import tempfile
import unittest
from pathlib import Path

from markdown_links import check_links

HEADINGS = """# Getting `dev.sh` to run

## What it writes (the file, where it goes)

## Set-up

## Set-up

## <a id="old-name"></a>Kept [with a link](#set-up)

Read on
-------

```sh
# Not a heading
```
"""

# name, the tree's files, the broken links reported: (file:line: target, why)
CASES = [
    ("anchors as GitHub forms them", {
        "README.md": HEADINGS + "\n".join([
            "[a](#getting-devsh-to-run) [b](#what-it-writes-the-file-where-it-goes)",
            "[c](#set-up) [d](#set-up-1) [e](#read-on) [f](docs/a.md#über-größe)",
            "[g](#kept-with-a-link) [h](#old-name)",
        ]),
        "docs/a.md": "# Über größe\n\n[back](../README.md#set-up-1)\n",
    }, []),
    ("files and pictures beside and above", {
        "README.md": "![p](docs/screenshots/p.png)\n[d](docs/a.md) [folder](docs/)\n",
        "docs/a.md": "![p](screenshots/p.png) [r](../README.md) [s](a%20b.md)\n",
        "docs/a b.md": "# A b\n",
        "docs/screenshots/p.png": "",
    }, []),
    ("what is not a relative link", {
        "README.md": "\n".join([
            "[web](https://example.org/missing) [mail](mailto:a@example.org)",
            "`[code](missing.md)` and ``[two](missing.md)``",
            "```",
            "[fenced](missing.md)",
            "```",
        ]),
    }, []),
    ("a file that is not there", {
        "README.md": "# R\n\n[gone](docs/gone.md) and\n![gone](docs/screenshots/gone.png)\n",
    }, [
        ("README.md:3: docs/gone.md", "no such file"),
        ("README.md:4: docs/screenshots/gone.png", "no such file"),
    ]),
    ("a path moved from the README into docs/ without being fixed", {
        "README.md": "# R\n",
        "docs/a.md": "# A\n\n![p](docs/screenshots/p.png)\n",
        "docs/screenshots/p.png": "",
    }, [("docs/a.md:3: docs/screenshots/p.png", "no such file")]),
    ("an anchor that points nowhere", {
        "README.md": HEADINGS + "\n".join([
            "[own](#nowhere) [numbered past the last](#set-up-2)",
            "[fenced](#not-a-heading) [other file](docs/a.md#nowhere)",
            "[link text over",
            "two lines](#set_up)",
        ]),
        "docs/a.md": "# A\n",
    }, [
        ("README.md:17: #nowhere", "no heading has this anchor"),
        ("README.md:17: #set-up-2", "no heading has this anchor"),
        ("README.md:18: #not-a-heading", "no heading has this anchor"),
        ("README.md:18: docs/a.md#nowhere", "no heading has this anchor"),
        ("README.md:20: #set_up", "no heading has this anchor"),
    ]),
    ("pictures in HTML, as a picture for the dark scheme is given", {
        "README.md": "\n".join([
            "<picture>",
            '<source media="(prefers-color-scheme: dark)" srcset="dark.png 1x, dark-2x.png 2x">',
            '<img src="light.png" alt="light">',
            "</picture>",
        ]),
        "dark.png": "",
        "light.png": "",
    }, [("README.md:2: dark-2x.png", "no such file")]),
]


class CheckLinks(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                root = Path(folder)
                for path, text in files.items():
                    (root / path).parent.mkdir(parents=True, exist_ok=True)
                    (root / path).write_text(text, encoding="utf-8")
                _, broken = check_links(root)
                self.assertEqual(broken, [f"{where}: {why}" for where, why in expected])


if __name__ == "__main__":
    unittest.main()
