#!/usr/bin/env python3
"""Packaging checks: a Release build of the checkout installed into a temporary prefix,
then used the ways a host project uses it.

  install       configure and build the checkout in Release, install it into WORK/prefix
  layout        the installed files: libraries with their links and SONAMEs, headers and
                orvo_version.h, pkg-config files, CMake package, the documents and
                examples in share/doc/orvo, nothing else, no path into the checkout; the
                paths into share/doc/orvo that README, guide and packaging notes name; every
                relative link of an installed document resolves in the install tree
  exports       every name a library exports is declared in its installed header, and
                every name the header declares is exported (nm -D against the declarations);
                the only C++ names are the members of the one exported class
  headers       every installed header compiles alone, as C11 and as C++11, without warnings
  pkgconfig     a C host built with `pkg-config --cflags --libs pelra quenta`, run, and
                started without LD_LIBRARY_PATH: the loader error the guide quotes; both
                include styles (<orvo_lib_decoder.h>, <orvo/orvo_lib_decoder.h>) compile
  find_package  a CMake host using find_package(orvo <package version> CONFIG REQUIRED),
                run from its build tree without LD_LIBRARY_PATH (its RUNPATH names the
                prefix's libraries, as the guide says), both include styles; installed with
                `cmake --install` it has no RUNPATH and stops with the loader error the guide
                quotes; a library version given as the package version finds nothing; the
                guide's host/CMakeLists.txt, as the guide shows it, configured as the guide's
                `cmake -S host -B host/build` line does, builds a host that runs from its
                build tree
  example       the installed example hosts built with the build lines of their head
                comments (pkg-config alone; the configure examples with -ldl): decode_file
                run on the recordings make_recording writes (without LD_LIBRARY_PATH: the
                loader names libquenta), configure_tc39x and configure_tc4dx run as their
                head comments show, in a folder of their own (configure_tc39x given the
                installed tc39x_trace.json), and configure_tc39x without an argument in a
                folder that holds tc39x_trace.json
  subproject    a CMake project that pulls the checkout in with add_subdirectory, with
                valijson nowhere (the libraries need it not), run; both include styles
                compile with the include folders of orvo::pelra and orvo::quenta alone
  valijson      configuring the checkout with its tests where valijson is nowhere fails with
                a text that tells the ways to get it, and the guide tells them too

Each step after `install` uses only WORK/prefix (the install step makes it).
"""

import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "guide"))
import check_example  # noqa: E402  (the listing check of the example host)

# Each library and the installed header that declares what it exports.
LIBRARIES = (("pelra", "orvo_lib_configurator.h"), ("quenta", "orvo_lib_decoder.h"))

# The one class a library exports besides its C functions (by the C++ names of its members).
EXPORTED_CLASSES = {"quenta": "CMcdsFileHandler"}
# Installed headers of C++ declarations (the exported class): compiled alone as C++ only.
CXX_ONLY_HEADERS = {"mcds_tools/mcds_file_handler.h"}


class Failure(Exception):
    pass


def run(cmd, cwd=None, env=None, capture=False, input_text=None):
    print("+ " + " ".join(cmd), flush=True)
    try:
        r = subprocess.run(cmd, cwd=cwd, env=env, text=True, input=input_text,
                           stdout=subprocess.PIPE if capture else None,
                           stderr=subprocess.STDOUT if capture else None)
    except FileNotFoundError:
        raise Failure("%s not found (scripts/setup.sh installs what the tests need)" % cmd[0])
    if r.returncode != 0:
        if capture:
            print(r.stdout)
        raise Failure("command failed (%d): %s" % (r.returncode, " ".join(cmd)))
    return r.stdout if capture else ""


def jobs():
    return os.environ.get("JOBS") or str(os.cpu_count() or 1)


class Work:
    def __init__(self, a):
        self.a = a
        self.root = os.path.abspath(a.work)
        self.prefix = os.path.join(self.root, "prefix")
        self.include = os.path.join(self.prefix, "include", "orvo")
        self.libdir = os.path.join(self.prefix, "lib")

    def fresh_dir(self, name):
        d = os.path.join(self.root, name)
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        return d

    def cmake_configure(self, src, build, *defs):
        # A new configuration each time (no cache from an earlier run); objects that are
        # still current are kept, so a second run rebuilds only what changed.
        os.makedirs(build, exist_ok=True)
        cache = os.path.join(build, "CMakeCache.txt")
        if os.path.exists(cache):
            os.remove(cache)
        run([self.a.cmake, "-S", src, "-B", build, "-G", self.a.generator,
             "-DCMAKE_BUILD_TYPE=Release",
             "-DCMAKE_C_COMPILER=" + self.a.cc, "-DCMAKE_CXX_COMPILER=" + self.a.cxx,
             "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF",
             "-DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF"] + list(defs))

    def cmake_build(self, build):
        run([self.a.cmake, "--build", build, "-j", jobs()])

    def require_prefix(self):
        if not os.path.isdir(self.prefix):
            raise Failure("no installed tree in %s (the install step makes it)" % self.prefix)


