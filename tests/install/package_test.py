#!/usr/bin/env python3
"""Makes the Debian package from a build directory and checks it.

    package_test.py [--cpack CPACK] [--require-lintian] BUILD_DIR WORK_DIR

Runs `cpack -G DEB` with BUILD_DIR's CPackConfig.cmake, writing into WORK_DIR (emptied first),
then checks the package against BUILD_DIR/packaging/package-check.json, which the configure step
writes (cmake/Packaging.cmake):

- files (`dpkg-deb -c`): every program in bin with its section-1 man page and every man page
  installed by the project, gzip-compressed with no name or time stamp in the header; no
  uncompressed man page; the copyright file (Debian's machine-readable format, with the MIT
  text of LICENSE) and changelog.gz (whose first entry is the package's version); modes 0755
  for directories and programs and 0644 for the rest, all owned by root;
- control fields (`dpkg-deb -f`): Package, Version, Architecture, a Maintainer that is a name
  and an address not on the local host, Section, Priority, Depends and Description; an md5sums
  file that lists every file;
- lintian, when it is installed (required with --require-lintian): no error (E:) tag. Its
  warnings and informational tags are printed.

Exits 77 (skipped) when dpkg-deb, dpkg-shlibdeps or file is missing: cpack needs them, and
scripts/ci-deps/test-tools.sh installs them.
"""

import argparse
import gzip
import hashlib
import io
import json
import re
import shutil
import subprocess
import sys
import tarfile
from pathlib import Path

SKIPPED = 77


def fail(message):
    sys.exit(f"FAIL: {message}")


def run(command, cwd=None, timeout=300):
    result = subprocess.run([str(part) for part in command], cwd=cwd, capture_output=True,
                            text=True, timeout=timeout)
    if result.returncode != 0:
        fail(f"{' '.join(map(str, command))}: exit status {result.returncode}\n"
             f"{result.stdout}{result.stderr}")
    return result


def make_package(cpack, build_dir, work_dir, config):
    shutil.rmtree(work_dir, ignore_errors=True)
    work_dir.mkdir(parents=True)
    run([cpack, "-G", "DEB", "--config", config["cpack_config"], "-B", work_dir], cwd=work_dir)
    packages = sorted(work_dir.glob("*.deb"))
    if len(packages) != 1:
        fail(f"cpack made {len(packages)} .deb files in {work_dir}, not one")
    package = packages[0]
    architecture = run(["dpkg", "--print-architecture"]).stdout.strip()
    expected = f"{config['package']}_{config['version']}_{architecture}.deb"
    if package.name != expected:
        fail(f"package file {package.name}, expected {expected}")
    print(f"made {package}")
    return package


def check_control(package, config):
    fields = ["Package", "Version", "Architecture", "Maintainer", "Section", "Priority",
              "Depends", "Description", "Installed-Size"]
    output = run(["dpkg-deb", "-f", package] + fields).stdout
    control = {}
    for line in output.splitlines():
        match = re.match(r"^([A-Za-z-]+): ?(.*)$", line)
        if match:
            control[match.group(1)] = match.group(2).strip()
    print("control fields:\n  " + "\n  ".join(f"{k}: {v}" for k, v in control.items()))
    for field in fields:
        if not control.get(field):
            fail(f"control field {field} missing or empty")
    if control["Package"] != config["package"]:
        fail(f"Package is {control['Package']}, expected {config['package']}")
    if control["Version"] != config["version"]:
        fail(f"Version is {control['Version']}, expected {config['version']}")
    maintainer = control["Maintainer"]
    match = re.fullmatch(r"[^<>@]+ <([^<>@\s]+)@([^<>@\s]+)>", maintainer)
    if not match:
        fail(f"Maintainer {maintainer!r} is not 'Name <address>'")
    host = match.group(2).lower()
    if (host in ("localhost", "localhost.localdomain", "127.0.0.1", "[127.0.0.1]", "[::1]")
            or host.endswith((".localhost", ".localdomain", ".local")) or "." not in host):
        fail(f"Maintainer {maintainer!r} has an address on the local host")
    if "libc6" not in control["Depends"]:
        fail(f"Depends {control['Depends']!r} does not name the C library (libc6)")


def check_md5sums(package, data_files):
    control_tar = subprocess.run(["dpkg-deb", "--ctrl-tarfile", str(package)],
                                 capture_output=True, check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(control_tar)) as tar:
        members = {member.name.lstrip("./"): member for member in tar.getmembers()}
        if "md5sums" not in members:
            fail("the control archive has no md5sums file")
        for name, member in members.items():
            if member.isfile() and member.mode & 0o7777 not in (0o644, 0o755):
                fail(f"control file {name} has mode {member.mode:o}")
        listed = {}
        for line in tar.extractfile(members["md5sums"]).read().decode().splitlines():
            digest, name = line.split(maxsplit=1)
            listed[name] = digest
    for name, content in data_files.items():
        if listed.get(name) != hashlib.md5(content).hexdigest():
            fail(f"md5sums has no or a wrong sum for {name}")
    if set(listed) - set(data_files):
        fail(f"md5sums lists files not in the package: {sorted(set(listed) - set(data_files))}")


def read_data(package):
    """The data archive's members by path (without the leading ./) and its files' contents."""
    data_tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(package)],
                              capture_output=True, check=True).stdout
    members, files = {}, {}
    with tarfile.open(fileobj=io.BytesIO(data_tar)) as tar:
        for member in tar.getmembers():
            name = member.name.lstrip("./").rstrip("/")
            if not name:
                continue
            members[name] = member
            if member.isfile():
                files[name] = tar.extractfile(member).read()
    return members, files


