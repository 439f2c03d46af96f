#!/bin/sh
# zenfil-cli.exe as a user runs it, under Wine:
# - files travel between the two builds: what the Linux zenfil-cli
#   enciphers, zenfil-cli.exe deciphers byte for byte, and back, with a key
#   of Slovak letters (its bytes are the Windows-1250 ones on both);
# - the language that the registry value names is the one it speaks;
# - killed in the middle of a file, it leaves nothing: its hidden temporary
#   was marked for deletion from the start.
#
#   cli-under-wine.sh LINUX_BUILD WINDOWS_BUILD
set -eu
linux="$1/zenfil-cli"
windows="$2/zenfil-cli.exe"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
key='mačka2001'

head -c 300007 /dev/urandom >"$folder/plán.bin"
cp "$folder/plán.bin" "$folder/späť.bin"

printf '%s\n' "$key" | "$linux" encrypt -q "$folder/plán.bin"
printf '%s\n' "$key" | wine "$windows" decrypt -q "$(winepath -w "$folder/koD_plán.bin")"
cmp "$folder/plán.bin" "$folder/DekoD_koD_plán.bin"

printf '%s\n' "$key" | wine "$windows" encrypt -q "$(winepath -w "$folder/späť.bin")"
cmp "$folder/koD_plán.bin" "$folder/koD_späť.bin"
printf '%s\n' "$key" | "$linux" decrypt -q "$folder/koD_späť.bin"
cmp "$folder/späť.bin" "$folder/DekoD_koD_späť.bin"
echo "files travel both ways, byte for byte"

wine reg add 'HKCU\SOFTWARE\ZENFIL' /ve /t REG_SZ /d deu /f >/dev/null
wine reg query 'HKCU\SOFTWARE\ZENFIL' /ve | grep -q deu
wine "$windows" --help | grep -q '^Aufruf: '
wine reg add 'HKCU\SOFTWARE\ZENFIL' /ve /t REG_SZ /d eng /f >/dev/null
wine "$windows" --help | grep -q '^Usage: '
echo "zenfil-cli.exe speaks the language of the registry value"

# A file large enough to be caught in the middle; the program is killed as
# soon as its hidden temporary shows.
head -c 1200M /dev/zero >"$folder/big.bin"
(printf '%s\n' "$key" | wine "$windows" encrypt -q "$(winepath -w "$folder/big.bin")" >/dev/null 2>&1) &
seen=no
for _ in $(seq 1 200); do
    if ls -A "$folder" | grep -q '^\.zenfil-'; then seen=yes; break; fi
    sleep 0.05
done
pkill -9 -f 'zenfil-cli.exe encrypt -q' || true
wait || true
wineserver -w
[ "$seen" = yes ] || { echo "the job's temporary never showed"; exit 1; }
left=$(ls -A "$folder" | grep -v -e '^big.bin$' -e 'plán' -e 'späť' || true)
[ -z "$left" ] || { echo "a killed job left: $left"; exit 1; }
echo "a killed zenfil-cli.exe leaves nothing"
