#!/usr/bin/python3
"""Every function that a public header under src/ declares has a definition in the built libraries.

A caller of a function that is declared and never defined compiles and fails only when it links,
perhaps long after the declaration landed. This check parses every public header of src/ with
libclang (one translation unit that includes them all), lists the functions they declare and
compares their mangled names with the symbols the libraries of the build folder define (nm).

Not listed: pure virtual, deleted and defaulted functions, functions defined in a header (inline
or not), templates and whatever is declared inside one, and everything outside src/'s public
headers (the platform stand-in, the standard library).

    tools/check-definitions.py [build folder]     (default: build; it must be built)

Exits 1, naming each function with its header and line, when one has no definition. A function
whose definition another change is bringing may stand in tools/definitions-pending.txt (its name
as this check prints it, one a line) until that change lands; one listed there and defined is
named, to be taken off the list.
"""

import os
import re
import subprocess
import sys
import tempfile

SYSTEM_PYTHON = "/usr/bin/python3"

try:
    import clang.cindex as ci
except ImportError:
    # The bindings are the system's (tools/install-deps.sh): another interpreter on the PATH lacks them.
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.path.exists(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, os.path.abspath(__file__)] + sys.argv[1:])
    sys.exit("check-definitions: the libclang bindings are missing (tools/install-deps.sh installs them)")

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
K = ci.CursorKind

# Kinds whose children are looked at.
CONTAINERS = {K.NAMESPACE, K.CLASS_DECL, K.STRUCT_DECL, K.UNION_DECL, K.LINKAGE_SPEC, K.UNEXPOSED_DECL}
FUNCTIONS = {K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.CONVERSION_FUNCTION}
TEMPLATES = {K.CLASS_TEMPLATE, K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION, K.FUNCTION_TEMPLATE}


PENDING = "tools/definitions-pending.txt"


def read_pending():
    try:
        with open(os.path.join(ROOT, PENDING)) as f:
            return set(l.strip() for l in f if l.strip() and not l.startswith("#"))
    except FileNotFoundError:
        return set()


def public_headers():
    headers = []
    for folder, _, files in os.walk(os.path.join(ROOT, "src")):
        if os.path.basename(folder) != "public":
            continue
        headers += [os.path.join(folder, f) for f in files if f.endswith(".h")]
    return sorted(headers)


def include_folders():
    folders = []
    for top in ("src", "platform"):
        for folder, _, _ in os.walk(os.path.join(ROOT, top)):
            if os.path.basename(folder) == "public":
                folders.append(folder)
    return sorted(folders)


def file_of(cursor):
    f = cursor.location.file
    return os.path.realpath(f.name) if f else None


def is_deleted(cursor):
    # libclang 14 has no predicate for it; a deleted function is the one kind it calls not available.
    return cursor.availability == ci.AvailabilityKind.NOT_AVAILABLE


def defined_in_headers(cursor):
    if cursor.is_definition():
        return True
    definition = cursor.get_definition()
    return definition is not None and file_of(definition) is not None and definition.kind in FUNCTIONS


def normalise(mangled):
    # A constructor or destructor is defined in several variants (complete, base, deleting); any one
    # of them means its body is there.
    return re.sub(r"(C[1-5]|D[0-5])(?=E|I|B)", "X", mangled)


def declarations(unit, headers):
    """(mangled name, header, line, display name) of each function the headers declare without body."""
    found = {}

    def visit(cursor):
        for child in cursor.get_children():
            where = file_of(child)
            if where not in headers:
                continue
            if child.kind in TEMPLATES:
                continue
            if child.kind == K.FRIEND_DECL:
                visit(child)
            elif child.kind in CONTAINERS:
                visit(child)
            elif child.kind in FUNCTIONS:
                consider(child, where)

    def consider(cursor, where):
        if defined_in_headers(cursor):
            return
        if cursor.kind in (K.CXX_METHOD, K.DESTRUCTOR, K.CONSTRUCTOR, K.CONVERSION_FUNCTION):
            if cursor.is_pure_virtual_method() or cursor.is_default_method():
                return
        if is_deleted(cursor):
            return
        mangled = cursor.mangled_name
        if not mangled:
            return
        parents = []
        p = cursor.semantic_parent
        while p is not None and p.kind != K.TRANSLATION_UNIT:
            if p.spelling:
                parents.append(p.spelling)
            p = p.semantic_parent
        name = "::".join(list(reversed(parents)) + [cursor.displayname])
        found.setdefault(normalise(mangled), (os.path.relpath(where, ROOT), cursor.location.line, name))

    visit(unit.cursor)
    return found


def defined_symbols(build):
    archives, shared = [], []
    for folder, _, files in os.walk(build):
        for f in files:
            path = os.path.join(folder, f)
            if f.endswith(".a"):
                archives.append(path)
            elif f.endswith(".so"):
                shared.append(path)
    if not archives:
        sys.exit("check-definitions: no library in %s: build it first (tools/test.sh)" % build)
    symbols = set()
    for group, flags in ((archives, ["--defined-only"]), (shared, ["--defined-only", "-D"])):
        for at in range(0, len(group), 50):
            out = subprocess.run(["nm", *flags, *group[at:at + 50]], check=True, capture_output=True,
                                 text=True).stdout
            for line in out.splitlines():
                parts = line.split()
                if len(parts) >= 3 and parts[-2] not in ("U", "w", "v"):
                    symbols.add(normalise(parts[-1]))
    return symbols


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    headers = public_headers()
    with tempfile.TemporaryDirectory() as scratch:
        unit_file = os.path.join(scratch, "public-headers.cpp")
        with open(unit_file, "w") as out:
            for h in headers:
                out.write('#include "%s"\n' % h)
        args = ["-x", "c++", "-std=c++17"] + ["-I" + f for f in include_folders()]
        unit = ci.Index.create().parse(unit_file, args=args)
        errors = [d for d in unit.diagnostics if d.severity >= ci.Diagnostic.Error]
        for d in errors:
            print("check-definitions: %s" % d, file=sys.stderr)
        if errors:
            return 2
        declared = declarations(unit, set(os.path.realpath(h) for h in headers))
    defined = defined_symbols(build)
    pending = read_pending()
    missing = sorted(v for k, v in declared.items() if k not in defined and v[2] not in pending)
    waiting = sorted(v[2] for k, v in declared.items() if k not in defined and v[2] in pending)
    for header, line, name in missing:
        print("%s:%d: %s is declared and defined in no library of %s" % (header, line, name,
                                                                        os.path.relpath(build, ROOT)))
    for name in sorted(pending - set(waiting)):
        print("check-definitions: %s is defined now (or gone): take it off %s" % (name, PENDING))
    print("check-definitions: %d functions declared in %d public headers, %d without definition"
          " (%d more pending)" % (len(declared), len(headers), len(missing), len(waiting)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
