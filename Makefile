# Quillspark: `make run` and `make test` install what is missing, build, then run.
SHELL := /bin/bash
BUILD := build
ASAN_BUILD := build-asan
JOBS ?= $(shell nproc)

.PHONY: all deps ui host host-asan build run demo preview test bench clean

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

build: host

run: build
	@scripts/need-display.sh
	$(BUILD)/bin/quillspark

demo: build
	@scripts/need-display.sh
	$(BUILD)/bin/quillspark-sim

preview: ui
	node scripts/preview.mjs

test: build host-asan
	npm run --silent typecheck
	scripts/test-all.sh

bench: build
	scripts/bench.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) dist test-results
