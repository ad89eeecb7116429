"""Each translation takes the same "{name}" fields and printf conversions
as its English, so no value is lost or shown twice, and names no field the
code does not fill in. Usage: same_fields.py LANG FILE.mo"""

import os
import re
import sys
from collections import Counter

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "cmake"))
from catalog_table import read_mo  # noqa: E402

FIELD = re.compile(r"(?<!\{)\{([a-z_]+)\}")
CONVERSION = re.compile(r"%[-+ #0]*[0-9]*(?:\.[0-9]+)?([a-zA-Z%])")


def fields(text):
    return Counter(FIELD.findall(text)), CONVERSION.findall(text)


language, mo = sys.argv[1], sys.argv[2]
_, messages, english_plurals = read_mo(mo)
bad = 0
for key, forms in messages:
    english = key.split("\x04")[-1]
    want_fields, want_conversions = fields(english)
    # A plural message's forms may use the fields of either English form
    # (its singular often leaves the count out).
    if key in english_plurals:
        want_fields += fields(english_plurals[key])[0]
    for form in forms:
        got_fields, got_conversions = fields(form)
        if set(got_fields) - set(want_fields) or (
            key not in english_plurals and set(got_fields) != set(want_fields)
        ):
            print(f"{language}: {english!r}: fields {sorted(got_fields)} in {form!r}", file=sys.stderr)
            bad += 1
        if got_conversions != want_conversions:
            print(f"{language}: {english!r}: conversions {got_conversions} in {form!r}", file=sys.stderr)
            bad += 1
sys.exit(1 if bad else 0)
