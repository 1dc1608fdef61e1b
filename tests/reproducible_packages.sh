#!/usr/bin/env bash
# Makes the release of the last commit twice, from clones in two folders of
# different names, a few seconds apart, with the one release command. The
# second time, as a packager elsewhere might, with umask 077 and in the time
# zone UTC+14; and as root, a first configure of a Linux and a Windows cross
# build fails for want of its compiler, and the retry in the same folder must
# give what a fresh one does. Fails unless the two releases have
# byte-identical SHA256SUMS, which sha256sum checks, and unless the source
# tarball of the release builds and passes its tests on its own.
# Usage: tests/reproducible_packages.sh [REPOSITORY]
set -euo pipefail
repository=$(cd "${1:-.}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/missing"

for clone in one another-clone; do
    (
        if [ "$clone" = another-clone ]; then
            umask 077
            export TZ=UTC-14
        fi
        git clone --quiet "$repository" "$work/$clone"
        cd "$work/$clone"
        if [ "$clone" = another-clone ] && [ "$(id -u)" = 0 ]; then
            # The first processor of the table.
            read -r processor _ < <(cmake -P cmake/processors.cmake)
            read -r triplet _ < <(cmake "-DNAME=$processor" -P cmake/processors.cmake)
            unshare --mount sh -c 'for compiler in "$2-g++" x86_64-w64-mingw32-g++-posix; do
                    mount --bind "$1" "$(readlink -f "$(command -v "$compiler")")"; done
                ! VENDING_PROCESSOR=$3 cmake --preset static-cross && ! cmake --preset mingw64' sh "$work/missing" \
                "$triplet" "$processor" >/dev/null 2>&1 ||
                {
                    echo "a cross build configured without its compiler" >&2
                    exit 1
                }
        fi
        cmake -P cmake/release.cmake >/dev/null
    )
    sleep 2
done

packages=$work/one/build/packages
diff "$packages/SHA256SUMS" "$work/another-clone/build/packages/SHA256SUMS"
(cd "$packages" && sha256sum --check --quiet SHA256SUMS)
echo "reproducible: $(wc -l <"$packages/SHA256SUMS") artifacts with the same SHA256SUMS, which sha256sum checks:"
cat "$packages/SHA256SUMS"

# Our source in the release builds and passes its tests as the README says,
# unpacked alone, without git.
source=$(grep -oE 'vending-[0-9.]+\.tar\.gz$' "$packages/SHA256SUMS")
mkdir "$work/source"
tar -xzf "$packages/$source" -C "$work/source"
(cd "$work/source/${source%.tar.gz}" && cmake --workflow --preset default >"$work/source.log" 2>&1) ||
    {
        tail -n 40 "$work/source.log" >&2
        exit 1
    }
echo "$source, unpacked alone, built and passed: $(grep -E '^[0-9]+% tests passed' "$work/source.log")"
