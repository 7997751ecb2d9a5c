#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the programs need.
# The lists live in tools/packages/*.txt, one file per subsystem, one package per line.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=$(cat "$here"/packages/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
# shellcheck disable=SC2086
$sudo apt-get install -y --no-install-recommends $packages
