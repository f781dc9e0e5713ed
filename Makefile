# The two set-up commands of a fresh Debian machine:
#   make run   builds everything and writes a card from the bundled sample school
#              (samples/school) into build/card
#   make test  builds everything and runs every test
# Both install the Debian packages that are missing first.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
PACKAGES   := $(shell grep -v '^\#' .ci/debian-packages)
SUDO       := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps configure build test run viewer clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing Debian packages:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# One card update of the sample school (samples/school, school number 0042)
# with the card password "sample": the school is copied into the build
# folder first (the run adds its own files beside the import files), the
# card is written to $(BUILD)/card/ and the application data go to
# $(BUILD)/sample/share, never the home folder. The demo preferences beside
# the copy switch the catalogue auto-update off.
SAMPLE := $(abspath $(BUILD))/sample

run: build
	rm -rf $(SAMPLE) && mkdir -p $(SAMPLE)/share
	cp -R samples/school $(SAMPLE)/school
	cp samples/demo/QVPrefs.xml $(SAMPLE)/school/
	XDG_DATA_HOME=$(SAMPLE)/share $(BUILD)/connect/cmd/Tarsel -i$(SAMPLE)/school/ -n0042 -o$(abspath $(BUILD))/card/ -psample

# The viewer on a fresh device over the card of `make run` (made first when
# $(BUILD)/card holds no card database), mounted read-only; the password is
# typed, never passed. A build made with -DWCE_X11=ON and a DISPLAY show the
# X11 window on the real clock (device root $(BUILD)/viewer); otherwise the
# tour plays headless on a fake clock and leaves a screenshot per step in
# $(BUILD)/screens.
CARD_DB := $(BUILD)/card/PALM/Programs/Quorvel/DB
TOUR    := $(abspath handheld/cmd/viewer_tour/tour.script)

viewer: build
	@[ -n "$$(ls -A $(CARD_DB) 2>/dev/null)" ] || $(MAKE) run
	@if [ -n "$$DISPLAY" ] && grep -q '^WCE_X11:BOOL=ON' $(BUILD)/CMakeCache.txt; then \
	  rm -rf $(BUILD)/viewer && mkdir -p $(BUILD)/viewer && \
	  WCE_ROOT=$(abspath $(BUILD))/viewer WCE_X11=1 WCE_CARD=$(abspath $(BUILD))/card WCE_CARD_READONLY=1 \
	    $(BUILD)/handheld/cmd/Quorvel; \
	else \
	  rm -rf $(BUILD)/screens && mkdir -p $(BUILD)/screens && cd $(BUILD)/screens && \
	  env -u WCE_ROOT -u WCE_X11 WCE_CARD=$(abspath $(BUILD))/card WCE_CARD_READONLY=1 \
	    WCE_FAKETIME=2025-10-15T10:00:00 WCE_SCRIPT=$(TOUR) $(abspath $(BUILD))/handheld/cmd/Quorvel && \
	  echo "Screenshots in $(BUILD)/screens:" && ls; \
	fi

clean:
	rm -rf $(BUILD) build-asan
