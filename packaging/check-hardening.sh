#!/bin/sh
# Checks that programs carry the distribution's protections, as
# hardening-check (devscripts) sees them, and that lintian finds no
# hardening tag in a package.
#
#   packaging/check-hardening.sh PROGRAM... [PACKAGE.deb]
#
# Control flow protection is not asked for: Debian 12's C start files carry
# no IBT/SHSTK note, so no program linked with them can show it. Stack clash
# protection says "unknown" where no frame is large enough to need probes,
# which hardening-check does not count as a failure.
# Exits 77 (skipped) when hardening-check is missing.
set -eu
if ! command -v hardening-check >/dev/null; then
    echo "hardening-check not found (Debian package devscripts)"
    exit 77
fi
status=0
for file in "$@"; do
    case "$file" in
    *.deb)
        tags="$(lintian --no-cfg "$file" | grep -e hardening- || true)"
        if [ -n "$tags" ]; then
            echo "$tags"
            status=1
        else
            echo "$file: no hardening tag"
        fi
        ;;
    *)
        hardening-check --nocfprotection "$file" || status=1
        ;;
    esac
done
exit $status
