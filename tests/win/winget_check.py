#!/usr/bin/python3
"""The winget manifest that the build writes, checked against what manifest
schema 1.6.0 asks of each of its three files (the multi-file form: version,
installer, default locale): the required keys, no key the schema does not
name, each value's type, length, pattern or list of allowed values; and
against the installer it describes: its SHA-256, both scopes with their
switches, the nullsoft type.

    winget_check.py MANIFEST-FOLDER SETUP.EXE

MANIFEST-FOLDER is winget/ of the build (it holds <identifier>/<version>/)."""

import hashlib
import os
import re
import sys
import unittest

import yaml

FOLDER, SETUP = sys.argv[1], sys.argv[2]

# The patterns and limits of schema 1.6.0, as it writes them.
IDENTIFIER = r'^[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}(\.[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}){1,7}$'
VERSION = r'^[^\\/:\*\?"<>\|\x01-\x1f]+$'
LOCALE = r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$"
PART = r"(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])"
MANIFEST_VERSION = rf"^{PART}(\.{PART}){{2}}$"
OS_VERSION = rf"^{PART}(\.{PART}){{0,3}}$"
URL = r"^([Hh][Tt][Tt][Pp][Ss]?)://.+$"
SHA256 = r"^[A-Fa-f0-9]{64}$"


def text(pattern=None, low=None, high=None):
    return ("text", pattern, low, high)


def one_of(*values):
    return ("enum", values)


def items(rule, most=None):
    return ("list", rule, most)


COMMON = {
    "PackageIdentifier": text(IDENTIFIER, None, 128),
    "PackageVersion": text(VERSION, None, 128),
    "ManifestVersion": text(MANIFEST_VERSION),
}
SWITCH = text(None, 1, 512)
SWITCHES = {"Silent": SWITCH, "SilentWithProgress": SWITCH, "Interactive": SWITCH,
            "InstallLocation": SWITCH, "Log": SWITCH, "Upgrade": SWITCH,
            "Custom": text(None, 1, 2048)}
INSTALLER_TYPES = ("msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn", "pwa",
                   "portable")
# The keys this manifest may use at the root or in an installer (the schema
# names more: Dependencies, Markets ...; a key outside this table fails).
SHARED_INSTALLER_KEYS = {
    "InstallerLocale": text(LOCALE, None, 20),
    "MinimumOSVersion": text(OS_VERSION),
    "InstallerType": one_of(*INSTALLER_TYPES),
    "Scope": one_of("user", "machine"),
    "InstallModes": items(one_of("interactive", "silent", "silentWithProgress"), 3),
    "InstallerSwitches": ("object", SWITCHES, ()),
    "UpgradeBehavior": one_of("install", "uninstallPrevious"),
    "ElevationRequirement": one_of("elevationRequired", "elevationProhibited", "elevatesSelf"),
}
INSTALLER = dict(SHARED_INSTALLER_KEYS, **{
    "Architecture": one_of("x86", "x64", "arm", "arm64", "neutral"),
    "InstallerUrl": text(URL, None, 2048),
    "InstallerSha256": text(SHA256),
})
SCHEMAS = {
    "version": (dict(COMMON, **{"DefaultLocale": text(LOCALE, None, 20),
                                "ManifestType": one_of("version")}),
                ("PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType",
                 "ManifestVersion")),
    "installer": (dict(COMMON, **SHARED_INSTALLER_KEYS, **{
        "ManifestType": one_of("installer"),
        "Installers": items(("object", INSTALLER, ("Architecture", "InstallerUrl",
                                                   "InstallerSha256")), 1024),
    }), ("PackageIdentifier", "PackageVersion", "Installers", "ManifestType", "ManifestVersion")),
    "defaultLocale": (dict(COMMON, **{
        "PackageLocale": text(LOCALE, None, 20),
        "Publisher": text(None, 2, 256),
        "PublisherUrl": text(URL, None, 2048),
        "PackageName": text(None, 2, 256),
        "PackageUrl": text(URL, None, 2048),
        "License": text(None, 3, 512),
        "LicenseUrl": text(URL, None, 2048),
        "Copyright": text(None, 3, 512),
        "ShortDescription": text(None, 3, 256),
        "Description": text(None, 3, 10000),
        "Moniker": text(None, 1, 40),
        "Tags": items(text(None, 1, 40), 16),
        "ManifestType": one_of("defaultLocale"),
    }), ("PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName",
         "License", "ShortDescription", "ManifestType", "ManifestVersion")),
}


