# Quillspark: `make run` and `make test` install what is missing, build, then run.
SHELL := /bin/bash
BUILD := build
ASAN_BUILD := build-asan
RELEASE_BUILD := build-release
WINDOWS_BUILD := build-windows
JOBS ?= $(shell nproc)
# `make package VERSION=0.2.0` builds a release as that version; the project's by default.
VERSION ?=

.PHONY: all deps ui host host-asan windows build package run demo preview test bench clean

all: build

deps:
	@scripts/deps.sh

ui: deps
	npm run --silent build

host: ui
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

host-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQS_SANITIZE=ON -DQS_WITH_GUI=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The host cross-built for x86_64 Windows, its libraries first (built from Debian's
# sources into $(WINDOWS_BUILD)/deps once), then $(WINDOWS_BUILD)/Quillspark-<version>.msi;
# its tests run under Wine. `make windows VERSION=0.2.0` builds that version.
windows: ui
	JOBS=$(JOBS) scripts/windows/build-deps.sh $(WINDOWS_BUILD)
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-posix.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQS_WITH_GUI=OFF -DQS_VERSION=$(VERSION) >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cmake --build $(WINDOWS_BUILD) --target msi

build: host

# build/quillspark_<version>_amd64.deb from a release build of its own, with Debian's
# hardening flags.
DEB_FLAGS := DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: ui
	QS_VERSION=$(VERSION) node scripts/build-ui.mjs $(RELEASE_BUILD)/ui
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQS_PACKAGE=ON \
	  -DQS_VERSION=$(VERSION) -DQS_UI_DIST=$(CURDIR)/$(RELEASE_BUILD)/ui \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" >/dev/null
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target quillspark package-files
	rm -rf $(RELEASE_BUILD)/cpack
	cd $(RELEASE_BUILD) && cpack -G DEB -B $(CURDIR)/$(RELEASE_BUILD)/cpack >/dev/null
	mkdir -p $(BUILD)
	cp $(RELEASE_BUILD)/cpack/quillspark_*_amd64.deb $(BUILD)/
	@ls $(BUILD)/$$(basename $(RELEASE_BUILD)/cpack/quillspark_*_amd64.deb)

run: build
	@scripts/need-display.sh
	$(BUILD)/bin/quillspark

demo: build
	@scripts/need-display.sh
	$(BUILD)/bin/quillspark-sim

preview: ui
	node scripts/preview.mjs

test: build host-asan windows
	npm run --silent typecheck
	scripts/test-all.sh

bench: build
	scripts/bench.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(WINDOWS_BUILD) dist test-results
