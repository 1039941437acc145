# `make run`: the client against the embedded sandbox. `make test`: build and run every test
# (each test program in shares, each share twice in shuffled order) and each benchmark once at
# its shortest. `make test BUILD_TYPE=CI`: the lighter build CI uses, each share once, without
# the benchmarks and the gallery.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
# The benchmarks and the gallery: built by every build but CI's (`make test BUILD_TYPE=CI`).
TOOLS ?= $(if $(filter CI,$(BUILD_TYPE)),OFF,ON)
JOBS  ?= $(shell nproc)
# CI's build compiles with clang, in about half the time gcc takes over these sources.
COMPILER ?= $(if $(filter CI,$(BUILD_TYPE)),-DCMAKE_CXX_COMPILER=clang++)
LANQI_FUZZ_SECONDS ?= 60
LANQI_FUZZ_RUNS    ?= -1

.PHONY: deps configure build test run screens bench fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DLANQI_TOOLS=$(TOOLS) $(COMPILER)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# What the tests, benchmarks and gallery leave in the temporary folder (also after a crash)
# goes with a folder of their own.
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen $(CURDIR)/scripts/in-scratch ctest -j $(JOBS) --output-on-failure --timeout 300

run: build
	scripts/run $(BUILD)

screens: build
	scripts/in-scratch scripts/screens $(BUILD)

# Every benchmark program in full, each to its end; fails, naming them, when one failed.
bench: build
	@scripts/in-scratch sh -c 'failed=; for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] || continue; \
	  "$$b" || failed="$$failed $${b##*/}"; done; \
	  [ -z "$$failed" ] || { echo "bench: failed:$$failed" >&2; exit 1; }'

# Every libFuzzer harness in turn, each bounded (LANQI_FUZZ_SECONDS per harness, default 60;
# LANQI_FUZZ_RUNS inputs, default no bound but the time). Needs clang.
fuzz: deps
	@command -v clang++ >/dev/null || apt-get install -y -q clang
	@cmake -S . -B build-fuzz -G Ninja -DLANQI_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DLANQI_FUZZ_SECONDS=$(LANQI_FUZZ_SECONDS) -DLANQI_FUZZ_RUNS=$(LANQI_FUZZ_RUNS) >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz_all_run

clean:
	rm -rf $(BUILD)
