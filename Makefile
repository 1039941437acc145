# `make run`: the client against the embedded sandbox. `make test`: build and run every test.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: deps configure build test run screens bench fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure --timeout 300

run: build
	scripts/run $(BUILD)

screens: build
	scripts/screens $(BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Bounded fuzzing runs with clang's libFuzzer (LANQI_FUZZ_SECONDS, default 60).
fuzz: deps
	@command -v clang++ >/dev/null || apt-get install -y -q clang
	@[ -f build-fuzz/build.ninja ] || cmake -S . -B build-fuzz -G Ninja -DLANQI_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS) --target fuzz_models_run

clean:
	rm -rf $(BUILD)
