#!/usr/bin/env python3
"""Collects the program's string-table texts (id and text) from the design documents given on
the command line and writes platform/vdStringTable.cpp.

  extract_strings.py [--check] [--out FILE] DOC...

Recognised forms (KEY is "string", "strings", "message", "messages", optionally after "text"):
  KEY 182 "text"      KEY 61666 ("text"    KEY 62022, "text"    KEY is 61694 "text"
  "text" (KEY 181)    "text" (KEY 161; ...)
  rows of message tables (header "| id | text | when |"):   | 61493 | "text" | ... |
  (command tables are left out: their texts are menu labels, not string-table entries)
  runs of blanks: "string-table entries of blanks ...: ... 104 (30 blanks), 105 (33), ..."
    (an id followed by its count of blanks in brackets, up to the end of the paragraph)
Texts quoted in other forms (lists after a first "string NNN", table cells "NNN "text"",
"text" (NNN)) are taken only for the ids in ACCEPT_PLAIN, chosen by hand: such numbers are as
often control, dialog or command ids. MANUAL holds texts the patterns cannot take (quotes inside).
An id quoted with two different texts is reported as a conflict (exit status 1); ids mentioned
without any text are listed on standard error so they can be looked at by hand. "\\n" and "\\t"
inside a quoted text stand for a line end and a tab, as in the resource scripts.
--check compares the generated table with FILE instead of writing it.
"""
import argparse
import re
import sys

KEY = r"(?:text\s+|message\s+)?(?:strings?|messages?)"
TEXT = r'"((?:[^"\\\n]|\\.)*)"'
FORWARD = re.compile(r"\b" + KEY + r"\s+(?:is\s+)?\(?(\d{2,5})\)?\s*[,:]?\s*\(?" + TEXT)
BACKWARD = re.compile(TEXT + r"\s*\(" + KEY + r"\s+(\d{2,5})\b")
TABLE_ROW = re.compile(r"^\|\s*(\d{2,5})\s*\|\s*" + TEXT + r"\s*\|")
MESSAGE_TABLE_HEADER = re.compile(r"^\|\s*id\s*\|\s*text\s*\|\s*when\s*\|")


def message_table_rows(doc):
    """(position, id, text) of the rows of message tables."""
    pos = 0
    in_table = False
    for line in doc.splitlines(keepends=True):
        if not line.startswith("|"):
            in_table = False
        elif MESSAGE_TABLE_HEADER.match(line):
            in_table = True
        elif in_table:
            m = TABLE_ROW.match(line)
            if m:
                yield pos, int(m.group(1)), m.group(2)
        pos += len(line)


BLANKS_INTRO = re.compile(r"string-table entries of blanks")
BLANKS_ITEM = re.compile(r"(?<![\d.])(\d{2,5})\s*\((\d{1,3})(?:\s+blanks?)?\)")


def blank_runs(doc):
    """(position, id, text) of the blank-run entries: pane widths of the status bar are set by
    indicator strings made only of blanks, which have no quoted text to match."""
    for intro in BLANKS_INTRO.finditer(doc):
        end = doc.find("\n\n", intro.end())
        if end < 0:
            end = len(doc)
        for m in BLANKS_ITEM.finditer(doc, intro.end(), end):
            yield m.start(), int(m.group(1)), " " * int(m.group(2))


PLAIN_FORWARD = re.compile(r"(?<![\d.])(\d{2,5})\)?\s*[,:]?\s*\(?" + TEXT)
PLAIN_BACKWARD = re.compile(TEXT + r"\s*\((\d{2,5})\)")


def ids(*groups):
    out = set()
    for g in groups:
        if isinstance(g, tuple):
            out.update(range(g[0], g[1] + 1))
        else:
            out.add(g)
    return out


ACCEPT_PLAIN = ids(
    (106, 109), 111, (112, 118), 137, 140, 156, 166, 168, 170, 171, 197, 33008, (32817, 32819),
    61495, 61501, 61503, 61514, 61538, 61539, 61547, 61551, 61564, 61565, (61566, 61572),
    (61579, 61581), 61647, 61652, 61653, 61655, 61656, 61662, 61670, 61673, 61676, (61677, 61683),
    61688, 61692, 61693, 61695, 61700, (62000, 62005), (62007, 62009), 62012, 62016, 62017, 62019,
    62020)

