# The two commands of the README: `make run` and `make test`.
BUILD ?= build
TYPE ?= Release
# Until the menu exists the game opens on the showcase scene; `make run ARGS="--journey 1"` drives journey 1.
ARGS ?= --scene showcase
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-game.sh $(BUILD) $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/run-benchmarks.sh $(BUILD)

clean:
	@rm -rf $(BUILD)
