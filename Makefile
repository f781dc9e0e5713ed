# The two set-up commands of a fresh Debian machine:
#   make run   builds everything and runs the connector's configuration update on the
#              bundled demo configuration (samples/demo)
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

# The configuration update (-u) on the demo configuration of samples/demo,
# copied into the build folder first (the run rewrites its QVConfig.xml);
# the application data go to $(BUILD)/demo/share, never the home folder.
# The demo preferences switch the catalogue auto-update off.
DEMO := $(abspath $(BUILD))/demo

run: build
	rm -rf $(DEMO) && mkdir -p $(DEMO)/config $(DEMO)/share
	cp samples/demo/QVConfig.xml samples/demo/QVPrefs.xml $(DEMO)/config/
	XDG_DATA_HOME=$(DEMO)/share $(BUILD)/connect/cmd/Tarsel -u$(DEMO)/config/ -i$(DEMO)/config/

clean:
	rm -rf $(BUILD) build-asan
