#!/usr/bin/python3
"""No function of the product, the stand-in or the tools is longer than its limit.

A function that runs past a screenful does several steps at once; cut it at its steps, a function
a step, named after it. This check reads every tracked C++ source and header under src/, platform/
and tools/ (tests, benchmarks and fuzz targets left out), and the shell and Python scripts of
tools/, and names every function whose definition, from the first line of its signature to its
closing brace, is longer than the limit.

    tools/check-function-length.py [--limit N] [--list N]

--list N prints the N longest functions instead of checking. Exits 1 when a function is too long.
The C++ reading is lexical (comments, strings and preprocessor lines set aside, braces matched): a
brace block is a function body when the text before it ends with a parameter list, perhaps
followed by qualifiers or a constructor's initialisers; a lambda counts within its function.
"""

import bisect
import os
import re
import subprocess
import sys

LIMIT = 150
FOLDERS = ("src", "platform", "tools")
SKIPPED_PARTS = ("tests", "benchmarks", "testing")
CPP = (".cpp", ".h", ".hpp", ".cc")

KEYWORDS_NOT_FUNCTIONS = re.compile(
    r"\b(if|for|while|switch|catch|return|sizeof|decltype|alignof|static_assert)\s*$")


def tracked_files():
    out = subprocess.run(["git", "ls-files", "--", *FOLDERS], capture_output=True, text=True, check=True)
    for path in out.stdout.splitlines():
        parts = path.split("/")
        if any(p in SKIPPED_PARTS for p in parts[:-1]) or parts[-1].endswith("Test.cpp"):
            continue
        yield path


BLANKED = re.compile(
    r'//[^\n]*|/\*.*?\*/|\bR"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"'
    r"|(?<=\w)'|'(?:\\.|[^'\\\n])*'|^[ \t]*#(?:\\\n|[^\n])*",
    re.S | re.M)


def blank_out(text):
    """The text with comments, string and character literals and preprocessor lines replaced by
    blanks, line ends kept, so that braces and line numbers can be read off it."""
    return BLANKED.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def is_function_head(head):
    """Whether the text before a "{" ends like a function's signature."""
    head = " ".join(head[-4000:].split())
    # A constructor's initialisers: "...) : a(x), b{y}" — the parameter list is before the colon.
    head = re.sub(r"\)\s*:\s*[\w:<>,\s(){}.*&\[\]\"'+\-]*$", ")", head) if ":" in head else head
    head = re.sub(r"\s*->\s*[\w:<>,\s*&]+$", "", head)  # a trailing return type
    head = re.sub(r"(\s*\b(const|noexcept|override|final|mutable|volatile|&|&&)\b)*\s*$", "", head)
    head = re.sub(r"\s*noexcept\s*\([^()]*\)\s*$", "", head)
    if not head.endswith(")"):
        return False
    # Find the matching "(" and what stands before it.
    depth, k = 0, len(head) - 1
    while k >= 0:
        if head[k] == ")":
            depth += 1
        elif head[k] == "(":
            depth -= 1
            if depth == 0:
                break
        k -= 1
    before = head[:k].rstrip()
    if not before or KEYWORDS_NOT_FUNCTIONS.search(before):
        return False
    if before.endswith("]") or before.endswith("=") or before.endswith(","):  # lambdas, initialisers
        return False
    return re.search(r"[\w>~\]]\s*$", before) is not None or before.endswith("operator()")


def cpp_functions(text):
    """(first line, last line, name) of each function body outside other function bodies."""
    clean = blank_out(text)
    line_ends = [m.start() for m in re.finditer("\n", clean)]

    def line_of(offset):
        return bisect.bisect_left(line_ends, offset) + 1

    results = []
    stack = []  # for each open brace: is it a function body?
    segment_start = 0  # where the text of the current declaration began
    inside_function = 0
    for match in re.finditer(r"[{};]", clean):
        i, c = match.start(), match.group(0)
        if c == "{":
            head = clean[segment_start:i]
            flat = " ".join(head[-4000:].split())
            if inside_function == 0 and re.search(r"\)\s*:\s*[^;]*[\w>]$", flat):
                stack.append(("init", 0, ""))  # a member's brace initialiser, part of the head
                continue
            function = inside_function == 0 and is_function_head(head)
            if function:
                label = re.match(r"\s*((public|private|protected)\s*:)?\s*", head)
                first = line_of(segment_start + label.end())
                name = re.search(r"([\w:~]+(?:operator\s*\S+)?)\s*\(", head)
                stack.append((True, first, name.group(1) if name else "?"))
                inside_function += 1
            else:
                stack.append((False, 0, ""))
            segment_start = i + 1
        elif c == "}":
            if stack:
                function, first, name = stack.pop()
                if function == "init":
                    continue
                if function:
                    inside_function -= 1
                    results.append((first, line_of(i), name))
            segment_start = i + 1
        elif c == ";" and inside_function == 0:
            segment_start = i + 1
    return results


def script_functions(path, text):
    lines = text.split("\n")
    results = []
    if path.endswith(".py"):
        starts = [(i, len(m.group(1)), m.group(2)) for i, l in enumerate(lines)
                  for m in [re.match(r"(\s*)def (\w+)", l)] if m]
        for i, indent, name in starts:
            end = i
            for j in range(i + 1, len(lines)):
                stripped = lines[j].strip()
                if stripped and (len(lines[j]) - len(lines[j].lstrip())) <= indent:
                    break
                if stripped:
                    end = j
            results.append((i + 1, end + 1, name))
    elif path.endswith(".sh"):
        for i, l in enumerate(lines):
            m = re.match(r"\s*(?:function\s+)?([\w-]+)\s*\(\)\s*\{", l)
            if not m:
                continue
            depth = 0
            for j in range(i, len(lines)):
                depth += lines[j].count("{") - lines[j].count("}")
                if depth <= 0:
                    results.append((i + 1, j + 1, m.group(1)))
                    break
    return results


def all_functions():
    for path in tracked_files():
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if path.endswith(CPP):
            found = cpp_functions(text)
        elif path.endswith((".py", ".sh")):
            found = script_functions(path, text)
        else:
            continue
        for first, last, name in found:
            yield last - first + 1, path, first, name


def main(argv):
    limit = LIMIT
    listing = 0
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--limit" and args:
            limit = int(args.pop(0))
        elif a == "--list" and args:
            listing = int(args.pop(0))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    functions = sorted(all_functions(), reverse=True)
    if listing:
        for length, path, first, name in functions[:listing]:
            print(f"{length:5} {path}:{first} {name}")
        return 0
    long_ones = [f for f in functions if f[0] > limit]
    for length, path, first, name in long_ones:
        print(f"{path}:{first}: {name} is {length} lines long (at most {limit}): cut it at its steps")
    if long_ones:
        return 1
    print(f"-- function length: {len(functions)} functions, none over {limit} lines: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
