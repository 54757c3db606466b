#!/usr/bin/env python3
"""Builds the six help files sys/help/helptext_<lang>.json from the one
source in entries.py.

  make_help.py            writes the files into sys/help of the checkout
  make_help.py --out DIR  writes them into DIR
  make_help.py --check    exits 1 when the files in sys/help differ from
                          what the source gives
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import entries  # noqa: E402

LANGS = ["en", "de", "fr", "es", "ja", "ru"]


def document(lang_index):
    commands = []
    for e in entries.ENTRIES:
        entry = {
            "command": e.command,
            "tokens": e.tokens,
            "type": e.type,
            "section": e.section,
            "brief": e.brief[lang_index],
        }
        if e.usage:
            entry["usage"] = e.usage
        if e.args:
            entry["args"] = {name: text[lang_index] for name, text in e.args}
        for key, text in e.items:
            entry[key] = text[lang_index]
        if e.ref:
            entry["ref"] = e.ref
        commands.append(entry)
    return {"commands": commands}


def render(lang_index):
    return json.dumps(document(lang_index), ensure_ascii=False, indent=1) + "\n"


def main(argv):
    out = os.path.join(HERE, "..", "..", "sys", "help")
    check = False
    args = argv[1:]
    while args:
        a = args.pop(0)
        if a == "--out" and args:
            out = args.pop(0)
        elif a == "--check":
            check = True
        else:
            print(__doc__, file=sys.stderr)
            return 2
    stale = []
    if not check:
        os.makedirs(out, exist_ok=True)
    for i, lang in enumerate(LANGS):
        path = os.path.join(out, "helptext_%s.json" % lang)
        text = render(i)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/help/make_help.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