# ---------------------------------------------------------------------------
# Steps
# ---------------------------------------------------------------------------

def step_install(w):
    build = os.path.join(w.root, "release")
    # Configured for the default prefix and installed elsewhere with --prefix, as a user
    # does after a plain build: what the install writes must follow --prefix.
    w.cmake_configure(w.a.source, build,
                      "-DORVO_THIRD_PARTY_DIR=" + w.a.third_party,
                      "-DORVO_WERROR=" + w.a.werror,
                      "-DORVO_BUILD_TESTS=OFF", "-DORVO_BUILD_BENCH=OFF", "-DORVO_BUILD_EXAMPLES=OFF")
    w.cmake_build(build)
    shutil.rmtree(w.prefix, ignore_errors=True)
    run([w.a.cmake, "--install", build, "--prefix", w.prefix])


def installed_files(w):
    out = []
    for d, _, files in os.walk(w.prefix):
        for f in files:
            out.append(os.path.relpath(os.path.join(d, f), w.prefix))
    return sorted(out)


def step_layout(w):
    w.require_prefix()
    problems = []
    files = installed_files(w)

    # Each library: the real file, the SONAME link and the bare link that hosts dlopen.
    for lib, version in (("pelra", w.a.pelra_version), ("quenta", w.a.quenta_version)):
        major = version.split(".")[0]
        real = "lib%s.so.%s" % (lib, version)
        soname = "lib%s.so.%s" % (lib, major)
        chain = (("lib%s.so" % lib, soname), (soname, real))
        for link, target in chain:
            p = os.path.join(w.libdir, link)
            if not os.path.islink(p) or os.readlink(p) != target:
                problems.append("lib/%s should link to %s" % (link, target))
        p = os.path.join(w.libdir, real)
        if not os.path.isfile(p) or os.path.islink(p):
            problems.append("lib/%s missing" % real)
            continue
        dyn = run(["readelf", "-d", p], capture=True)
        m = re.search(r"\(SONAME\)\s+Library soname: \[([^\]]+)\]", dyn)
        if not m or m.group(1) != soname:
            problems.append("lib/%s has SONAME %s, not %s" % (real, m.group(1) if m else "none", soname))

    # Nothing beyond the libraries, headers, pkg-config files, the CMake package and the
    # documents: README, LICENSE, every document of docs/ and docs/perf/, the fuzzing notes,
    # the example hosts the guide links and the JSON configuration the guide loads.
    allowed = re.compile(r"^(lib/lib(pelra|quenta)\.so(\.[0-9]+)*"
                         r"|include/orvo/.+\.h"
                         r"|lib/pkgconfig/(pelra|quenta)\.pc"
                         r"|lib/cmake/orvo/orvo(Config|ConfigVersion|Targets|Targets-release)\.cmake"
                         r"|share/doc/orvo/(README\.md|LICENSE|docs/(perf/)?[a-z0-9_]+\.md|fuzz/README\.md"
                         r"|examples/(decode_file|configure_tc39x|configure_tc4dx)\.c|examples/tc39x_trace\.json))$")
    for f in files:
        if not allowed.match(f):
            problems.append("unexpected installed file %s" % f)
    docs = ["share/doc/orvo/fuzz/README.md"]
    for folder in ("docs", "docs/perf"):
        docs += sorted("share/doc/orvo/%s/%s" % (folder, d) for d in os.listdir(os.path.join(w.a.source, folder))
                       if d.endswith(".md"))
    for f in ["include/orvo/orvo_lib.h", "include/orvo/orvo_lib_configurator.h",
              "include/orvo/orvo_lib_decoder.h", "include/orvo/orvo_version.h",
              "include/orvo/mcds_tools/mcds_file_handler.h",
              "lib/pkgconfig/pelra.pc", "lib/pkgconfig/quenta.pc",
              "lib/cmake/orvo/orvoConfig.cmake", "lib/cmake/orvo/orvoConfigVersion.cmake",
              "share/doc/orvo/README.md", "share/doc/orvo/LICENSE",
              "share/doc/orvo/examples/decode_file.c", "share/doc/orvo/examples/configure_tc39x.c",
              "share/doc/orvo/examples/configure_tc4dx.c", "share/doc/orvo/examples/tc39x_trace.json"] + docs:
        if f not in files:
            problems.append("%s not installed" % f)

    # The version macros name the versions of the libraries installed with them.
    with open(os.path.join(w.include, "orvo_version.h")) as fh:
        macros = dict(re.findall(r"#define (ORVO_\w+_VERSION_\w+) (\d+)", fh.read()))
    for lib, version in (("PELRA", w.a.pelra_version), ("QUENTA", w.a.quenta_version)):
        got = ".".join(macros.get("ORVO_%s_VERSION_%s" % (lib, part), "?") for part in ("MAJOR", "MINOR", "PATCH"))
        if got != version:
            problems.append("orvo_version.h names %s %s, not %s" % (lib.lower(), got, version))

    # The installed text files point into the prefix, never back into the checkout or
    # its build folders (the prefix itself may lie inside the checkout's build folder).
    source = os.path.realpath(w.a.source)
    for f in files:
        if f.endswith((".pc", ".cmake", ".h")):
            with open(os.path.join(w.prefix, f), encoding="utf-8") as fh:
                text = fh.read()
            for p in (w.prefix, os.path.realpath(w.prefix)):
                text = text.replace(p, "<prefix>")
            if source in text or w.a.source in text:
                problems.append("%s names the checkout %s" % (f, source))
    for lib, version in (("pelra", w.a.pelra_version), ("quenta", w.a.quenta_version)):
        got = pkg_config(w, "--modversion", lib).strip()
        if got != version:
            problems.append("pkg-config --modversion %s answers %s, not %s" % (lib, got, version))
        got = pkg_config(w, "--variable=prefix", lib).strip()
        if os.path.realpath(got) != os.path.realpath(w.prefix):
            problems.append("%s.pc has the prefix %s, not %s" % (lib, got, w.prefix))
    problems += documented_paths(w, files)
    problems += installed_links(w, files)
    if problems:
        raise Failure("\n".join(problems))