def check_gzip(name, content):
    # gzip -n: no file name (flag bit 3) and no time stamp in the header.
    if content[:2] != b"\x1f\x8b":
        fail(f"{name} is not gzip-compressed")
    if content[3] & 0x08 or content[4:8] != b"\0\0\0\0":
        fail(f"{name} keeps a file name or time stamp in its gzip header (use gzip -n)")
    return gzip.decompress(content)


def check_files(package, config):
    listing = run(["dpkg-deb", "-c", package]).stdout
    print("files:\n  " + "\n  ".join(listing.splitlines()))
    members, files = read_data(package)

    for name, member in members.items():
        if (member.uname, member.gname) != ("root", "root") or member.uid or member.gid:
            fail(f"{name} is owned by {member.uname}/{member.gname}, not root/root")
        if member.isdir() and member.mode & 0o7777 != 0o755:
            fail(f"directory {name} has mode {member.mode & 0o7777:o}, not 755")

    prefix = "usr"
    bindir = f"{prefix}/{config['bindir']}"
    mandir = f"{prefix}/{config['mandir']}"
    docdir = f"{prefix}/{config['docdir']}"

    programs = sorted(Path(name).name for name in files if name.startswith(bindir + "/"))
    section1 = sorted(page[len("man1/"):-len(".1.gz")] for page in config["man_pages"]
                      if page.startswith("man1/"))
    for required in ("tarnel", "zelmor"):
        if required not in programs:
            fail(f"{bindir}/{required} is not in the package")
    if programs != section1:
        fail(f"programs {programs} and section-1 man pages {section1} do not match")
    for program in programs:
        mode = members[f"{bindir}/{program}"].mode & 0o7777
        if mode != 0o755:
            fail(f"{bindir}/{program} has mode {mode:o}, not 755")

    for page in config["man_pages"]:
        name = f"{mandir}/{page}"
        if name not in files:
            fail(f"man page {name} is not in the package")
        text = check_gzip(name, files[name])
        if not text.lstrip().startswith((b".", b"'")):
            fail(f"{name} does not hold a roff page")
    for name in files:
        if name.startswith(mandir + "/") and not name.endswith(".gz"):
            fail(f"man page {name} is not compressed")

    for name, content in files.items():
        if name.startswith(bindir + "/"):
            continue
        if members[name].mode & 0o7777 != 0o644:
            fail(f"{name} has mode {members[name].mode & 0o7777:o}, not 644")

    copyright_name = f"{docdir}/copyright"
    if copyright_name not in files:
        fail(f"{copyright_name} is not in the package")
    check_copyright(files[copyright_name].decode(), Path(config["license"]))

    changelog_name = f"{docdir}/changelog.gz"
    if changelog_name not in files:
        fail(f"{changelog_name} is not in the package")
    changelog = check_gzip(changelog_name, files[changelog_name]).decode()
    if changelog != Path(config["changelog"]).read_text():
        fail(f"{changelog_name} is not {config['changelog']}")
    first = changelog.splitlines()[0]
    if not re.match(rf"^{re.escape(config['package'])} \({re.escape(config['version'])}\) ",
                    first):
        fail(f"the changelog's first entry is {first!r}: add an entry for "
             f"{config['package']} ({config['version']}) to {config['changelog']}")

    return files


def check_copyright(text, license_file):
    if not text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"):
        fail("the copyright file is not in Debian's machine-readable format")
    license_text = license_file.read_text()
    holder = re.search(r"^Copyright \(c\) (.+)$", license_text, re.MULTILINE)
    if not holder or f"\nCopyright: {holder.group(1)}\n" not in text:
        fail("the copyright file does not give LICENSE's copyright line")
    body = license_text[license_text.index("Permission is hereby granted"):]
    words = " ".join(body.split())
    copyright_words = " ".join(line.strip() for line in text.splitlines() if line.strip() != ".")
    if words not in " ".join(copyright_words.split()):
        fail("the copyright file does not hold LICENSE's MIT text")


def run_lintian(package, required):
    lintian = shutil.which("lintian")
    if not lintian:
        if required:
            fail("lintian is not installed")
        print("lintian is not installed: not run")
        return
    result = subprocess.run([lintian, "--fail-on", "error", "--display-info",
                             "--tag-display-limit", "0", package],
                            capture_output=True, text=True, timeout=600)
    tags = [line for line in result.stdout.splitlines() if re.match(r"^[EWIPXO]: ", line)]
    print("lintian:" + ("\n  " + "\n  ".join(tags) if tags else " no tags"))
    # Lintian's remarks on its own run (such as running as root) go to standard error.
    if result.stderr.strip():
        print(result.stderr.strip())
    errors = [line for line in tags if line.startswith("E: ")]
    if errors:
        fail("lintian reports errors:\n  " + "\n  ".join(errors))
    if result.returncode != 0:
        fail(f"lintian: exit status {result.returncode}\n{result.stdout}{result.stderr}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cpack", default="cpack")
    parser.add_argument("--require-lintian", action="store_true")
    parser.add_argument("build_dir", type=Path)
    parser.add_argument("work_dir", type=Path)
    args = parser.parse_args()

    missing = [tool for tool in ("dpkg-deb", "dpkg-shlibdeps", "file") if not shutil.which(tool)]
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not installed (scripts/ci-deps/test-tools.sh "
              "installs them)")
        return SKIPPED

    config = json.loads((args.build_dir / "packaging" / "package-check.json").read_text())
    package = make_package(args.cpack, args.build_dir.resolve(), args.work_dir.resolve(), config)
    check_control(package, config)
    files = check_files(package, config)
    check_md5sums(package, files)
    run_lintian(package, args.require_lintian)
    print("package checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
