#!/bin/sh
# Installs everything Zenfil needs to build, run and test on Debian.
set -e
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
    g++ cmake make clang-format \
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-wayland qt6-translations-l10n libgl-dev \
    libglib2.0-dev shared-mime-info \
    libgtest-dev libgmock-dev libbenchmark-dev \
    fonts-dejavu-core fonts-dejavu-extra \
    xvfb xauth openbox xdotool libx11-dev \
    desktop-file-utils appstream dpkg-dev \
    clang libclang-rt-14-dev devscripts lintian \
    e2fsprogs mount \
    exfat-fuse exfatprogs ntfs-3g fusefat dosfstools bindfs \
    samba smbclient gvfs-backends gvfs-fuse gvfs-daemons dbus-x11 libglib2.0-bin \
    dbus at-spi2-core python3-pyatspi \
    g++-mingw-w64-x86-64-posix wine wine64 googletest >/dev/null
