#!/usr/bin/env python3
"""Writes the seed forms of generate_fuzz into corpus/ beside this script.

The bytes follow the layout that generate_fuzz.cpp reads: one byte a choice, two for a wide one
(high byte first), all read from the end of the input, so the stream is written reversed.
"""
import datetime
import pathlib

BLANKS = [0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x85, 0xA0, 0x1680,
          0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009,
          0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000]
NEAR_DAY = datetime.date(2004, 1, 26)


class Stream:
    def __init__(self):
        self.data = []

    def pick(self, count, value):
        assert 0 <= value < count
        if count > 1:
            self.data.append(value)

    def wide(self, value):
        self.data += [value >> 8, value & 0xFF]

    def character(self, c):
        u = ord(c)
        if "a" <= c <= "z":
            self.pick(10, 1), self.pick(26, u - ord("a"))
        elif c in " -":
            self.pick(10, 9), self.pick(2, " -".index(c))
        elif 0x20 <= u < 0x7F:
            self.pick(10, 0), self.pick(95, u - 0x20)
        elif 0xC0 <= u <= 0xFF:
            self.pick(10, 2), self.pick(64, u - 0xC0)
        elif u in BLANKS:
            self.pick(10, 3), self.pick(len(BLANKS), BLANKS.index(u))
        elif u < 0x20:
            self.pick(10, 4), self.pick(32, u)
        elif 0xD800 <= u <= 0xDFFF:
            self.pick(10, 6), self.wide(u - 0xD800)
        elif u > 0xFFFF:
            self.pick(10, 7), self.pick(16, (u - 0x10000) >> 16), self.wide(u & 0xFFFF)
        else:
            self.pick(10, 8), self.wide(u)

    def text(self, text, max_length):
        assert len(text) <= max_length, text
        self.pick(max_length + 1, len(text))
        for c in text:
            self.character(c)

    def date(self, text):
        day = datetime.date.fromisoformat(text)
        offset = (day - NEAR_DAY).days
        if 0 <= offset < 12:
            self.pick(2, 0), self.pick(12, offset)
        else:
            self.pick(2, 1), self.wide(day.year - 1752), self.pick(12, day.month - 1)
            self.pick(31, day.day - 1)

    def bytes(self):
        return bytes(reversed(self.data))


STATES = ["active", "inactive", "retired", "deceased"]
STATUSES = ["no status", "researcher", "engineer", "post-doc", "PhD student", "master student",
            "undergraduate student"]


def seed(first, family, state="active", email="", phone="", comments="", orcid="", isni="",
         researcher_id="", scopus="", links=(), previous=(), current=()):
    """previous: {slot: (acronym, status, begin, end, comments)}; current: {slot: (acronym,
    status, begin, comments)}; links: {pair: (name, url)}."""
    s = Stream()
    s.text(first, 32), s.text(family, 32), s.pick(4, STATES.index(state))
    s.text(email, 32), s.text(phone, 24), s.text(comments, 64), s.text(orcid, 24)
    s.text(isni, 24), s.text(researcher_id, 24), s.text(scopus, 24)
    links, previous, current = dict(links), dict(previous), dict(current)
    for pair in range(1, 5):
        name, url = links.get(pair, ("", ""))
        s.text(name, 32), s.text(url, 48)
    for slot in range(1, 7):
        s.pick(2, slot in previous)
        if slot in previous:
            acronym, status, begin, end, text = previous[slot]
            s.text(acronym, 16), s.pick(7, STATUSES.index(status))
            s.date(begin), s.date(end), s.text(text, 48)
    for slot in range(1, 5):
        s.pick(2, slot in current)
        if slot in current:
            acronym, status, begin, text = current[slot]
            s.text(acronym, 16), s.pick(7, STATUSES.index(status))
            s.date(begin), s.text(text, 48)
    return s.bytes()


IPGP = {1: ("IPGP", "researcher", "2015-09-01", "")}

