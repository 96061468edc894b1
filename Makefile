# The two commands of the README: `make run` and `make test`; `make sanitize` as CI runs it after the tests.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
# `make fuzz FUZZ_SECONDS=600 FUZZ_TARGETS="mesh bundle"`: how long each target runs, and which (all by default).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
TYPE ?= Release
# The game opens on its menu; `make run ARGS="--journey 1"` drives journey 1 straight away.
ARGS ?=
# What `make run` needs: the game with its assets and the content server beside it (`make test` builds the rest).
GAME_TARGETS = railcab railcab-content-server
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test sanitize fuzz bench clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(GAME_TARGETS)
	@scripts/run-game.sh $(BUILD) $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole tree with ASan, UBSan and LSan (clang) in $(SANITIZE_BUILD), and the whole suite run in it.
sanitize: deps
	@scripts/sanitize.sh $(SANITIZE_BUILD) $(JOBS)

# The fuzz programs (clang's libFuzzer) in $(FUZZ_BUILD), each run for FUZZ_SECONDS; crashes go to
# fuzz/regressions/, which `make test` replays.
fuzz: deps
	@scripts/fuzz.sh $(FUZZ_BUILD) $(JOBS) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: build
	@scripts/run-benchmarks.sh $(BUILD)

clean:
	@rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
