"""Texts that reach the user without the catalogs: the old two-language
Localized calls, Russian (or any non-Latin) letters in the code, and English
literals handed straight to the places where messages go. A literal that is
not a message (an option's name, an ID) has no lower-case word of three
letters, or is marked on its line with "// not a message".
Usage: no_bypass.py FOLDER|FILE..."""

import os
import re
import sys

# Where a message goes, when the literal is its first argument.
SINKS = re.compile(
    r"\b(?:UsageError|LibraryError|LoadError|Fail|Failed|PolicyProblem|CannotLoad|CannotWrite|"
    r"CannotRead|ImGui::(?:Text|TextUnformatted|TextDisabled|TextWrapped|Button|Checkbox|"
    r"SliderInt|SmallButton|TableSetupColumn|SetTooltip|MenuItem))\(\s*\"([^\"]*)\""
    r"|\b(?:Fail|ImGui::TextColored|ImGui::ProgressBar)\([^,()]*,\s*\"([^\"]*)\""
)
ASSIGNED = re.compile(
    r"\b\w*(?:[Ee]rror|[Ww]arning|[Mm]essage|[Rr]eason)\w*\s*(?:=|\+=)\s*(?:std::string\()?\"([^\"]*)\""
)
RETURNED = re.compile(r"return\s*\{\s*nullptr\s*,\s*\"([^\"]*)\"")
PRINTED = re.compile(r"\bf?printf\(\s*(?:stderr|stdout\s*,)?\s*,?\s*\"([^\"]*)\"|\bfputs\(\s*\"([^\"]*)\"")
WORD = re.compile(r"(?<![%\w-])[a-z]{3,}(?![\w-])")
# printf formats of demon's own prefix and separators only.
ALLOWED_WORDS = {"demon"}


def words(literal):
    # A policy's written prefix ("fixed:") is syntax, the same in every language.
    if re.fullmatch(r"[a-z]+:", literal):
        return []
    return [w for w in WORD.findall(literal) if w not in ALLOWED_WORDS]


def problems(path, text):
    for number, line in enumerate(text.splitlines(), 1):
        if "// not a message" in line:
            continue
        if re.search(r"(?<![\w:])Localized\(", line) and not path.endswith("localized.h"):
            yield number, "a Localized(en, ru) call: use Tr and put the Russian in po/ru.po"
        code = line.split("//")[0] if not line.lstrip().startswith('"') else line
        if re.search(r"[^\x00-\x7F]", code) and not line.lstrip().startswith("//"):
            yield number, "letters outside ASCII in the code: a text for the catalogs"
        for pattern in (SINKS, ASSIGNED, RETURNED, PRINTED):
            for match in pattern.finditer(code):
                literal = next(g for g in reversed(match.groups()) if g is not None)
                if words(literal):
                    yield number, f"an English text past the catalogs: \"{literal}\""


# The library's report is its own Russian text; the page quotes its words.
LIBRARY_WORDS = {"Результат", "ВСЕ", "Разность", "атомов", "температур"}


def page_problems(text):
    for number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith("//"):
            continue
        for word in re.findall(r"[\u0400-\u04FF]+", line):
            if word not in LIBRARY_WORDS:
                yield number, f"Cyrillic in the page's code (\"{word}\"): a text for the catalogs"


def sources(places):
    for place in places:
        if os.path.isfile(place):
            yield place
        for folder, _, files in os.walk(place):
            yield from (
                os.path.join(folder, n) for n in sorted(files) if n.endswith((".cpp", ".h", ".mjs"))
            )


bad = 0
for path in sources(sys.argv[1:]):
    text = open(path, encoding="utf-8").read()
    for number, why in (page_problems(text) if path.endswith(".mjs") else problems(path, text)):
        print(f"{path}:{number}: {why}", file=sys.stderr)
        bad += 1
sys.exit(1 if bad else 0)