MANUAL = {
    110: 'Failed to import vdx file. There is insufficient space on "%1" drive',
}

MENTION = re.compile(r"\b" + KEY + r"\s+(?:is\s+)?\(?(\d{2,5})\b")


def collect(paths):
    found = {}      # id -> {text: [places]}
    mentioned = {}  # id -> first place
    for path in paths:
        with open(path, encoding="utf-8") as f:
            doc = f.read()
        def place(pos):
            return "%s:%d" % (path, doc.count("\n", 0, pos) + 1)
        for m in FORWARD.finditer(doc):
            found.setdefault(int(m.group(1)), {}).setdefault(m.group(2), []).append(place(m.start()))
        for m in BACKWARD.finditer(doc):
            found.setdefault(int(m.group(2)), {}).setdefault(m.group(1), []).append(place(m.start()))
        for at, sid, text in message_table_rows(doc):
            found.setdefault(sid, {}).setdefault(text, []).append(place(at))
        for at, sid, text in blank_runs(doc):
            found.setdefault(sid, {}).setdefault(text, []).append(place(at))
        plain = {}
        for m in PLAIN_BACKWARD.finditer(doc):
            sid = int(m.group(2))
            if sid in ACCEPT_PLAIN:
                plain.setdefault(sid, {}).setdefault(m.group(1), []).append(place(m.start()))
        for m in PLAIN_FORWARD.finditer(doc):
            sid = int(m.group(1))
            # "text" (NNN), "text" (MMM) lists would pair NNN with the next text: the backward form wins.
            if sid in ACCEPT_PLAIN and sid not in plain_backward_ids(doc):
                plain.setdefault(sid, {}).setdefault(m.group(2), []).append(place(m.start()))
        for sid, texts in plain.items():
            for t, places in texts.items():
                found.setdefault(sid, {}).setdefault(t, []).extend(places)
        for m in MENTION.finditer(doc):
            mentioned.setdefault(int(m.group(1)), place(m.start()))
    for sid, text in MANUAL.items():
        found[sid] = {text: ["manual"]}
    return found, mentioned


def plain_backward_ids(doc, _cache={}):
    if id(doc) not in _cache:
        _cache[id(doc)] = {int(m.group(2)) for m in PLAIN_BACKWARD.finditer(doc)}
    return _cache[id(doc)]


def c_literal(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text) and text[i + 1] in "nt":
            out.append("\\" + text[i + 1])
            i += 2
            continue
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif ord(c) > 127:
            out.extend("\\x%02x\"\"" % b for b in c.encode("utf-8"))
        else:
            out.append(c)
        i += 1
    return '"' + "".join(out) + '"'


def render(table):
    lines = [
        "// Generated by platform/tools/extract_strings.py from the design documents; do not edit by",
        "// hand. The program's string table: every text the program loads by id, sorted by id.",
        '#include "vdStrings.h"',
        "",
        "// clang-format off",
        "namespace {",
        "const vdStringEntry kTable[] = {",
    ]
    for sid in sorted(table):
        lines.append("    {%d, %s}," % (sid, c_literal(table[sid])))
    lines += [
        "};",
        "}  // namespace",
        "",
        "const vdStringEntry* vdStringTable(std::size_t* count) {",
        "  if (count) *count = sizeof(kTable) / sizeof(kTable[0]);",
        "  return kTable;",
        "}",
        "// clang-format on",
        "",
    ]
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=None)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("docs", nargs="+")
    args = ap.parse_args()
    found, mentioned = collect(args.docs)
    status = 0
    table = {}
    for sid, texts in sorted(found.items()):
        if len(texts) > 1:
            status = 1
            print("conflict for id %d:" % sid, file=sys.stderr)
            for t, places in texts.items():
                print("   %r at %s" % (t, ", ".join(places)), file=sys.stderr)
        table[sid] = next(iter(texts))
    for sid, where in sorted(mentioned.items()):
        if sid not in table:
            print("id %d without a text (first at %s)" % (sid, where), file=sys.stderr)
    text = render(table)
    if args.check:
        with open(args.out, encoding="utf-8") as f:
            if f.read() != text:
                print("table differs from %s" % args.out, file=sys.stderr)
                status = 1
    elif args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    print("%d ids" % len(table), file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