# The documents a user reads for the install tree.
USER_DOCUMENTS = ("README.md", "docs/guide.md", "docs/packaging.md")
DOC_DIR = "share/doc/orvo"


def documented_paths(w, files):
    """The install paths the user documents name are where the install puts them: every
    path into share/doc/orvo is installed, and a sentence that names an installed document or
    example by its file name and folders of share/doc/orvo names the folder that holds it."""
    problems = []
    folders = {os.path.dirname(f) for f in files}
    home = {}
    for f in files:
        if f.startswith(DOC_DIR + "/"):
            home.setdefault(os.path.basename(f), set()).add(os.path.dirname(f))
    for doc in USER_DOCUMENTS:
        with open(os.path.join(w.a.source, doc), encoding="utf-8") as fh:
            text = fh.read()
        for m in re.finditer(r"(?:/usr/local/)?(%s(?:/[\w.*-]+)*)" % re.escape(DOC_DIR), text):
            path = m.group(1).rstrip(".")
            if "*" in path:
                pattern = re.compile(re.escape(path).replace(r"\*", "[^/]*") + "$")
                found = any(pattern.match(f) for f in files)
            else:
                found = path in files or path in folders
            if not found:
                problems.append("%s names %s, which the install does not put there" % (doc, path))
        for paragraph in re.split(r"\n\s*\n", text):
            for sentence in re.split(r"\.\s+", " ".join(paragraph.split())):
                named = {p.rstrip("/") for p in re.findall(r"`((?:/usr/local/)?%s[^`]*)`" % re.escape(DOC_DIR), sentence)}
                named = {p[len("/usr/local/"):] if p.startswith("/usr/local/") else p for p in named}
                if not named:
                    continue
                for name in re.findall(r"`([^`]+)`", sentence):
                    if "/" not in name and name in home and not home[name] & named:
                        problems.append("%s puts %s into %s; the install puts it into %s: %s"
                                        % (doc, name, " or ".join(sorted(named)), " and ".join(sorted(home[name])),
                                           sentence))
    return problems


def installed_links(w, files):
    """Every relative link of an installed document ([text](target), outside code blocks)
    leads to a file of the install tree, so that a reader of share/doc/orvo can follow it."""
    problems = []
    installed = set(files)
    for doc in (f for f in files if f.startswith(DOC_DIR + "/") and f.endswith(".md")):
        with open(os.path.join(w.prefix, doc), encoding="utf-8") as fh:
            text = re.sub(r"^```.*?^```", "", fh.read(), flags=re.S | re.M)
        for m in re.finditer(r"\]\(([^)\s]+)\)", text):
            target = m.group(1).split("#")[0]
            if not target or re.match(r"[a-z]+:", target):
                continue
            path = os.path.normpath(os.path.join(os.path.dirname(doc), target))
            if path not in installed:
                problems.append("%s links %s, which the install tree does not hold" % (doc, m.group(1)))
    return problems