def problems(value, rule, where):
    """What in `value` breaks `rule`, as a list of texts naming the place."""
    kind = rule[0]
    if kind == "text":
        _, pattern, low, high = rule
        if not isinstance(value, str):
            return [f"{where}: not a string: {value!r}"]
        found = []
        if pattern and not re.match(pattern, value):
            found.append(f"{where}: {value!r} does not match {pattern}")
        if low is not None and len(value) < low:
            found.append(f"{where}: shorter than {low}")
        if high is not None and len(value) > high:
            found.append(f"{where}: longer than {high}")
        return found
    if kind == "enum":
        return [] if value in rule[1] else [f"{where}: {value!r} is not one of {rule[1]}"]
    if kind == "list":
        _, each, most = rule
        if not isinstance(value, list) or not value:
            return [f"{where}: not a list with items"]
        found = [f"{where}: more than {most} items"] if most and len(value) > most else []
        if any(value.count(v) > 1 for v in value if not isinstance(v, dict)):
            found.append(f"{where}: items repeat")
        for i, v in enumerate(value):
            found += problems(v, each, f"{where}[{i}]")
        return found
    if kind == "object":
        _, keys, required = rule
        if not isinstance(value, dict):
            return [f"{where}: not a mapping"]
        found = [f"{where}: lacks {k}" for k in required if k not in value]
        for k, v in value.items():
            if k not in keys:
                found.append(f"{where}: {k} is not a key of the schema's")
            else:
                found += problems(v, keys[k], f"{where}.{k}")
        return found
    raise ValueError(kind)


def load(path):
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    return raw, yaml.safe_load(raw)


class Manifest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        (identifier,) = os.listdir(FOLDER)
        (version,) = os.listdir(os.path.join(FOLDER, identifier))
        cls.identifier, cls.version = identifier, version
        cls.dir = os.path.join(FOLDER, identifier, version)
        cls.files = sorted(os.listdir(cls.dir))

    def manifest(self, name, kind):
        raw, data = load(os.path.join(self.dir, name))
        self.assertEqual(raw.splitlines()[0],
                         "# yaml-language-server: $schema=https://aka.ms/winget-manifest."
                         f"{kind.lower()}.1.6.0.schema.json")
        keys, required = SCHEMAS[kind]
        self.assertEqual(problems(data, ("object", keys, required), name), [])
        self.assertEqual(data["ManifestType"], kind)
        self.assertEqual(data["ManifestVersion"], "1.6.0")
        self.assertEqual(data["PackageIdentifier"], self.identifier)
        self.assertEqual(data["PackageVersion"], self.version)
        return data

    def test_three_files_named_for_the_package(self):
        self.assertEqual(self.files, sorted([f"{self.identifier}.yaml",
                                             f"{self.identifier}.installer.yaml",
                                             f"{self.identifier}.locale.ru-RU.yaml"]))
        self.assertEqual(self.version, "1.0.0")

    def test_version_file(self):
        data = self.manifest(f"{self.identifier}.yaml", "version")
        self.assertEqual(data["DefaultLocale"], "ru-RU")

    def test_installer_file(self):
        data = self.manifest(f"{self.identifier}.installer.yaml", "installer")
        self.assertEqual(data["InstallerType"], "nullsoft")
        with open(SETUP, "rb") as f:
            sha = hashlib.sha256(f.read()).hexdigest().upper()
        scopes = {}
        for i in data["Installers"]:
            self.assertEqual(i["InstallerSha256"].upper(), sha, "the installer as built")
            self.assertEqual(i["Architecture"], "x64")
            self.assertTrue(i["InstallerUrl"].endswith("/zelcalc-1.0.0-setup.exe"))
            scopes[i["Scope"]] = i["InstallerSwitches"]["Custom"]
        self.assertEqual(scopes, {"user": "/CurrentUser", "machine": "/AllUsers"})

    def test_default_locale_file(self):
        data = self.manifest(f"{self.identifier}.locale.ru-RU.yaml", "defaultLocale")
        self.assertEqual(data["PackageLocale"], "ru-RU")
        self.assertEqual(data["License"], "GPL-3.0-or-later")

    def test_the_check_catches_a_broken_manifest(self):
        keys, required = SCHEMAS["installer"]
        _, good = load(os.path.join(self.dir, f"{self.identifier}.installer.yaml"))
        broken = [
            ("no Installers", lambda d: d.pop("Installers")),
            ("a short hash", lambda d: d["Installers"][0].update(InstallerSha256="ABC")),
            ("an unknown type", lambda d: d.update(InstallerType="nsis")),
            ("a key of another file", lambda d: d.update(Publisher="someone")),
            ("an empty switch", lambda d: d["Installers"][1]["InstallerSwitches"].update(Custom="")),
            ("an http-less address", lambda d: d["Installers"][0].update(InstallerUrl="ftp://x")),
        ]
        for name, breaking in broken:
            data = yaml.safe_load(yaml.safe_dump(good))
            breaking(data)
            with self.subTest(name):
                self.assertNotEqual(problems(data, ("object", keys, required), "m"), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
