#!/usr/bin/python3
"""Checks a bill of materials against SPDX 2.3: the document's shape against
spdx-2.3.schema.json beside this file, every licence identifier against the SPDX licence list
(Debian's node-spdx-license-ids and node-spdx-exceptions), and every element a relationship names.

  check_sbom.py DOCUMENT.spdx.json

Debian's Python, for Debian's python3-jsonschema.
"""
import json
import pathlib
import re
import sys

import jsonschema

LICENCE_LISTS = pathlib.Path("/usr/share/nodejs")


def known(list_name):
    return set(json.loads((LICENCE_LISTS / list_name / "index.json").read_text()))


def licence_problems(expression, licences, exceptions, references):
    if expression in ("NOASSERTION", "NONE"):
        return []
    problems = []
    words = re.findall(r"[^\s()]+", expression)
    for previous, word in zip([None] + words, words):
        if word in ("AND", "OR", "WITH"):
            continue
        if previous == "WITH":
            if word not in exceptions:
                problems.append(f"{word} is no SPDX licence exception")
        elif word.startswith("LicenseRef-"):
            if word not in references:
                problems.append(f"{word} has no extracted licence text")
        elif word.removesuffix("+") not in licences:
            problems.append(f"{word} is no SPDX licence identifier")
    return problems


def problems_of(document):
    schema = json.loads((pathlib.Path(__file__).parent / "spdx-2.3.schema.json").read_text())
    found = [f"{'/'.join(map(str, error.path))}: {error.message}"
             for error in jsonschema.Draft7Validator(schema).iter_errors(document)]
    licences, exceptions = known("spdx-license-ids"), known("spdx-exceptions")
    references = {info["licenseId"] for info in document.get("hasExtractedLicensingInfos", [])}
    elements = {"SPDXRef-DOCUMENT"}
    for element in document.get("packages", []) + document.get("files", []):
        if element["SPDXID"] in elements:
            found.append(f"{element['SPDXID']} is named twice")
        elements.add(element["SPDXID"])
        for field in ("licenseConcluded", "licenseDeclared"):
            found += [f"{element['SPDXID']}: {problem}" for problem in
                      licence_problems(element.get(field, "NOASSERTION"), licences, exceptions,
                                       references)]
    for relationship in document.get("relationships", []):
        for end in ("spdxElementId", "relatedSpdxElement"):
            if relationship[end] not in elements:
                found.append(f"a relationship names {relationship[end]}, which is not here")
    return found


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    problems = problems_of(json.loads(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8")))
    for problem in problems:
        print(f"{sys.argv[1]}: {problem}", file=sys.stderr)
    sys.exit(1 if problems else 0)