SEEDS = {
    "minimal": seed("Ana", "Smith", current=IPGP),
    "accents_and_links": seed(
        "  Þóra ", "Guðmundsdóttir", state="retired", email=" thora@example.is ",
        phone="+354 555 1234", comments="Première ligne\n\n  Second line  \n",
        orcid="0000-0001-5109-3700", isni="0000 0001 2103 2683", scopus="57209999999",
        links={1: ("Page de Þóra", "https://example.is/þóra"),
               4: ("Blog", " https://blog.example.is")},
        current=IPGP),
    "markup": seed(
        "zoe", "O'Neill", email="zoe@example.org", comments="Worked for AT&T on <b>R&D</b>",
        scopus=" 7004212771 ", links={3: ("R&D page", "https://example.org/?a=1&b=<2>")},
        current=IPGP),
    "blank_optional_fields": seed(
        "Ana", "Smith", email="   ", orcid=" ", isni="\t",
        links={1: ("Only a name", ""), 2: ("", "https://only.example/url"),
               3: ("  ", "https://blank.example/name")},
        current=IPGP),
    "identifiers_and_links_mix": seed(
        "jean-luc", "de la Tour", state="inactive", researcher_id="A-1234-2008",
        scopus="35000000000",
        links={1: ("Équipe", "https://one.example"), 4: ("Four", "https://four.example")},
        current=IPGP),
    "all_ten_slots_with_ties": seed(
        "Marie Anne", "O'Neill", email="ma@example.org", orcid="0000-0002-1825-0097",
        previous={n: ("PREV%d" % n, STATUSES[n], "2004-01-%02d" % (26 + n % 3),
                      "2005-01-01", "") for n in range(1, 7)},
        current={1: ("CUR1", "engineer", "2004-02-01", ""),
                 2: ("CUR2", "post-doc", "2004-01-31", "Visiting"),
                 3: ("CUR3", "no status", "2004-01-31", ""),
                 4: ("CUR4", "researcher", "9999-12-31", "")}),
    "greek_and_astral": seed(
        "Σίσυφος", "ΟΔΥΣΣΕΥΣ", email="sisyphus@example.gr", comments="Rock \U0001F600 again",
        links={2: ("Λόφος", "https://example.gr/\U0001F600")},
        current={2: ("ΛΑΒ", "PhD student", "1752-09-14", "αρχή")}),
    "case_mapping_edges": seed(
        "ÿvonne", "Łukasz-ßtraße", phone="\u200b+1 <2>", comments="Rene\u0301 and İstanbul",
        current={4: ("ﬀ lab", "master student", "2020-02-29", "")}),
    "cdata_markers_and_returns": seed(
        " Jo\rsé]]> ", "Smith & <Sons> ]]>", email="a&b@example.org", orcid="]]>",
        isni=" i&i ", comments="  é]]>\r\n<tag>&amp;\n\n\t",
        links={2: ("R&D ]]> page", "]]>\r\U0001F600 ")},
        previous={1: (" x\ty ", "no status", "1999-01-01", "2000-01-01", "]]]]>>")},
        current={3: ("A&B <é>", "engineer", "2001-01-01", "\rñ]]>\r")}),
    "control_character_in_lab_comment": seed(
        "Ana", "Smith", email="ana@example.org",
        current={1: ("IPGP", "researcher", "2015-09-01", "bell\x07here")}),
    "noncharacter_in_phone": seed(
        "Ana", "Smith", phone="+33 1 \ufffe 23", current=IPGP),
    "lone_surrogate_in_link": seed(
        "Ana", "Smith", links={1: ("Page \ud800", "https://example.org")}, current=IPGP),
    "blanks_of_every_kind": seed(
        "\u00a0Ana\u3000", "\u2028van\tder\u00a0Berg\u205f", email="\u2003a@b.c\u0085",
        comments="\u1680\u2000 kept \u202f", researcher_id="\x1c\x1dB-1\x1e\x1f",
        current={2: ("\u2009CRÉO ", "undergraduate student", "2004-01-31", "")}),
    "previous_only_end_before_begin": seed(
        "Ægir", "Þórsson", state="deceased",
        previous={2: ("BACK", "engineer", "2010-06-15", "2008-03-01", "Géo"),
                  4: ("Géo Lab ", "no status", "2010-06-15", "2011-01-01", "")},
        current={1: ("NOW", "researcher", "1900-01-02", "")}),
}

if __name__ == "__main__":
    directory = pathlib.Path(__file__).resolve().parent / "corpus"
    directory.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (directory / name).write_bytes(data)
