#!/bin/sh
# Installs every Debian package that the build, the tests, the program and the benchmarks' yardsticks
# (socat, rsvg-convert, pocketsphinx_continuous) need.
set -e
SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  qtbase5-dev qtwebengine5-dev libqt5websockets5-dev libqt5svg5-dev qtmultimedia5-dev \
  qtscript5-dev qtdeclarative5-dev libqt5sql5-sqlite qttools5-dev libqt5texttospeech5-dev \
  libqt5multimedia5-plugins qml-module-qtquick2 gstreamer1.0-plugins-good gstreamer1.0-alsa \
  qtspeech5-speechd-plugin qtspeech5-flite-plugin speech-dispatcher speech-dispatcher-espeak-ng \
  libvlc-dev vlc-plugin-base vlc-plugin-access-extra libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us \
  libtesseract-dev tesseract-ocr tesseract-ocr-eng tesseract-ocr-osd libxml2-dev libssl-dev zlib1g-dev \
  xvfb xauth xdotool jwm x11-utils imagemagick x11-apps x11-xserver-utils xserver-xorg-core xserver-xorg-video-dummy \
  ffmpeg espeak-ng poppler-utils \
  libreoffice-writer-nogui libreoffice-impress-nogui ccache cmake ninja-build pkg-config g++ \
  googletest libbenchmark-dev clang libclang-rt-14-dev \
  hershey-fonts-data fonts-dejavu-core fonts-dejavu-extra unzip python3 openssl iproute2 procps locales desktop-file-utils shared-mime-info \
  socat librsvg2-bin pocketsphinx
# Number formatting is tested under a comma-decimal locale as well.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi
