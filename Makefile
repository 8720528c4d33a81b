# Front end of the build. `make run` plays the demo, `make test` runs every test.
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan

.PHONY: deps build asan run test bench clean

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

asan: deps
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_SANITIZE=ON \
	  -DORVEL_BENCH=OFF -DORVEL_DEMO=OFF >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

run: build
	@ln -sfn ../../$(RELEASE)/orvel examples/demo/orvel
	cd examples/demo && ./orvel -wm window

test: build asan
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: build
	@set -e; for b in $(RELEASE)/bench/bench_*; do if [ -x "$$b" ]; then "$$b"; fi; done

clean:
	rm -rf build
