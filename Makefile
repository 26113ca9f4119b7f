# Quorvane: `make run` starts the program, `make test` runs every test.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
WORLD ?= worlds/welcome.wrl

export ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:intercept_tls_get_addr=0
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 2

.PHONY: all deps test-deps build run test test-build bench fuzz deb check-deb clean format

# `make` builds and installs nothing; `make deps` installs what building and
# running need, `make test` also what only the tests need.
all: build

deps:
	@tools/install-deps.sh

test-deps:
	@tools/install-deps.sh --tests

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

run: deps
	$(MAKE) build
	tools/with-display.sh $(BUILD)/out/quorvane $(WORLD)

test-build:
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BUILD_BENCH=OFF
	cmake --build $(TEST_BUILD) -j $(JOBS)

# The Debian package, from a release build of its own.
deb:
	@tools/install-deps.sh --package
	cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
	cmake --build build-deb -j $(JOBS)
	cd build-deb && cpack -G DEB

# The package installed into a fresh Debian 12 root and run there (as root;
# needs debootstrap, lintian and the network to Debian's mirror).
check-deb: deb
	tools/check-deb.sh

# Every test once, on a virtual display of the run's own.
test: test-deps
	$(MAKE) test-build
	tools/run-tests.sh $(TEST_BUILD) -j $(JOBS)

bench: deps
	$(MAKE) build
	tools/with-display.sh tools/run-bench.sh $(BUILD)

# The load path under libFuzzer with AddressSanitizer and UBSan, built with
# clang: make fuzz FUZZ_SECONDS=1800
fuzz:
	@tools/install-deps.sh --fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
		-DCMAKE_CXX_COMPILER=clang++-14 -DQV_FUZZ=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target quorvane-fuzz-load
	tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD) build-deb
