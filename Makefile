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

.PHONY: all deps configure build test run clean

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

clean:
	rm -rf $(BUILD) build-asan
