#!/usr/bin/python3
"""Lighthouse's lockfile as Debian 12's npm (9.2) reads it: that npm stops at a dependency asked
for by a tag ("latest") once the package has overrides, so every dependency in the lock must name
versions, and the overridden ones the versions the overrides pin.

    lockfile_test.py LIGHTHOUSE_FOLDER
"""
import json
import os
import re
import sys
import unittest

# A tag is a bare word; versions and ranges start with a digit, an operator, x or *.
TAG = re.compile(r"^[A-Za-z][A-Za-z0-9._-]*$")


def nested(overrides):
    for name, rule in overrides.items():
        if isinstance(rule, dict):
            yield from nested(rule)
        else:
            yield name, rule


class Lockfile(unittest.TestCase):
    def setUp(self):
        folder = FOLDER
        with open(os.path.join(folder, "package.json")) as f:
            self.package = json.load(f)
        with open(os.path.join(folder, "package-lock.json")) as f:
            self.lock = json.load(f)

    def test_no_dependency_is_asked_for_by_a_tag(self):
        tagged = [
            f"{where or 'the root'} asks for {name}@{wanted}"
            for where, entry in self.lock["packages"].items()
            for kind in ("dependencies", "optionalDependencies", "peerDependencies")
            for name, wanted in entry.get(kind, {}).items()
            if TAG.match(wanted) and wanted != "x"
        ]
        self.assertEqual(tagged, [], "Debian's npm cannot read these")

    def test_what_the_overrides_pin_is_what_the_lock_holds(self):
        for name, version in nested(self.package.get("overrides", {})):
            held = self.lock["packages"].get(f"node_modules/{name}", {}).get("version")
            self.assertEqual(held, version, name)


if __name__ == "__main__":
    FOLDER = sys.argv.pop(1)
    unittest.main()