def exported_names(lib_path):
    names = set()
    for line in run(["nm", "-D", "--defined-only", lib_path], capture=True).splitlines():
        parts = line.split()
        if len(parts) >= 3:
            names.add(parts[2].split("@")[0])
    return names


def strip_attributes(text):
    """Removes __attribute__((...)) with its balanced parentheses."""
    out = []
    i = 0
    while True:
        j = text.find("__attribute__", i)
        if j < 0:
            out.append(text[i:])
            return "".join(out)
        out.append(text[i:j])
        k = text.find("(", j)
        depth = 0
        while k < len(text):
            if text[k] == "(":
                depth += 1
            elif text[k] == ")":
                depth -= 1
                if depth == 0:
                    break
            k += 1
        i = k + 1


def top_level_statements(text):
    """Splits C text into file-scope statements: ends at ';' outside braces and
    parentheses, or at the closing brace of a function body."""
    text = re.sub(r'"(\\.|[^"\\])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\])*'", "''", text)
    stmts, cur = [], []
    depth = paren = 0
    body = False
    for ch in text:
        cur.append(ch)
        if ch == "(":
            paren += 1
        elif ch == ")":
            paren -= 1
        elif ch == "{":
            if depth == 0:
                body = "".join(cur[:-1]).rstrip().endswith(")")
            depth += 1
        elif ch == "}":
            depth -= 1
            if depth == 0 and body:
                stmts.append("".join(cur).strip())
                cur, body = [], False
        elif ch == ";" and depth == 0 and paren == 0:
            stmts.append("".join(cur).strip())
            cur = []
    return stmts


def declared_names(w, header):
    """Names that the installed header (and what it includes from the prefix) declares
    for the library: (external, static). Functions come from the compiler's prototype
    list, data from the preprocessed declarations marked extern."""
    tmp = os.path.join(w.root, "exports")
    os.makedirs(tmp, exist_ok=True)
    src = os.path.join(tmp, header + ".c")
    with open(src, "w") as f:
        f.write("#include <%s>\n" % header)
    inc = os.path.realpath(w.include) + os.sep
    external, static = set(), set()

    aux = os.path.join(tmp, header + ".aux")
    run([w.a.cc, "-std=c11", "-fsyntax-only", "-I" + w.include, "-aux-info", aux, src])
    with open(aux) as f:
        for line in f:
            m = re.match(r"/\* (.+?):\d+:\w+ \*/ (.*)$", line)
            if not m or not os.path.realpath(m.group(1)).startswith(inc):
                continue
            decl = m.group(2).split("/*")[0]
            name = re.search(r"(\w+) \(", decl)
            if name:
                (static if decl.startswith("static") else external).add(name.group(1))

    pre = run([w.a.cc, "-std=c11", "-E", "-I" + w.include, src], capture=True)
    ours, keep = [], False
    for line in pre.splitlines():
        m = re.match(r'# \d+ "(.*)"', line)
        if m:
            keep = os.path.realpath(m.group(1)).startswith(inc)
        elif keep:
            ours.append(line)
    for stmt in top_level_statements(strip_attributes("\n".join(ours))):
        if re.match(r"extern\b", stmt) and "(" not in stmt:
            m = re.search(r"(\w+)\s*(\[[^\]]*\]\s*)*(=.*)?;$", stmt, re.S)
            if m:
                external.add(m.group(1))
    return external, static


def demangled(names):
    """C++ names (_Z...) with their demangled form."""
    mangled = sorted(n for n in names if n.startswith("_Z"))
    if not mangled:
        return {}
    out = run(["c++filt"], capture=True, input_text="\n".join(mangled) + "\n").splitlines()
    return dict(zip(mangled, out))


def step_exports(w):
    w.require_prefix()
    problems = []
    for lib, header in LIBRARIES:
        exported = exported_names(os.path.join(w.libdir, "lib%s.so" % lib))
        cls = EXPORTED_CLASSES.get(lib)
        members = {m: d for m, d in demangled(exported).items() if cls and d.startswith(cls + "::")}
        if cls and not members:
            problems.append("lib%s does not export the class %s" % (lib, cls))
        exported -= set(members)
        external, static = declared_names(w, header)
        for n in sorted(exported - external - static):
            problems.append("lib%s exports %s, which %s does not declare" % (lib, n, header))
        for n in sorted(external - exported):
            problems.append("%s declares %s, which lib%s does not export" % (header, n, lib))
        print("lib%s: %d exported names, %d declared in %s, %d members of %s" %
              (lib, len(exported), len(external | static), header, len(members), cls or "no class"))
    if problems:
        raise Failure("\n".join(problems))


def step_headers(w):
    w.require_prefix()
    tmp = w.fresh_dir("headers")
    headers = sorted(os.path.relpath(os.path.join(d, f), w.include)
                     for d, _, fs in os.walk(w.include) for f in fs if f.endswith(".h"))
    problems = []
    for h in headers:
        # As the package's include folder gives it, and as <orvo/...> from the prefix.
        for inc, name in (("-I" + w.include, h), ("-I" + os.path.join(w.prefix, "include"), "orvo/" + h)):
            for lang, compiler, std, ext in (("C", w.a.cc, "-std=c11", "c"),
                                             ("C++", w.a.cxx, "-std=c++11", "cpp")):
                if lang == "C" and h in CXX_ONLY_HEADERS:
                    continue
                src = os.path.join(tmp, "alone." + ext)
                with open(src, "w") as f:
                    # A declaration behind it: a header of macros alone (orvo_version.h) would
                    # leave an empty translation unit, which ISO C forbids.
                    f.write("#include <%s>\ntypedef int orvo_header_alone;\n" % name)
                cmd = [compiler, std, "-pedantic", "-Wall", "-Wextra", "-Werror", inc, "-c", src,
                       "-o", os.path.join(tmp, "alone.o")]
                r = subprocess.run(cmd, text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                if r.returncode != 0:
                    problems.append("<%s> alone as %s (%s):\n%s" % (name, lang, inc, r.stdout))
    print("%d headers compiled alone as C and C++" % len(headers))
    if problems:
        raise Failure("\n".join(problems))


def pkg_config_env(w):
    env = dict(os.environ)
    # Only the prefix's .pc files: none of the machine's own.
    env["PKG_CONFIG_LIBDIR"] = os.path.join(w.libdir, "pkgconfig")
    env.pop("PKG_CONFIG_PATH", None)
    return env


def pkg_config(w, *args):
    return run(["pkg-config"] + list(args), env=pkg_config_env(w), capture=True)


def run_host(exe, lib_dir, env=None):
    """Runs a host program and checks that the orvo libraries it loaded come from lib_dir."""
    out = run([exe], env=env, capture=True)
    print(out)
    loaded = re.findall(r"^loaded (.+)$", out, re.M)
    for lib in ("libpelra", "libquenta"):
        if not any(os.path.basename(p).startswith(lib + ".so") for p in loaded):
            raise Failure("%s did not load %s" % (exe, lib))
    for p in loaded:
        if os.path.dirname(os.path.realpath(p)) != os.path.realpath(lib_dir):
            raise Failure("%s loaded %s, not from %s" % (exe, p, lib_dir))


def step_pkgconfig(w):
    w.require_prefix()
    tmp = w.fresh_dir("pkgconfig_host")
    flags = pkg_config(w, "--cflags", "--libs", "pelra", "quenta").split()
    # The headers in both include forms with the package's flags alone.
    run([w.a.cc, "-std=c11", "-Wall", "-Wextra", "-Werror", "-c", os.path.join(HERE, "include_forms.c"),
         "-o", os.path.join(tmp, "include_forms.o")] + pkg_config(w, "--cflags", "pelra", "quenta").split())
    # A C++ host creates the exported class from the installed header and libquenta alone.
    src = os.path.join(tmp, "file_handler.cpp")
    record = os.path.join(tmp, "record.mcds")
    with open(src, "w") as f:
        f.write("#include <cstdio>\n#include <cstring>\n#include <mcds_tools/mcds_file_handler.h>\n"
                "int main(int, char** argv) {\n"
                "    CMcdsFileHandler h;\n"
                "    if (h.open_mcds_record_file(argv[1]) != 0) { std::puts(h.get_error()); return 1; }\n"
                "    if (std::strcmp(h.get_mcds_file_name(), argv[1]) != 0) return 2;\n"
                "    h.flush_mcds_record_file();\n"
                "    h.close_mcds_file();\n"
                "    return h.get_mcds_file_name()[0] == 0 ? 0 : 3;\n}\n")
    exe = os.path.join(tmp, "file_handler")
    run([w.a.cxx, "-std=c++17", "-Wall", "-Wextra", "-Werror", src, "-o", exe]
        + pkg_config(w, "--cflags", "--libs", "quenta").split())
    run([exe, record], env=dict(os.environ, LD_LIBRARY_PATH=w.libdir))
    if not os.path.isfile(record):
        raise Failure("the installed CMcdsFileHandler did not create %s" % record)
    version = pkg_config(w, "--modversion", "pelra").strip()
    quenta_version = pkg_config(w, "--modversion", "quenta").strip()
    exe = os.path.join(tmp, "host")
    run([w.a.cc, "-std=c11", "-Wall", "-Wextra", "-Werror",
         '-DORVO_EXPECT_PELRA_VERSION="%s"' % version,
         '-DORVO_EXPECT_QUENTA_VERSION="%s"' % quenta_version,
         os.path.join(HERE, "host.c"), "-o", exe] + flags)
    env = dict(os.environ, LD_LIBRARY_PATH=w.libdir)
    run_host(exe, w.libdir, env)
    # Without LD_LIBRARY_PATH the loader stops it with the text the guide quotes.
    check_loader_error(w, exe, guide_loader_error(w))


def guide_loader_error(w):
    """The loader's text the guide quotes for a host of the prefix started without
    LD_LIBRARY_PATH."""
    with open(os.path.join(w.a.source, "docs", "guide.md"), encoding="utf-8") as fh:
        m = re.search(r'"(error while loading shared libraries: [^"]+)"', " ".join(fh.read().split()))
    if not m:
        raise Failure("the guide quotes no loader error")
    return m.group(1)


def check_loader_error(w, exe, text):
    env = dict(os.environ)
    env.pop("LD_LIBRARY_PATH", None)
    r = subprocess.run([exe], env=env, text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if r.returncode == 0:
        print("%s starts without LD_LIBRARY_PATH (the loader finds the libraries elsewhere): "
              "its loader error not checked" % exe)
    elif text not in r.stdout:
        raise Failure("%s without LD_LIBRARY_PATH stops with:\n%s\nnot with \"%s\"" % (exe, r.stdout, text))


def step_find_package(w):
    w.require_prefix()
    build = w.fresh_dir("find_package_host")
    w.cmake_configure(os.path.join(HERE, "find_package"), build, "-DCMAKE_PREFIX_PATH=" + w.prefix,
                      "-DORVO_EXPECT_PACKAGE_VERSION=" + w.a.package_version,
                      "-DORVO_LIBRARY_VERSION=" + w.a.pelra_version)
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        m = re.search(r"^orvo_DIR:PATH=(.*)$", f.read(), re.M)
    if not m or not os.path.realpath(m.group(1)).startswith(os.path.realpath(w.prefix) + os.sep):
        raise Failure("find_package found orvo at %s, not in %s" % (m.group(1) if m else "?", w.prefix))
    w.cmake_build(build)
    # From its build tree the host finds the libraries through its RUNPATH, without
    # LD_LIBRARY_PATH; the copy `cmake --install` makes has none and stops with the loader
    # error of a host built with pkg-config. The guide says both.
    exe = os.path.join(build, "host")
    runpath = re.search(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[([^\]]*)\]",
                        run(["readelf", "-d", exe], capture=True))
    if not runpath or os.path.realpath(w.libdir) not in [os.path.realpath(p) for p in runpath.group(1).split(":")]:
        raise Failure("%s has no RUNPATH that names %s: %s" % (exe, w.libdir, runpath.group(1) if runpath else "none"))
    env = dict(os.environ)
    env.pop("LD_LIBRARY_PATH", None)
    run_host(exe, w.libdir, env)
    installed = w.fresh_dir("find_package_host_installed")
    run([w.a.cmake, "--install", build, "--prefix", installed])
    check_loader_error(w, os.path.join(installed, "bin", "host"), guide_loader_error(w))
    with open(os.path.join(w.a.source, "docs", "guide.md"), encoding="utf-8") as fh:
        guide = " ".join(fh.read().split())
    for says in ("A host built with CMake (`find_package`) runs from its build tree without it",
                 "`cmake --install` of the host drops that RUNPATH"):
        if says not in guide:
            raise Failure("the guide does not say \"%s\"" % says)
    guide_cmake_host(w)


def guide_cmake_host(w):
    """The guide's host/CMakeLists.txt, whole as the guide shows it, beside a host.c (the
    packaging host), configured with the guide's line `cmake -S host -B host/build
    -DCMAKE_PREFIX_PATH=...` for the prefix, built and run from its build tree."""
    with open(os.path.join(w.a.source, "docs", "guide.md"), encoding="utf-8") as fh:
        guide = fh.read()
    blocks = [b for b in re.findall(r"^```cmake\n(.*?)^```", guide, re.S | re.M)
              if b.startswith("# host/CMakeLists.txt")]
    if len(blocks) != 1:
        raise Failure("the guide shows %d blocks of host/CMakeLists.txt, not one" % len(blocks))
    line = re.search(r"^cmake -S (\S+) -B (\S+) -DCMAKE_PREFIX_PATH=\S+", guide, re.M)
    if not line or line.group(1) != "host":
        raise Failure("the guide configures no host folder with `cmake -S host -B ... -DCMAKE_PREFIX_PATH=...`")
    root = w.fresh_dir("guide_cmake_host")
    host = os.path.join(root, line.group(1))
    os.makedirs(host)
    with open(os.path.join(host, "CMakeLists.txt"), "w") as f:
        f.write(blocks[0])
    with open(os.path.join(host, "host.c"), "w") as f:
        f.write('#define ORVO_EXPECT_PELRA_VERSION "%s"\n#define ORVO_EXPECT_QUENTA_VERSION "%s"\n#include "%s"\n'
                % (w.a.pelra_version, w.a.quenta_version, os.path.join(HERE, "host.c")))
    build = os.path.join(root, line.group(2))
    w.cmake_configure(host, build, "-DCMAKE_PREFIX_PATH=" + w.prefix)
    w.cmake_build(build)
    env = dict(os.environ)
    env.pop("LD_LIBRARY_PATH", None)
    run_host(os.path.join(build, "host"), w.libdir, env)


def example_comment_line(src, pattern):
    """The line of an example's head comment that matches pattern (within the line)."""
    with open(src, encoding="utf-8") as fh:
        text = fh.read()
    head = text[:text.find("*/")]
    m = re.search(r"^[ \t]*\*[ \t]+(%s)[ \t]*$" % pattern, head, re.M)
    return m.group(1) if m else None


def build_example(w, examples, name, tmp, warnings):
    """Builds an installed example with the build line of its head comment (`cc ... -o NAME`),
    run in tmp with the prefix's pkg-config files: the test's compiler for cc, the warnings
    added, the installed source for the file name."""
    src = os.path.join(examples, name + ".c")
    line = example_comment_line(src, r"cc[ \t].*[ \t]-o[ \t]+%s" % re.escape(name))
    if line is None:
        raise Failure("%s gives no build line (cc ... -o %s) in its head comment" % (src, name))
    source = re.compile(r"(?<!\S)%s(?!\S)" % re.escape(name + ".c"))
    if not source.search(line):
        raise Failure("the build line of %s does not name %s.c: %s" % (src, name, line))
    cmd = " ".join([shlex.quote(w.a.cc)] + warnings) + source.sub(lambda _: shlex.quote(src), line[len("cc"):])
    run(["sh", "-c", cmd], cwd=tmp, env=pkg_config_env(w))
    exe = os.path.join(tmp, name)
    if not os.path.isfile(exe):
        raise Failure("the build line of %s made no %s" % (src, name))
    return exe


def step_example(w):
    w.require_prefix()
    tmp = w.fresh_dir("example_host")
    examples = os.path.join(w.prefix, "share", "doc", "orvo", "examples")
    exe = build_example(w, examples, "decode_file", tmp, ["-pedantic", "-Wall", "-Wextra", "-Werror"])
    env = dict(os.environ, LD_LIBRARY_PATH=w.libdir)
    # The guide: a host that links libquenta alone names libquenta.so.<major> when the loader
    # does not find it.
    check_loader_error(w, exe, "error while loading shared libraries: libquenta.so.%s: cannot open shared object file"
                       % w.a.quenta_version.split(".")[0])
    loaded = re.search(r"libquenta\.so\.\S+ => (\S+)", run(["ldd", exe], env=env, capture=True))
    if not loaded or os.path.dirname(os.path.realpath(loaded.group(1))) != os.path.realpath(w.libdir):
        raise Failure("%s does not load libquenta from %s" % (exe, w.libdir))
    try:
        check_example.check(w.a.make_recording, exe, tmp, env)
    except check_example.Failure as e:
        raise Failure(str(e))

    # The configure examples the guide links, built with the lines of their head comments
    # against the installed headers (they load libpelra with dlopen) and run as those comments
    # show it, /usr/local standing for the prefix, in a working folder of their own: the
    # installed JSON configuration is found where it is installed.
    for name, says in (("configure_tc39x", "HOT register write sequence of tc39x_trace.json"),
                       ("configure_tc4dx", "Cleanup sequence")):
        folder = w.fresh_dir("example_" + name)
        exe = build_example(w, examples, name, folder, ["-Wall", "-Wextra", "-Werror"])
        shown = example_comment_line(os.path.join(examples, name + ".c"), r"\./%s(?:[ \t].*)?" % re.escape(name))
        if shown is None:
            raise Failure("%s.c shows no run (./%s ...) in its head comment" % (name, name))
        args = [a.replace("/usr/local/", w.prefix + "/", 1) if a.startswith("/usr/local/") else a
                for a in shlex.split(shown)[1:]]
        out = run([exe] + args, cwd=folder, env=env, capture=True)
        if says not in out:
            raise Failure("%s printed no \"%s\":\n%s" % (name, says, out))
    # configure_tc39x saves its configuration into the working folder, and without an argument
    # takes the JSON configuration found there.
    folder = os.path.join(w.root, "example_configure_tc39x")
    if not os.path.isfile(os.path.join(folder, "configure_tc39x_hot.mcdsc")):
        raise Failure("configure_tc39x wrote no configure_tc39x_hot.mcdsc into its working folder")
    shutil.copy(os.path.join(examples, "tc39x_trace.json"), folder)
    out = run([os.path.join(folder, "configure_tc39x")], cwd=folder, env=env, capture=True)
    if "HOT register write sequence of tc39x_trace.json" not in out:
        raise Failure("configure_tc39x without an argument did not load tc39x_trace.json of its folder:\n%s" % out)


def no_valijson(w):
    """The definitions that hide valijson: no unpacked copy, and header searches confined to an
    empty root, so that a machine with valijson installed gives the same answer."""
    return ["-DORVO_THIRD_PARTY_DIR=" + os.path.join(w.root, "no_third_party"),
            "-DCMAKE_FIND_ROOT_PATH=" + w.fresh_dir("empty_root"), "-DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY"]


def step_subproject(w):
    # valijson nowhere: only the tests of the checkout need it.
    build = os.path.join(w.root, "subproject")
    w.cmake_configure(os.path.join(HERE, "subproject"), build, "-DORVO_CHECKOUT=" + w.a.source, *no_valijson(w))
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        m = re.search(r"^ORVO_VALIJSON_INCLUDE_DIR:PATH=(.*)$", f.read(), re.M)
    if m and not m.group(1).endswith("-NOTFOUND"):
        raise Failure("valijson was found at %s, where it should be nowhere" % m.group(1))
    w.cmake_build(build)
    run_host(os.path.join(build, "host"), os.path.join(build, "orvo"))


def step_valijson(w):
    # Nowhere, with the tests, which hold the library's schema checker against it.
    build = w.fresh_dir("no_valijson")
    cmd = [w.a.cmake, "-S", w.a.source, "-B", build, "-G", w.a.generator,
           "-DCMAKE_C_COMPILER=" + w.a.cc, "-DCMAKE_CXX_COMPILER=" + w.a.cxx] + no_valijson(w) + [
           "-DORVO_BUILD_TESTS=ON", "-DORVO_BUILD_BENCH=OFF", "-DORVO_BUILD_EXAMPLES=OFF"]
    r = subprocess.run(cmd, text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    text = " ".join(r.stdout.split())
    if r.returncode == 0:
        raise Failure("configuring the tests without valijson succeeded")
    with open(os.path.join(w.a.source, "docs", "guide.md"), encoding="utf-8") as fh:
        guide = " ".join(fh.read().split())
    for way in ("scripts/setup.sh --deps-only", "libvalijson-dev", "ORVO_VALIJSON_INCLUDE_DIR"):
        if way not in text:
            raise Failure("the configure error does not tell \"%s\":\n%s" % (way, r.stdout))
        # The guide tells a project that adds the checkout the same ways.
        if way not in guide:
            raise Failure("the guide does not tell \"%s\"" % way)
    print("configure error and guide name every way to valijson")


STEPS = {"install": step_install, "layout": step_layout, "exports": step_exports,
         "headers": step_headers, "pkgconfig": step_pkgconfig,
         "find_package": step_find_package, "example": step_example,
         "subproject": step_subproject, "valijson": step_valijson}


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("step", choices=sorted(STEPS))
    p.add_argument("--source", required=True, help="the checkout")
    p.add_argument("--work", required=True, help="folder for builds and the prefix")
    p.add_argument("--cc", default="cc")
    p.add_argument("--cxx", default="c++")
    p.add_argument("--cmake", default="cmake")
    p.add_argument("--generator", default="Ninja")
    p.add_argument("--third-party", default="")
    p.add_argument("--werror", default="OFF")
    p.add_argument("--pelra-version", required=True)
    p.add_argument("--quenta-version", required=True)
    p.add_argument("--package-version", default="")
    p.add_argument("--make-recording", default="", help="the example program that writes recordings")
    a = p.parse_args()
    try:
        STEPS[a.step](Work(a))
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
