# Front end of the build. `make run` plays the demo, `make test` runs every test,
# `make fuzz` explores with every fuzz target for FUZZ_TIME seconds each.
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
FUZZ := build/fuzz
FUZZ_TIME ?= 60

.PHONY: deps build asan fuzz-build fuzz-replay fuzz fuzz-seeds run test bench clean

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

asan: deps
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_SANITIZE=ON \
	  -DORVEL_BENCH=OFF -DORVEL_DEMO=OFF >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

# The fuzz targets: clang, libFuzzer, AddressSanitizer and UBSan, in a build of their own.
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DORVEL_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS)

# Every target once over its saved inputs (fuzz/corpus/<target>/: seeds and findings).
fuzz-replay: fuzz-build
	@bash tools/fuzz.sh $(FUZZ) replay

fuzz: fuzz-build
	@bash tools/fuzz.sh $(FUZZ) explore $(FUZZ_TIME)

# Writes the seeds again from the fixture builder.
fuzz-seeds: fuzz-build
	@$(FUZZ)/fuzz/write_fuzz_seeds fuzz/corpus

run: build
	@ln -sfn ../../$(RELEASE)/orvel examples/demo/orvel
	cd examples/demo && ./orvel -wm window

test: build asan fuzz-build
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	@UBSAN_OPTIONS=print_stacktrace=1 bash tools/fuzz.sh $(FUZZ) replay

bench: build
	@set -e; for b in $(RELEASE)/bench/bench_*; do if [ -x "$$b" ]; then "$$b"; fi; done

clean:
	rm -rf build
