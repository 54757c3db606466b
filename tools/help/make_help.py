#!/usr/bin/env python3
"""Builds the six help files sys/help/helptext_<lang>.json from the one
source in entries.py.

  make_help.py            writes the files into sys/help of the checkout
  make_help.py --out DIR  writes them into DIR
  make_help.py --check    exits 1 when the files in sys/help differ from
                          what the source gives
  make_help.py --missing  lists the texts of teach.py that a language's
                          table does not translate yet
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import entries  # noqa: E402
import teach  # noqa: E402
import translations  # noqa: E402

LANGS = ["en", "de", "fr", "es", "ja", "ru"]

# What an example needs, said under it.
NEEDS_TEXT = {
    "window": "(Needs the screen of a window.)",
    "device": "(Needs hardware or a host feature that this system does not have here.)",
    "file": "(Needs a file that does not come with the system.)",
    "prompt": "(Type these lines at the prompt, one after the other.)",
}


PARAGRAPH_ORDER = {"desc": 0, "note": 2, "bugs": 3}


def tr(text, lang_index, missing):
    """The text of teach.py in the given language; English where the
    language's table has no translation yet."""
    if lang_index == 0 or not any(c.isalpha() for c in text):
        return text
    table = translations.TABLES[lang_index]
    if text in table:
        return table[text]
    # Texts joined from shared parts are translated part by part.
    if "; " in text:
        return translations.JOIN[lang_index].join(
            tr(part, lang_index, missing) for part in text.split("; "))
    missing.add((LANGS[lang_index], text))
    return text


def example_text(command, lang_index, missing):
    # The help shows a backslash only when it is doubled.
    code = teach.EXAMPLES[command].replace("\\", "\\\\")
    need = teach.NEEDS.get(command)
    if need:
        code += "\n" + tr(NEEDS_TEXT[need], lang_index, missing)
    return code


def document(lang_index, missing=None):
    if missing is None:
        missing = set()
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
        args = {name: text[lang_index] for name, text in e.args}
        for name, text in teach.ARGS.get(e.command, []):
            assert name not in args, (e.command, name)
            args[name] = tr(text, lang_index, missing)
        if args:
            entry["args"] = args
        if e.command in teach.RESULTS:
            key = "res" if e.type == "bo" else "ret"
            entry[key] = tr(teach.RESULTS[e.command], lang_index, missing)
        # A description comes before the other paragraphs, a note after them.
        for key, text in sorted(e.items, key=lambda item: PARAGRAPH_ORDER.get(item[0], 1)):
            assert key not in entry and key != "example", (e.command, key)
            entry[key] = text[lang_index]
        if e.command in teach.EXAMPLES:
            entry["example"] = example_text(e.command, lang_index, missing)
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
        elif a == "--missing":
            missing = set()
            for i in range(1, len(LANGS)):
                document(i, missing)
            for lang, text in sorted(missing):
                print("%s: %s" % (lang, text))
            return 0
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
